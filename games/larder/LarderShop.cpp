#include "games/larder/LarderShop.h"

#include "games/larder/engine/Event.h"
#include "games/larder/engine/NewFontSprite.h"
#include "games/larder/engine/ParticleSprite.h"

namespace larder {

LarderShop::LarderShopClass larderShopClass;

namespace {

constexpr int32_t kBurstKinds[] = {ParticleSprite::fountain, ParticleSprite::ring, ParticleSprite::smallRing};

} // namespace

LarderShop::~LarderShop()
{
    for (ParticleSprite* burst : bursts)
        lang::release(burst);
}

bool LarderShop::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "LarderShop") || DialogSprite::isInstanceOf(className);
}

void LarderShop::setNameTable(lang::Object* table)
{
    DialogSprite::setNameTable(table);
    // The bursts are the shop's own, drawn above its scene.
    for (ParticleSprite*& burst : bursts) {
        if (burst)
            continue;
        burst = new ParticleSprite;
        burst->setVisible(false);
        addSprite(burst);
    }
}

void LarderShop::startDay(int32_t dayNumber)
{
    day = dayNumber;
    playing = true;
    paused = false;
    if (Sprite* pauseScreen = sprite("pauseScreen"))
        pauseScreen->setVisible(false);
    if (auto* label = dynamic_cast<NewFontSprite*>(sprite("label")))
        label->setText(lang::String("Shop ") + shopNumber + ", day " + dayNumber);
}

void LarderShop::pause()
{
    paused = true;
    if (Sprite* pauseScreen = sprite("pauseScreen"))
        pauseScreen->setVisible(true);
}

int32_t LarderShop::mousePressed(Event* e)
{
    const int32_t result = DialogSprite::mousePressed(e);
    if (result != used || !pressedName.isEmpty() || !hittest(e->x, e->y))
        return result;
    ParticleSprite* burst = bursts[burstCount % 2];
    if (burst) {
        const int32_t kind = kBurstKinds[burstCount % 3];
        burst->burst(kind, kind == ParticleSprite::smallRing ? ParticleSprite::yellow : ParticleSprite::white);
        burst->setPosition(e->x - x, e->y - y);
        burst->setVisible(true);
        ++burstCount;
    }
    return result;
}

} // namespace larder
