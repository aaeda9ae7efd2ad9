/*
 * Defines the menu's class object and answers name checks, its own name first.
 */
#include "games/larder2/BlitzMenu.h"

namespace larder2 {

BlitzMenu::BlitzMenuClass blitzMenuClass;

bool BlitzMenu::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "BlitzMenu") || DialogSprite::isInstanceOf(className);
}

} // namespace larder2
