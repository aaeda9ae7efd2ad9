#pragma once
#include "games/larder/LarderDaySprites.h"
#include "games/larder/ProgressRecord.h"
#include "games/larder/ServingLayer.h"
#include "games/larder/engine/DialogSprite.h"
#include "games/larder_shared/rules/CustomerSlots.h"
#include "games/larder_shared/rules/ServingChain.h"
#include "games/larder_shared/rules/ShopDaySteps.h"
#include "oldengine/util/Random.h"

#include <array>
#include <string>
#include <vector>

namespace larder {

class AnimateSprite;
class Customer;
class LarderCanvas;
class ParticleSprite;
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
// The day's steps are the calendar games' shared ones (ShopDaySteps); this
// class holds the sprites they reach (through LarderDaySprites); its
// serving chain is the one the older engine's shops take (ServingChain).
//
// Presses come from the canvas's input thread, whose command handling holds
// the canvas monitor; updates, scheduled steps (handleAction) and the
// sprites' completion texts (receive) from its render thread under the
// same monitor. Named children come from the data: a missing one is logged
// once a day and its step skipped.
class LarderShop : public DialogSprite,
                   public larder_shared::ShopDayState,
                   public larder_shared::ShopDaySteps,
                   public larder_shared::CustomerSlots<Customer>,
                   public larder_shared::ServingChain<ServingLayer, LarderShop> {
public:
    class LarderShopClass : public lang::ClassOf<LarderShop> {
    public:
        LarderShopClass() : ClassOf("LarderShop") {}
    };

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

    // Set-up.
    void buildItemTable();
    void showItemsForDay();
    ShopItem* itemNamed(const lang::String& text);
    // The item table's entries in its enumeration order.
    std::vector<ShopItem*> items();

    // Customers.
    int32_t pickCustomerLook();
    void arrangeCustomers() { moveToPlaces(kSlotLeft, kSlotWidth, kStandY, 25); }
    void showStar(int32_t n);
    bool isBlitz() const { return day == 0; }

    // Hints (the day's steps hold the stock and the tutorial).
    void showAutoSparkle();
    bool pointAtHint();

    // The clock.
    void showClock();

    // A day the record keeps for an item slot (pointer from the day's
    // record); none, or one outside the calendar, counts as 0 (never).
    static int32_t storedDay(const int16_t* value);

    // The blitz time of a clock (seconds left) in whole seconds.
    static int32_t blitzSeconds(int32_t timeLeft) { return kBlitzClock - timeLeft; }

    ProgressRecord* record = nullptr;
    util::Hashtable* itemTable = nullptr;
    std::vector<lang::String> itemNames;
    util::Random random;
    AnimateSprite* money = nullptr;
    ParticleSprite* itemBurst = nullptr;
    ParticleSprite* starBurst = nullptr;
    SparkleSprite* twinkles = nullptr;
    int32_t itemCount = 0;

private:
    friend class LarderDaySprites;
    friend class larder_shared::CommonDaySprites<LarderShop, Customer>;
    friend class larder_shared::ServingChain<ServingLayer, LarderShop>;

    LarderCanvas* canvas() const;
    // The day's music.
    static int32_t music() { return 53; }
    Sprite* needed(const char* childName);
    void logOnce(const std::string& message);
    void forgetMissing() { m_logged.clear(); }
    void setChildShown(const lang::String& childName, bool shown);
    void bringToFront(Sprite* child);
    void playSound(int32_t index);
    void stopSound(int32_t index);
    void schedule(int32_t count, const char* command, uint32_t flags = 0);
    bool chooseRequest(Customer* customer);
    bool pressItems(int32_t px, int32_t py);
    void serveItem(SpriteRec* rec);
    void servingSound();
    void itemArrived(AnimateSprite* copy, int32_t slot);
    static Cursor* lockedMoveCursor() { return Cursor::cursor107; }
    void removeLeavingCustomers() { removeLeaving(*this); }
    void blitzResult();

    std::vector<std::string> m_logged;
    LarderDaySprites m_daySprites{*this};
    larder_shared::CalendarDayRecord<ProgressRecord> m_dayRecord{record, shopNumber, day};
};

} // namespace larder

extern template class larder_shared::ServingChain<larder::ServingLayer, larder::LarderShop>;
