#include "games/larder2/UpgradeMyShop.h"

namespace larder2 {

UpgradeMyShop::UpgradeMyShopClass upgradeMyShopClass;

bool UpgradeMyShop::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "UpgradeMyShop") || DialogSprite::isInstanceOf(className);
}

int32_t UpgradeMyShop::mousePressed(window::Event* e)
{
    const int32_t result = DialogSprite::mousePressed(e);
    if (command.equalsIgnoreCase("MMCalendar"))
        setVisible(false);
    return result;
}

} // namespace larder2
