/*
 * Defines ShopItemSprite's class object; a type query tries its own name, then asks AnimateSprite.
 */
#include "games/larder2/ShopItemSprite.h"

namespace larder2 {

ShopItemSprite::ShopItemSpriteClass shopItemSpriteClass;

bool ShopItemSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ShopItemSprite") || AnimateSprite::isInstanceOf(className);
}

} // namespace larder2
