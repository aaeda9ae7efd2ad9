#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>
#include <string>

namespace larder_shared {

// What a shop day asks of its game: the shop dialog's named children, the
// canvas's pages, sounds and scheduled steps, the customers and the steps
// that only the game's sprites can take. Each shop game implements it over
// its own sprite layer; ShopDaySteps calls it and holds no sprite.
//
// A child or page that the data does not hold is skipped, unless the
// operation says "needed": then its absence is logged once a day.
class ShopDaySprites {
public:
    // The canvas's pages that a shop day shows over itself.
    enum class Page { howToPlay, miniMenu, hints, roundComplete, roundFail };

    virtual ~ShopDaySprites() = default;

    // The shop dialog's named children.
    virtual bool hasChild(const char* name) = 0;
    virtual bool childShown(const char* name) = 0;
    virtual void showChild(const char* name, bool shown) = 0;
    // Shows the needed child; false when there is none.
    virtual bool showNeeded(const char* name) = 0;
    // Brings the needed child to the front and shows it.
    virtual void raiseNeeded(const char* name) = 0;
    // Brings the child to the front (shown or not).
    virtual void raiseChild(const char* name) = 0;
    // An alpha tween to alpha over the steps; completion, when not null,
    // names the text the child answers at its end.
    virtual void fadeChild(const char* name, int32_t alpha, int32_t steps, const char* completion) = 0;
    virtual void clearChildCompletion(const char* name) = 0;
    virtual void setNumber(const char* name, int32_t value) = 0;
    virtual void enableButton(const char* name, bool enabled) = 0;
    // The button shows its disabled state.
    virtual void disableButton(const char* name) = 0;
    // The child shows and the point (in the dialog) hits its bounds or, for
    // hitsPixel, one of its pixels.
    virtual bool hits(const char* name, int32_t x, int32_t y) = 0;
    virtual bool hitsPixel(const char* name, int32_t x, int32_t y) = 0;
    // Stops the day's children (tweens, animations, customers) or lets
    // them go on.
    virtual void pauseChildren(bool paused) = 0;
    virtual bool dialogShown() = 0;
    virtual void logOnce(const std::string& message) = 0;
    virtual void forgetMissing() = 0;
    virtual std::string dialogName() = 0;

    // The canvas's pages; showPage answers false when the canvas has none.
    virtual bool showPage(Page page) = 0;
    virtual void hidePage(Page page) = 0;
    virtual void showPageChild(Page page, const char* child, bool shown) = 0;
    virtual void setPageText(Page page, const char* child, const lang::String& text) = 0;
    virtual void setPageFrame(Page page, const char* child, int32_t frame) = 0;
    virtual void enablePageButton(Page page, const char* child) = 0;

    // Sounds, the day's music and the canvas.
    virtual void playSound(int32_t index) = 0;
    virtual void stopSound(int32_t index) = 0;
    virtual void loopSound(int32_t index) = 0;
    virtual void fadeInMusic(int32_t steps) = 0;
    virtual void fadeOutMusic(int32_t steps) = 0;
    // The shop's opening sound; -1 for none (the day's music then waits
    // too).
    virtual int32_t openingSound() = 0;
    // The step comes back to the shop's handleAction after count logic
    // steps (or seconds); cancelStep drops one still due.
    virtual void schedule(int32_t count, const char* label) = 0;
    virtual void scheduleSeconds(int32_t count, const char* label) = 0;
    virtual void cancelStep(const char* label) = 0;
    // The canvas knows the shop day plays again (after a pause).
    virtual void shopPlaying() = 0;
    // The canvas takes over at the end of the day (abandon: through a menu).
    virtual void endShopDay(bool abandon) = 0;
    // The failed day starts again.
    virtual void replayDay() = 0;

    // The day's set-up: the item table and the copies shown on the day.
    virtual void buildItemTable() = 0;
    virtual void showItemsForDay() = 0;
    virtual int32_t itemNameCount() = 0;
    // The clock and its low-time warnings.
    virtual void showClock() = 0;
    virtual void lowTimeWarnings() = 0;

    // Customers. newCustomer makes the next customer and chooses its
    // request (false when none could be chosen); the customer then either
    // leaves at once (dropNewCustomer) or takes a free slot and rises to it
    // (seatNewCustomer).
    virtual int32_t customerCount() = 0;
    virtual bool newCustomer() = 0;
    virtual void dropNewCustomer() = 0;
    virtual void seatNewCustomer() = 0;
    virtual void releaseCustomers() = 0;
    virtual void removeLeavingCustomers() = 0;
    virtual void customersShowHint() = 0;
    // The served customer of the slot: the money flourish rises from it,
    // the star of the next served customer starts, and it leaves.
    virtual void flyMoney(int32_t slot) = 0;
    virtual void shootStar(int32_t slot) = 0;
    virtual void customerLeaves(int32_t slot) = 0;

