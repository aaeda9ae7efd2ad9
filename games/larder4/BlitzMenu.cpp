/*
 * Hides the menu when a pending command starts with EnterShop, then lets DialogSprite take that
 * command as it would any other.
 */
#include "games/larder4/BlitzMenu.h"

namespace larder4 {

BlitzMenu::BlitzMenuClass blitzMenuClass;

bool BlitzMenu::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "BlitzMenu") || DialogSprite::isInstanceOf(className);
}

int32_t BlitzMenu::takeCommand(const lang::String& pending, lang::String& out)
{
    if (pending.startsWith("EnterShop"))
        setVisible(false);
    return DialogSprite::takeCommand(pending, out);
}

} // namespace larder4
