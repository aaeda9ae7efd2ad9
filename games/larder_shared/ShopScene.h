#pragma once
#include "games/larder_shared/Customer.h"
#include "games/larder_shared/ServingLayer.h"
#include "games/larder_shared/ShopItem.h"
#include "games/larder_shared/ShopTable.h"
#include "games/larder_shared/rules/CustomerSlots.h"
#include "games/larder_shared/rules/HashtableElements.h"
#include "games/larder_shared/rules/ServingChain.h"
#include "games/larder_shared/rules/ShopDaySteps.h"
#include "oldengine/lang/String.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/util/Hashtable.h"
#include "oldengine/util/Random.h"

#include <array>
#include <string>
#include <vector>

namespace sprite {
class RadialSpritePSX;
}

namespace larder_shared {

class ShopScene;

// What both games' shop screens share: the item table of the scene, the
// five customer slots along the bottom, the choice of each customer's
// request, the serving chain (ServingChain, as Larder's), the wrong-click
// lockout and the small rules of arrivals, stars
// and blitz times. The game's shop derives from it, says where its record
// keeps the per-item days and the day's requests, and runs its day.
//
// Named sprites come from the scene's data: a missing optional one is
// skipped; a missing one the day needs is logged once a day (until
// forgetMissing) and its step skipped.
class ShopScene : public sprite::DialogSprite,
                  public CustomerOwner,
                  public ShopDayState,
                  public CustomerSlots<Customer>,
                  public ServingChain<ServingLayer, ShopScene> {
public:
    // Customers stand at x = 3 + 160 x slot; they come in below the screen.
    static constexpr int32_t kSlotLeft = 3;
    static constexpr int32_t kSlotWidth = 160;
    static constexpr int32_t kArrivalY = 601;

    explicit ShopScene(const ShopTable& rules);
    ~ShopScene() override;

    bool isInstanceOf(const char* className) const override;
    void customerHintEnded() override {}
    // Empties the item table, makes "numtimeleft" a clock of three digits
    // and finds "Twinkles".
    void setNameTable(sprite::DataLoader* loader) override;
    // A completion notice goes to the shared steps, then to the game's.
    bool receive(window::Event* event) override;

    // The day: 1-5 (Larder4: the visit), 0 for blitz.
    virtual int32_t dayNumber() const = 0;
    bool isBlitz() const { return dayNumber() == 0; }

    // The item table.
    ShopItem* itemNamed(const lang::String& text);
    // The items in the table's order.
    std::vector<ShopItem*> items() { return hashtableElements<ShopItem>(itemTable); }
    void clearItemTable();
    // Files a copy under its text, making the item when the text is new
    // (created tells); the text joins itemNames once.
    ShopItem* addItemCopy(const lang::String& text, ShopItemSprite* copy, int32_t index, bool& created);
    // The table's copy record of a scene item; null for any other sprite
    // (a served copy on its way is a clone of the same class and picture).
    SpriteRec* recordOf(sprite::SpriteBase* s);
    // A served item's copy is kept as sold on this day; blitz keeps none.
    void recordFound(sprite::SpriteBase* item);
    // The text's category; one outside the four quotas counts as the first.
    int32_t itemCategory(const lang::String& text) const;
    // The day's mix by the game's table.
    void setDayMix(int32_t day) { ShopDay::setDayMix(day, shopTable.foundBudget); }
    // The stored requests of a day played before, without entries that name
    // no item of this scene.
    void loadReplayRow(const int16_t* row) { ShopDay::loadReplayRow(row, int32_t(itemNames.size())); }

    // Customers.
    virtual int32_t customerWanting(sprite::SpriteBase* item);
    // The delay to the next customer check, set at every check.
    void setNextArrivalDelay();
    // Every customer rises (or returns) to its place.
    void slideCustomersIn();
    // A new customer joins the dialog below the menu button and takes the
    // first free slot, below the screen, and every customer rises to its
    // place; with no slot free it leaves at the next update (-1).
    int32_t seatCustomer(Customer* customer);
    void removeLeavingCustomers() { removeLeaving(*this); }
    // The request of a new customer; false when no item could be chosen
    // (the customer's wish stays empty).
    bool chooseRequest(Customer* customer);

    // Star n of the bar shows; stars from 10 on burst with the table's
    // sound.
    void showStar(int32_t n);

    // What the result pages of both games show alike. The resource text
    // with every "%" replaced by the customers served.
    lang::String servedText(const lang::String& key) const;
    // A failed day's page: its text.
    void fillFailedPage(sprite::DialogSprite* page) const;
    // A blitz day's page: for a new best time the star (on the table's
    // frame) and the new-record title, otherwise the good-job title; the
    // text of either; the submit button shown and enabled (a pressed one
    // stays pressed).
    void fillBlitzPage(sprite::DialogSprite* page, bool newRecord) const;

    // The clock: the time left, or the time taken in blitz.
    void showClock();
    // A completion text the shared steps left, with its sender held.
    virtual void receiveGameText(const lang::String& text, sprite::SpriteBase* sender) = 0;
    // The copy arrived at its slot ("itemreachedlocation").
    virtual void itemArrived(sprite::SpriteBase* copy, int32_t slot) = 0;

    // The lockout's ends.
    void wrongClickExpired();
    void lockoutExpired();

    // The medal of a day with this many served (0 failed, 1 bronze, 2
    // silver, 3 gold).
    static int32_t medal(int32_t served);
    // The slot 0-4 written after the prefix of a completion text; -1
    // otherwise.
    static int32_t slotNumber(const lang::String& text, int32_t prefixLength);
    // A day the record keeps for an item slot (pointer from lastAskedDay
    // or foundDay); none, or a value outside 0-5, counts as 0 (never).
    static int32_t storedDay(const int16_t* value);
    // A blitz time in tenths: the whole seconds and the steps into the next
    // one, a second counted as 25 steps here, halves rounded up.
    static int32_t blitzTenths(int32_t seconds, int32_t frameInSecond);

    const ShopTable& shopTable;
    // Item text to item, with text keys; walked in its own order (items()).
    util::Hashtable itemTable;
    std::vector<lang::String> itemNames;
    util::Random random;
    int32_t itemCount = 0;
    sprite::RadialSpritePSX* starBurst = nullptr;
    // The hint sparkle, "Twinkles".
    sprite::SpriteBase* twinkles = nullptr;

    // The record's day on which item slot index was last asked for and was
    // sold (0 never); null where the record keeps none.
    virtual int16_t* lastAskedDay(int32_t index) = 0;
    virtual int16_t* foundDay(int32_t index) = 0;
    // The day's kDayCustomers stored requests; null where none are kept.
    virtual int16_t* dayRequests() = 0;

protected:
    sprite::SpriteBase* needed(const char* childName);
    // Logs the message once a day.
    void logOnce(const std::string& message);
    void forgetMissing() { m_logged.clear(); }
    void setChildShown(const lang::String& childName, bool shown);
    void playSound(int32_t index);
    void stopSound(int32_t index);
    // The step comes back to this dialog's handleAction.
    void schedule(int32_t count, const char* label, uint32_t flags = 0);
    window::Cursor* lockedMoveCursor() const { return *shopTable.lockedMoveCursor; }

private:
    friend class ServingChain<ServingLayer, ShopScene>;

    std::vector<std::string> m_logged;
};

} // namespace larder_shared

extern template class larder_shared::ServingChain<larder_shared::ServingLayer, larder_shared::ShopScene>;
