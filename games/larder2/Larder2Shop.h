#pragma once
#include "games/larder2/UpgradeSparkle.h"
#include "games/larder_shared/HintAids.h"
#include "games/larder_shared/ShopScene.h"
#include "games/larder_shared/rules/AmbientCycle.h"
#include "games/larder_shared/rules/DayHints.h"
#include "games/larder_shared/rules/IdleRule.h"
#include "oldengine/lang/Class.h"

#include <vector>

namespace sprite {
class RadialSpritePSX;
}

namespace larder2 {

class Larder2Canvas;
class ProgressRecord;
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
// Presses come from the canvas's input thread under the canvas monitor;
// updates, scheduled steps (handleAction) and the sprites' completion
// texts (receive) from its render thread.
class Larder2Shop : public larder_shared::ShopScene, public larder_shared::DayHints {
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
    bool receive(window::Event* event) override;
    int32_t dayNumber() const override { return day; }

    void setRecord(ProgressRecord* progress) { record = progress; }
    void setShopNumber(int32_t number) { shopNumber = number; }
    // Day 1-5, or 0 for a blitz day; the upgrade mode of shop 12.
    void startDay(int32_t dayNumber, bool upgrade);
    // abandon: the player leaves through a menu; otherwise the day is over
    // and its result shows.
    void endDay(bool abandon);
    void setPaused(bool flag);

    // Set-up.
    void buildItemTable();
    void showItemsForDay();

    // Customers.
    void spawnCustomer();
    int32_t pickCustomerLook();
    void serveItem(ShopItemSprite* item);
    void customerLeaves(Customer* customer) { releaseCustomer(customer); }

    // Hints. The stock is the record's between normal days and the day's
    // own in blitz; changeHints(0) shows it again.
    void changeHints(int32_t delta);
    void useHint();
    // A pressed scene hint flies to the stock ("foundHint" + n).
    void collectHint(sprite::SpriteBase* hint);
    void showHintsPage();
    void closeHintsPage();
    void showAutoSparkle();
    // The first visible scene hint sparkles; false when none shows.
    bool pointAtHint();
    // The one-time tutorial of shop 11's first day; it needs "hint_7".
    void startHintTutorial(bool withBubble);

    // Sound and scenery.
    void startShopAmbience();
    void stopAmbientSounds();
    void initScenery();
    void scheduleSceneryEvent();
    void playSceneryEvent();

    // Shop 12's upgrade choice.
    void showUpgradeMode(bool on);
    void refreshUpgradeButtons();
    void chooseUpgrade(int32_t option);
    void lookAtUpgrade(int32_t row);
    void sparkleUpgrade();
    // The first visible picture of the looked-at upgrade other than the
    // chosen one, else its picture before any choice.
    sprite::SpriteBase* visibleUpgradePicture();
    void clearUpgradeTwinkles();

    ProgressRecord* record = nullptr;
    int32_t shopNumber = 0;
    int32_t day = 0;
    int32_t nextSceneryEvent = 0;
    int32_t comboStep = 0;
    int32_t upgradeIndex = 0;
    bool paused = false;
    bool started = false;
    bool dayOver = true;
    bool hintTutorialActive = false;
    bool upgradeMode = false;
    sprite::SpriteBase* money = nullptr;
    sprite::SpriteBase* twinkles = nullptr;
    sprite::RadialSpritePSX* itemBurst = nullptr;
    larder_shared::IdleRule idle;
    larder_shared::AmbientCycle ambience;
    larder_shared::HintAids hintAids;
    UpgradeSparkle upgradeSparkle{*this};

protected:
    int16_t* lastAskedDay(int32_t index) override;
    int16_t* foundDay(int32_t index) override;
    int16_t* dayRequests() override;

private:
    Larder2Canvas* canvas() const;
    bool tutorialDay() const;
    // The tutorial shop's first day while its hint 1 is not collected.
    bool firstHintMissing() const;
    bool recordShop() const;
    int16_t* upgradeChoice(int32_t u) const;
    int16_t* ownedHints();
    int16_t* bestServedToday();
    void hintArrived(sprite::SpriteBase* copy, int32_t n);
    int32_t music() const;
    void clockSecond();
    void autoSparkleRule();
    void playAmbientSound();
    void startStinger();
    void startBackgroundMusic();
    void showNextButton();
    void upgradeShown();
    void setUpgradeScene();
    lang::String upgradePictures() const;
    void resetDay(int32_t dayNumber, bool upgrade);
    void showOpeningPage();
    void showScene();
    bool pressHints(int32_t x, int32_t y);
    bool pressItems(int32_t x, int32_t y);
    // The table's copy record of a scene item; null for any other sprite
    // (a served copy on its way is a clone of the same class and picture).
    SpriteRec* recordOf(sprite::SpriteBase* s);
    void itemArrived(sprite::SpriteBase* copy, int32_t slot) override;
    void lastCustomerServed();
    void passedResult();
    void failedResult();
    void blitzResult();
    void showCanvasDialog(sprite::DialogSprite* dialog);
    void endUpgradeMode();
};

} // namespace larder2