    // Presses and hints. pressItems serves a wanted item under the point;
    // collectHint starts the scene hint's flight to the stock, false when
    // the hint cannot fly (it counts at once then).
    virtual bool pressItems(int32_t x, int32_t y) = 0;
    virtual void wrongClick(int32_t x, int32_t y) = 0;
    // The lockout ended: the no-go picture goes.
    virtual void hideNoGo() = 0;
    virtual bool collectHint(const char* name) = 0;
    virtual bool pointAtHint() = 0;
    virtual void showAutoSparkle() = 0;
    virtual void hideTwinkles() = 0;

    // The blitz day's result: its time kept, its page shown.
    virtual void blitzResult() = 0;

    // The steps that only some games take; none by default.
    // The customers' template pictures are loaded again for the day.
    virtual void reloadCustomerPictures() {}
    // After the copies of the day are shown.
    virtual void sceneLaidOut() {}
    // After the clock and ambience start.
    virtual void startScenery() {}
    // After the opening page or step.
    virtual void preloadMusic() {}
    // True when the game holds the day's opening for a choice of its own
    // (the day stays paused, its children run).
    virtual bool holdOpening() { return false; }
    // A clock second after the ambient sound.
    virtual void sceneryStep() {}
    // The ambient loop of the shop resumes after a pause.
    virtual void resumeAmbience() {}
    // The shop's own loops stop (the ambient sounds stop anyway).
    virtual void stopShopLoops() {}
    // A dialog command the day does not know.
    virtual void otherCommand(const lang::String&) {}
    // A scheduled step the day does not know.
    virtual void otherStep(const lang::String&) {}
    // The day ended (abandoned or with its result shown).
    virtual void dayEnded() {}
};

// The record's fields that a shop day reads and writes; null where the
// record keeps none (no record, a shop or day outside its tables).
class ShopDayRecord {
public:
    virtual ~ShopDayRecord() = default;
    virtual int16_t* ownedHints() = 0;
    virtual int16_t* bestServedToday() = 0;
    // Whether the shop's scene hint n (1..) was collected.
    virtual uint8_t* hintFound(int32_t n) = 0;
    virtual uint8_t* hintTutorialSeen() = 0;
    virtual uint8_t* blitzIntroSeen() = 0;
    // The item slot's day last asked for and sold on; the day's stored
    // requests.
    virtual int16_t* lastAskedDay(int32_t index) = 0;
    virtual int16_t* foundDay(int32_t index) = 0;
    virtual int16_t* dayRequests() = 0;
};

// The record fields of a shop day for a record of the calendar games'
// shape (kShops shops of kDays days, kItems item slots, kHints scene
// hints); the shop and day are read when asked.
template <class Record>
class CalendarDayRecord : public ShopDayRecord {
public:
    CalendarDayRecord(Record* const& record, const int32_t& shop, const int32_t& day)
        : m_record(record), m_shop(shop), m_day(day)
    {
    }

    int16_t* ownedHints() override { return m_record ? &m_record->hintsOwned : nullptr; }
    int16_t* bestServedToday() override { return recordDay() ? &m_record->bestServed[m_shop - 1][m_day - 1] : nullptr; }
    uint8_t* hintFound(int32_t n) override
    {
        return recordShop() && n >= 1 && n <= Record::kHints ? &m_record->hintFound[m_shop - 1][n - 1] : nullptr;
    }
    uint8_t* hintTutorialSeen() override { return m_record ? &m_record->hintTutorialSeen : nullptr; }
    uint8_t* blitzIntroSeen() override { return m_record ? &m_record->blitzIntroSeen : nullptr; }
    int16_t* lastAskedDay(int32_t index) override
    {
        return recordShop() && index >= 0 && index < Record::kItems ? &m_record->itemPlannedDay[m_shop - 1][index]
                                                                     : nullptr;
    }
    int16_t* foundDay(int32_t index) override
    {
        return recordShop() && index >= 0 && index < Record::kItems ? &m_record->itemSoldDay[m_shop - 1][index]
                                                                     : nullptr;
    }
    int16_t* dayRequests() override { return recordDay() ? m_record->plannedNames[m_shop - 1][m_day - 1] : nullptr; }

    bool recordShop() const { return m_record && m_shop >= 1 && m_shop <= Record::kShops; }
    bool recordDay() const { return recordShop() && m_day >= 1 && m_day <= Record::kDays; }

private:
    Record* const& m_record;
    const int32_t& m_shop;
    const int32_t& m_day;
};

} // namespace larder_shared
