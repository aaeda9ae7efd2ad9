#pragma once
#include "games/larder_shared/ShopScene.h"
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
class Larder2Shop : public larder_shared::ShopScene {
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

    // Hints, the upgrade choice, sound and scenery come with their own
    // work; until then these steps do nothing.
    void changeHints(int32_t) {}
    void collectHint(sprite::SpriteBase*) {}
    void showHintsPage() {}
    void showAutoSparkle() {}
    void startHintTutorial(bool) {}
    void removeUpgradeTwinkles() {}
    void startAmbience() {}

    ProgressRecord* record = nullptr;
    int32_t shopNumber = 0;
    int32_t day = 0;
    int32_t hintsUsed = 0;
    int32_t autoHints = 0;
    int32_t hintsFound = 0;
    int32_t blitzHints = 0;
    int32_t idleSeconds = 0;
    int32_t comboStep = 0;
    int32_t hintsInScene = 0;
    int32_t upgradeIndex = 0;
    bool autoHintGiven = false;
    bool paused = false;
    bool started = false;
    bool dayOver = true;
    bool hintTutorialActive = false;
    bool upgradeMode = false;
    sprite::SpriteBase* money = nullptr;
    sprite::SpriteBase* twinkles = nullptr;
    sprite::RadialSpritePSX* itemBurst = nullptr;

protected:
    int16_t* lastAskedDay(int32_t index) override;
    int16_t* foundDay(int32_t index) override;
    int16_t* dayRequests() override;

private:
    Larder2Canvas* canvas() const;
    bool tutorialDay() const;
    int32_t music() const;
    void clockSecond();
    void autoSparkleRule();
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
