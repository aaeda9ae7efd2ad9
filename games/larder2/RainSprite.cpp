/*
 * Defines RainSprite's class object; a type query tries its own name, then asks ImageSprite.
 */
#include "games/larder2/RainSprite.h"

namespace larder2 {

RainSprite::RainSpriteClass rainSpriteClass;

bool RainSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "RainSprite") || ImageSprite::isInstanceOf(className);
}

} // namespace larder2
