#include "games/larder2/Larder2Shop.h"

#include "oldengine/sprite/NewFontSprite.h"

namespace larder2 {

Larder2Shop::Larder2ShopClass larder2ShopClass;

bool Larder2Shop::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Larder2Shop") || DialogSprite::isInstanceOf(className);
}

void Larder2Shop::startDay(int32_t dayNumber, bool upgrade)
{
    day = dayNumber;
    upgradeMode = upgrade;
    playing = true;
    paused = false;
    if (sprite::SpriteBase* pauseScreen = sprite("pauseScreen"))
        pauseScreen->setVisible(false);
    const char* mode = upgrade ? "upgrade" : dayNumber == 0 ? "blitz" : "normal";
    if (auto* label = dynamic_cast<sprite::NewFontSprite*>(sprite("label")))
        label->setText(lang::String("Shop ") + shopNumber + ", day " + dayNumber + ", " + mode);
}

void Larder2Shop::pause()
{
    paused = true;
    if (sprite::SpriteBase* pauseScreen = sprite("pauseScreen"))
        pauseScreen->setVisible(true);
}

} // namespace larder2
