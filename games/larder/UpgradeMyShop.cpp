#include "games/larder/UpgradeMyShop.h"

#include "games/larder/LarderCanvas.h"
#include "games/larder/engine/MagnifySprite.h"

namespace larder {

UpgradeMyShop::UpgradeMyShopClass upgradeMyShopClass;

bool UpgradeMyShop::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "UpgradeMyShop") || DialogSprite::isInstanceOf(className);
}

void UpgradeMyShop::startDay(int32_t visit)
{
    day = visit;
    if (auto* picture = dynamic_cast<MagnifySprite*>(sprite("picture"))) {
        picture->setVisible(true);
        picture->startZoom(100, 10, true, kZoomFrames, true, 0, 128, 1.0);
    }
}

int32_t UpgradeMyShop::mousePressed(Event* e)
{
    const int32_t result = DialogSprite::mousePressed(e);
    if (result == command && commandString.equalsIgnoreCase("nextbutton")) {
        commandString = lang::String();
        setVisible(false);
        if (LarderCanvas* canvas = LarderCanvas::instance())
            canvas->endShopDay(false);
        return used;
    }
    return result;
}

} // namespace larder
