#include "games/larder4/BlitzMenu.h"

namespace larder4 {

BlitzMenu::BlitzMenuClass blitzMenuClass;

bool BlitzMenu::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "BlitzMenu") || DialogSprite::isInstanceOf(className);
}

} // namespace larder4
