/*
 * Registers the class record and answers type tests by its own name before asking the image base.
 */
#include "games/larder2/FaderSprite.h"

namespace larder2 {

FaderSprite::FaderSpriteClass faderSpriteClass;

bool FaderSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "FaderSprite") || ImageSprite::isInstanceOf(className);
}

} // namespace larder2
