#pragma once
#include "games/larder/engine/DialogSprite.h"
#include "oldengine/util/Vector.h"

namespace larder {

class MagnifySprite;

// The upgrades screen (the calendar's shop 13), for stage 1-6 of the
// player's own shop: the upgrades of the earlier stages, the stage's text
// and its one button ("UpgradeUpgrade"), whose press fades the new
// upgrade's picture in with twinkles; then the upgrade list, its check mark
// and "nextbutton", which hands back to the canvas. Nothing is stored.
//
// Data numbers: the check mark's (x, y) for stages 1-6.
class UpgradeMyShop : public DialogSprite {
public:
    class UpgradeMyShopClass : public lang::ClassOf<UpgradeMyShop> {
    public:
        UpgradeMyShopClass() : ClassOf("UpgradeMyShop") {}
    };
    static constexpr int32_t kStages = 6;
    static constexpr int32_t kLastStageSound = 39;
    static constexpr int32_t kStageSound = 40;
    static constexpr int32_t kNextSound = 42;
    static constexpr int32_t kCheckSound = 51;
    // Points tried for twinkles over the new upgrade's picture.
    static constexpr int32_t kTwinkleTries = 1500;

    UpgradeMyShop();
    ~UpgradeMyShop() override;
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "UpgradeMyShop"; }

    void setNameTable(lang::Object* table) override;
    int32_t mousePressed(Event* e) override;
    void handleAction(lang::Object* sender, const lang::String& command) override;
    bool receive(Event* event) override;

    // Stage 1-6, before the canvas shows the screen.
    void open(int32_t stageShown);

    int16_t checkX[kStages] = {};
    int16_t checkY[kStages] = {};
    int32_t stage = 1;
    bool upgradeDone = false;
    MagnifySprite* upgradePicture = nullptr;
    util::Vector upgradeTwinkles{10};

private:
    void sparkleUpgrade();
    void clearTwinkles();
    void removePicture();
    void showChild(const lang::String& childName, bool shown);
    void schedule(int32_t steps, const char* command);
    void playSound(int32_t index);
};

} // namespace larder
