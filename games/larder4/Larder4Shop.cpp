#include "games/larder4/Larder4Shop.h"

namespace larder4 {

Larder4Shop::Larder4ShopClass larder4ShopClass;

bool Larder4Shop::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Larder4Shop") || DialogSprite::isInstanceOf(className);
}

} // namespace larder4
