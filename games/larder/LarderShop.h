#pragma once
#include "games/larder/engine/DialogSprite.h"

namespace larder {

class ParticleSprite;
class ProgressRecord;

// A shop day's screen ("Shop1" to "Shop11", "Shop12_1" to "Shop12_5").
// For now a plain screen that names its day in its "label" ("Shop n, day
// d") and whose way back is the pause menu's "MMCalendar"; its pause screen
// "pauseScreen" starts hidden. A press beside its buttons bursts one of its
// two particle sprites (they take turns) where it landed, the kinds 3, 2
// and 8 in turn.
class LarderShop : public DialogSprite {
public:
    class LarderShopClass : public lang::ClassOf<LarderShop> {
    public:
        LarderShopClass() : ClassOf("LarderShop") {}
    };

    ~LarderShop() override;
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "LarderShop"; }

    void setNameTable(lang::Object* table) override;
    int32_t mousePressed(Event* e) override;

    void setRecord(ProgressRecord* progress) { record = progress; }
    void setShopNumber(int32_t number) { shopNumber = number; }
    // Day 1-6, or 0 for a blitz game.
    void startDay(int32_t dayNumber);
    void pause();
    void endWithoutResults() { playing = false; }

    ProgressRecord* record = nullptr;
    int32_t shopNumber = 0;
    int32_t day = 0;
    bool playing = false;
    bool paused = false;
    ParticleSprite* bursts[2] = {};
    int32_t burstCount = 0;
};

} // namespace larder
