#pragma once
#include "oldengine/sprite/DialogSprite.h"

namespace larder2 {

class ProgressRecord;

// A shop day's screen ("Shop1" to "Shop12"). For now a plain screen that
// names its day in its "label" ("Shop n, day d, mode") and whose way back
// is its "MMCalendar" button; the day's play comes later. Its pause
// screen, "pauseScreen", starts hidden.
class Larder2Shop : public sprite::DialogSprite {
public:
    class Larder2ShopClass : public lang::ClassOf<Larder2Shop> {
    public:
        Larder2ShopClass() : ClassOf("Larder2Shop") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Larder2Shop"; }

    void setRecord(ProgressRecord* progress) { record = progress; }
    void setShopNumber(int32_t number) { shopNumber = number; }
    // Day 1-5, or 0 for a blitz game; the upgrade mode of shop 12.
    void startDay(int32_t dayNumber, bool upgradeMode);
    void pause();
    void endWithoutResults() { playing = false; }

    ProgressRecord* record = nullptr;
    int32_t shopNumber = 0;
    int32_t day = 0;
    bool upgradeMode = false;
    bool playing = false;
    bool paused = false;
};

} // namespace larder2
