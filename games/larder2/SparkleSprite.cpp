/*
 * Defines SparkleSprite's class object; a type query tries its own name, then asks AnimateSprite.
 */
#include "games/larder2/SparkleSprite.h"

namespace larder2 {

SparkleSprite::SparkleSpriteClass sparkleSpriteClass;

bool SparkleSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "SparkleSprite") || AnimateSprite::isInstanceOf(className);
}

} // namespace larder2
