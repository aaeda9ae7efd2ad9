#pragma once
#include "games/larder2/Larder2DaySprites.h"
#include "games/larder2/ProgressRecord.h"
#include "games/larder2/UpgradeSparkle.h"
#include "games/larder_shared/HintAids.h"
#include "games/larder_shared/ShopScene.h"
#include "games/larder_shared/rules/ShopDaySteps.h"
#include "oldengine/lang/Class.h"

#include <vector>

namespace sprite {
class RadialSpritePSX;
}

namespace larder2 {

class Larder2Canvas;
using larder_shared::Customer;
using larder_shared::ShopItem;
using larder_shared::ShopItemSprite;
using larder_shared::SpriteRec;

// A shop day: the full-screen dialog of one of the twelve shops ("Shop" +
// number). On a normal day (1-5) a five-minute clock runs and fifteen
// customers, five at a time, ask for items hidden in the scene; clicking
// a wanted item serves it; ten served pass the day, thirteen earn silver
// and fifteen gold. A blitz day (0) asks once for every item text against
// a rising clock. The canvas sets the record and the shop number, calls
// startDay and shows the dialog; the day ends through the canvas's
// endShopDay.
//
// The day's steps are the calendar games' shared ones (ShopDaySteps); this
// class holds the sprites they reach (through Larder2DaySprites), the own
// shop's upgrade choice and the scenery.
//
// Presses come from the canvas's input thread under the canvas monitor;
// updates, scheduled steps (handleAction) and the sprites' completion
// texts (receive) from its render thread.
class Larder2Shop : public larder_shared::ShopScene, public larder_shared::ShopDaySteps {
public:
    class Larder2ShopClass : public lang::ClassOf<Larder2Shop> {
    public:
        Larder2ShopClass() : ClassOf("Larder2Shop") {}
    };

    Larder2Shop();

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Larder2Shop"; }
    void handleAction(lang::Object* sender, const lang::String& label) override;
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;
    // Hiding empties the item table.
    void setVisible(bool flag) override;
    void setNameTable(sprite::DataLoader* loader) override;
    int32_t dialogAction(const lang::String& pending) override;
    int32_t mousePressed(window::Event* event) override;
    bool mouseMoved(window::Event* event) override;
    int32_t dayNumber() const override { return day; }

    using ShopDaySteps::paused;
    using ShopDaySteps::setPaused;

    void setRecord(ProgressRecord* progress) { record = progress; }
    void setShopNumber(int32_t number) { shopNumber = number; }
    // Day 1-5, or 0 for a blitz day; the upgrade mode of shop 12.
    void startDay(int32_t dayNumber, bool upgrade);

    // Set-up.
    void buildItemTable();
    void showItemsForDay();

    // Customers.
    int32_t pickCustomerLook();
    void serveItem(ShopItemSprite* item);

    // Hints (the day's steps hold the stock and the tutorial).
    void showAutoSparkle();
    // The first visible scene hint sparkles; false when none shows.
    bool pointAtHint();

    // Sound and scenery.
    void startShopAmbience();
    void initScenery();
    void scheduleSceneryEvent();
    void playSceneryEvent();

    // Shop 12's upgrade choice.
    void showUpgradeMode(bool on);
    void refreshUpgradeButtons();
    void chooseUpgrade(int32_t option);
    void lookAtUpgrade(int32_t row);
    void sparkleUpgrade();
    // The first visible picture of upgrade u other than the chosen one,
    // else its picture before any choice.
    sprite::SpriteBase* visibleUpgradePicture(int32_t u);
    void clearUpgradeTwinkles();

    ProgressRecord* record = nullptr;
    int32_t nextSceneryEvent = 0;
    int32_t upgradeIndex = 0;
    bool upgradeMode = false;
    sprite::SpriteBase* money = nullptr;
    sprite::RadialSpritePSX* itemBurst = nullptr;
    larder_shared::HintAids hintAids;
    UpgradeSparkle upgradeSparkle{*this};

protected:
    int16_t* lastAskedDay(int32_t index) override;
    int16_t* foundDay(int32_t index) override;
    int16_t* dayRequests() override;

private:
    friend class Larder2DaySprites;
    friend class larder_shared::CommonDaySprites<Larder2Shop, Customer>;

    Larder2Canvas* canvas() const;
    int16_t* upgradeChoice(int32_t u) const;
    int32_t music() const;
    void showNextButton();
    void upgradeShown(sprite::SpriteBase* picture);
    void setUpgradeScene();
    lang::String upgradePictures(int32_t u) const;
    bool pressItems(int32_t x, int32_t y);
    void itemArrived(sprite::SpriteBase* copy, int32_t slot) override;
    void receiveGameText(const lang::String& text, sprite::SpriteBase* sender) override;
    void blitzResult();
    void showCanvasDialog(sprite::DialogSprite* dialog);
    void endUpgradeMode();

    Larder2DaySprites m_daySprites{*this};
    larder_shared::CalendarDayRecord<ProgressRecord> m_dayRecord{record, shopNumber, day};
};

} // namespace larder2
