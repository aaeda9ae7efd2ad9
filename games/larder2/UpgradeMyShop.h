#pragma once
#include "games/larder2/UpgradeSparkle.h"
#include "oldengine/lang/Class.h"
#include "oldengine/sprite/DialogSprite.h"

namespace larder_shared {
class RainSprite;
}

namespace larder2 {

class ProgressRecord;

// The upgrades screen: the player furnishes the own shop, six upgrades of
// three options each, one stage of the calendar at a time; any row reached
// so far may be looked at and chosen again. After the last My-Shop day the
// same screen shows the congratulation page with confetti. The canvas
// opens it with the stage (7: the final page) and shows it; "nextbutton"
// hands back to the canvas's endShopDay.
class UpgradeMyShop : public sprite::DialogSprite {
public:
    class UpgradeMyShopClass : public lang::ClassOf<UpgradeMyShop> {
    public:
        UpgradeMyShopClass() : ClassOf("UpgradeMyShop") {}
    };

    static constexpr int32_t kRows = 6;
    static constexpr int32_t kFinalPage = 7;

    UpgradeMyShop();

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "UpgradeMyShop"; }
    void handleAction(lang::Object* sender, const lang::String& label) override;
    void setVisible(bool flag) override;
    void setNameTable(sprite::DataLoader* loader) override;
    int32_t dialogAction(const lang::String& pending) override;
    bool receive(window::Event* event) override;

    // Stage 1-6, or 7 for the final page; another number opens nothing.
    void open(int32_t stageNumber, ProgressRecord* progress);

    void refreshRows();
    void sparkleUpgrade();
    // The picture a new choice of row r replaces.
    sprite::SpriteBase* visibleUpgradePicture(int32_t r);
    void clearTwinkles() { sparkles.clear(); }

    ProgressRecord* record = nullptr;
    larder_shared::RainSprite* confetti = nullptr;
    // Stage number - 1 (0-5), 6 the final page; the row looked at (0-5).
    int32_t stage = 0;
    int32_t row = 0;
    UpgradeSparkle sparkles{*this};

private:
    int16_t* choice(int32_t u) const;
    lang::String pictures(int32_t r) const;
    // The row an upgrade picture belongs to; the current row for another sprite.
    int32_t rowOfPicture(sprite::SpriteBase* picture);
    // The choice's picture (null: none) is in: its row's old picture goes
    // and, on the stage's own row, the way on follows.
    void pictureShown(sprite::SpriteBase* picture);
    void choose(int32_t option);
    void next();
    void showNext();
};

} // namespace larder2
