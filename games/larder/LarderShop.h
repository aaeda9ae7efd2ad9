#pragma once
#include "games/larder/engine/DialogSprite.h"
#include "games/larder_shared/rules/AmbientCycle.h"
#include "games/larder_shared/rules/ClickLockout.h"
#include "games/larder_shared/rules/DayClock.h"
#include "games/larder_shared/rules/DayHints.h"
#include "games/larder_shared/rules/IdleRule.h"
#include "games/larder_shared/rules/ShopDay.h"
#include "oldengine/util/Random.h"

#include <array>
#include <string>
#include <vector>

namespace larder {

class AnimateSprite;
class Customer;
class LarderCanvas;
class ParticleSprite;
class ProgressRecord;
class ShopItem;
class SparkleSprite;
class SpriteRec;

// A shop day: the full-screen dialog "Shop1" to "Shop11", or "Shop12_1" to
// "Shop12_5" for the days of the player's own shop. On a normal day (1-6)
// a five-minute clock runs and fifteen customers, five at a time, ask for
// items hidden in the scene ("item_small_" + n + "_1"); clicking a wanted
// item serves it; ten served pass the day, thirteen earn silver and
// fifteen gold. A blitz day (0) asks once for every item text against a
// rising clock, timed in whole seconds. The canvas sets the record and the
// shop number, calls startDay and shows the dialog; the day ends through
// the canvas's endShopDay.
//
// Presses come from the canvas's input thread, whose command handling holds
// the canvas monitor; updates, scheduled steps (handleAction) and the
// sprites' completion texts (receive) from its render thread under the
// same monitor. Named children come from the data: a missing one is logged
// once a day and its step skipped.
class LarderShop : public DialogSprite,
                   public larder_shared::DayClock,
                   public larder_shared::ClickLockout,
                   public larder_shared::ShopDay,
                   public larder_shared::DayHints {
public:
    class LarderShopClass : public lang::ClassOf<LarderShop> {
    public:
        LarderShopClass() : ClassOf("LarderShop") {}
    };

    static constexpr int32_t kSlots = 5;
    static constexpr int32_t kSlotLeft = 4;
    static constexpr int32_t kSlotWidth = 160;
    static constexpr int32_t kArrivalY = 601;
    static constexpr int32_t kStandY = 510;
    static constexpr int32_t kMaxItems = 150;

    LarderShop();
    ~LarderShop() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "LarderShop"; }
    void handleAction(lang::Object* sender, const lang::String& command) override;
    bool update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region) override;
    // Hiding empties the item table.
    void setVisible(bool flag) override;
    void setNameTable(lang::Object* table) override;
    int32_t dialogAction(const lang::String& text) override;
    int32_t mousePressed(Event* e) override;
    bool mouseMoved(Event* e) override;
    bool receive(Event* event) override;

    void setRecord(ProgressRecord* progress) { record = progress; }
    void setShopNumber(int32_t number) { shopNumber = number; }
    // Day 1-6, or 0 for a blitz day.
    void startDay(int32_t dayNumber);
    // abandon: the player leaves through a menu; otherwise the day is over
    // and its result shows.
    void endDay(bool abandon);
    void setPaused(bool flag);

    // Set-up.
    void buildItemTable();
    void showItemsForDay();
    ShopItem* itemNamed(const lang::String& text);
    // The item table's entries in its enumeration order.
    std::vector<ShopItem*> items();

    // Customers.
    void spawnCustomer();
    int32_t pickCustomerLook();
    int32_t customerCount() const;
    int32_t freeCustomerSlot() const;
    int32_t customerWanting(Sprite* item);
    void customerLeaves(Customer* customer);
    void arrangeCustomers();
    void shootStar(int32_t slot);
    void showStar(int32_t n);

    // Clicks.
    void wrongClick(int32_t px, int32_t py);

    // Hints. The stock is the record's between normal days and the day's
    // own in blitz; changeHints(0) shows it again.
    void changeHints(int32_t delta);
    void useHint();
    void collectHint(Sprite* hint);
    void showHintsPage();
    void showAutoSparkle();
    bool pointAtHint();
    void startHintTutorial(bool withBubble);

    // The clock and sound.
    void showClock();
    void playAmbientSound();
    void stopAmbientSounds();

    // The blitz time of a clock (seconds left) in whole seconds.
    static int32_t blitzSeconds(int32_t timeLeft) { return kBlitzClock - timeLeft; }

    ProgressRecord* record = nullptr;
    util::Hashtable* itemTable = nullptr;
    std::vector<lang::String> itemNames;
    util::Random random;
    int32_t shopNumber = 0;
    int32_t day = 0;
    AnimateSprite* money = nullptr;
    ParticleSprite* itemBurst = nullptr;
    ParticleSprite* starBurst = nullptr;
    SparkleSprite* twinkles = nullptr;
    std::array<Customer*, kSlots> customers{};
    bool paused = false;
    bool started = false;
    bool dayOver = true;
    bool hintTutorialActive = false;
    int32_t itemCount = 0;
    int32_t comboStep = 0;
    std::vector<Customer*> leavingCustomers;
    larder_shared::IdleRule idle;
    larder_shared::AmbientCycle ambience;

private:
    LarderCanvas* canvas() const;
    bool recordShop() const;
    bool recordDay() const;
    bool tutorialDay() const;
    // The tutorial shop's first day while its hint 1 is not collected.
    bool firstHintMissing() const;
    int16_t* lastAskedDay(int32_t index);
    int16_t* foundDay(int32_t index);
    int16_t* dayRequests();
    int16_t* ownedHints();
    int16_t* bestServedToday();
    static int32_t storedDay(const int16_t* value);
    Sprite* needed(const char* childName);
    void logOnce(const std::string& message);
    void setChildShown(const lang::String& childName, bool shown);
    void bringChildToFront(Sprite* child);
    void playSound(int32_t index);
    void stopSound(int32_t index);
    void schedule(int32_t count, const char* command, uint32_t flags = 0);
    void resetDay(int32_t dayNumber);
    void showScene();
    void showOpeningPage();
    void clockSecond();
    void autoSparkleRule();
    bool chooseRequest(Customer* customer);
    bool pressHints(int32_t px, int32_t py);
    bool pressItems(int32_t px, int32_t py);
    void serveItem(SpriteRec* rec);
    void servingSound();
    void sendCopyToCustomer(AnimateSprite* copy, int32_t slot);
    void itemArrived(AnimateSprite* copy, int32_t slot);
    void flyStarToBar(AnimateSprite* star, int32_t k);
    void landStar(AnimateSprite* star, int32_t k);
    void hintArrived(AnimateSprite* copy, int32_t n);
    void closeHintsPage();
    void startMusic();
    void removeLeavingCustomers();
    void showNoGo(int32_t px, int32_t py);
    void hideNoGo();
    void lowTimeWarnings();
    void failedResult();
    void passedResult();
    void blitzResult();
    void showCanvasDialog(DialogSprite* dialog);
    void lastCustomerServed();

    std::vector<std::string> m_logged;
};

} // namespace larder
