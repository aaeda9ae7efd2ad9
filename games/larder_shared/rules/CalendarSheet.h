#pragma once
#include "games/larder_shared/rules/CalendarPlan.h"
#include "oldengine/lang/String.h"

#include <cstdint>

namespace larder_shared {

// A decoration a calendar page shows: the child, its frame and the slot it
// stands by, `offset` pixels right and down of the slot's position.
struct PageDecoration {
    int32_t page;
    const char* child;
    int32_t frame;
    int32_t slot;
    int32_t offset;
};

// What the two games' calendars do differently.
struct CalendarGame {
    const char* gameName;
    // Shops on the plan, the upgrades screen and after it included.
    int32_t shopKinds;
    int32_t clickSound;
    int32_t arrowLeftSound;
    int32_t arrowRightSound;
    int32_t unlockSound;
    int32_t circleSound;
    // The reached day that announces the blitz mode each time its page
    // shows; page 0 for none.
    int32_t blitzNoticePage;
    int32_t blitzNoticeSlot;
    // The marker hops only onto the day reached (else it moves straight).
    bool hopsOnlyToReached;
    // A selection animates only on the page where the marker last stood.
    bool animatesOnMarkerPageOnly;
    const PageDecoration* decorations;
    int32_t decorationCount;
};

extern const CalendarGame kLarderCalendar;
extern const CalendarGame kLarder2Calendar;

// One calendar's state between its page and the player's standing, for
// whichever sprite layer draws it: the page shown, the selected slot, the
// shop whose opening is to be announced and the marker. Each step answers
// what the drawing should do; the sprites stay with the caller.
class CalendarSheet {
public:
    static constexpr int32_t kPages = CalendarPlan::kPages;
    static constexpr int32_t kSlots = CalendarPlan::kSlots;

    explicit CalendarSheet(const CalendarGame& game) : plan(game.shopKinds), m_game(game) {}

    const CalendarGame& game() const { return m_game; }
    // The record's standing and the marker's place (a record's or the
    // sheet's own `ownMarker*`), before each use of a new record.
    void attach(const CalendarStanding& standing, int16_t* markerPage, int16_t* markerSlot);
    bool attached() const { return m_standing.pageReached != nullptr; }
    const CalendarStanding& standing() const { return m_standing; }
    int32_t markerPage() const { return *m_markerPage; }
    int32_t markerSlot() const { return *m_markerSlot; }

    // Turns to a page (1 up to the page reached); whether the arrows work.
    struct Arrows {
        bool left;
        bool right;
    };
    Arrows turnTo(int32_t newPage);

    // A slot's day button on the page shown. An unlocking button shows at
    // alpha 0 until its shop is announced.
    enum class Look { none, hidden, unlocking, shown };
    struct DaySlot {
        int32_t shop = 0;
        int32_t day = 0;
        Look look = Look::none;
        bool enabled = false;
        int32_t starFrame = -1;
    };
    // Also notes an unlocking shop as the announcement pending.
    DaySlot daySlot(int32_t slot);

    // After the page's buttons (the `slots` daySlot gave): the slot
    // selected, and what comes next.
    enum class Next { unlock, blitzNotice, select };
    Next settle(const DaySlot (&slots)[kSlots]);

    // Selecting a slot: where the hopping marker starts, whether it shows,
    // and what follows it.
    enum class Then { nothing, finish, glide, circle };
    struct Selection {
        Then then = Then::nothing;
        bool hopShows = false;
        int32_t startSlot = 0;
    };
    Selection select(int32_t slot, bool animate);
    // The selection that settles a page: animated as the game says, and the
    // marker's page becomes this one.
    Selection selectOnPage();

    // The marker stands on the selected slot: the circle round the day
    // reached (on its page only), full where it is the selection.
    struct Circle {
        bool shows = false;
        int32_t slot = 0;
        int32_t alpha = 0;
    };
    // False when nothing is selected.
    bool finish(Circle& circle);

    // The notes beside the page: day frame, shop frame (-1 none) and the
    // best served (0 hides it).
    struct Notes {
        int32_t dayFrame;
        int32_t shopFrame;
        int32_t best;
    };
    Notes notes(int32_t onPage, int32_t slot) const;
    Notes markerNotes() const { return notes(markerPage(), markerSlot()); }
    // "play_button", "replaybtn" or "upgradebtn" for the selected slot.
    const char* dayButton() const;

    // A press on a button the calendar knows, while it is idle (no unlock
    // pending, no marker moving). `daySlotPressed` is the page's slot of a
    // pressed day button ("buttonshop..."), -1 for none.
    enum class Act { none, enter, select, turnLeft, turnRight };
    struct Press {
        Act act = Act::none;
        int32_t sound = -1;
    };
    Press press(const lang::String& armed, int32_t daySlotPressed, bool selectedEnabled);
    // After a press: the command that starts the selected day.
    lang::String enterCommand() const;

    // The announcement of the pending shop: opens it and answers the shop
    // the notice names (0 when none is pending).
    int32_t openPending();
    // "SUContinue": the page's slot holding the announced shop (-1 none);
    // nothing is pending afterwards.
    int32_t takeUnlockSlot();
    // The standing after a shop day (see CalendarPlan::advance).
    void advance(int32_t shop, int32_t day);

    // Where the sprites stand for a slot.
    struct Point {
        int32_t x;
        int32_t y;
    };
    Point markerAt(int32_t slot) const { return {plan.slotX[slot] + markerDx, plan.slotY[slot] + markerDy}; }
    Point hopTarget(int32_t slot) const { return {plan.circleX[slot] + 70, plan.circleY[slot] - 120}; }
    Point loopAt(int32_t slot) const { return {plan.circleX[slot] - 38, plan.circleY[slot] - 93}; }
    Point starAt(int32_t slot) const { return {plan.slotX[slot] + 135, plan.slotY[slot] + 74}; }
    // The marker's offset from slot 0, given where the marker stands in the
    // data.
    void placeMarker(int32_t x, int32_t y);

    CalendarPlan plan;
    int32_t page = 1;
    int32_t selectedSlot = 0;
    int32_t pendingUnlock = -1;
    int32_t markerDx = 0;
    int32_t markerDy = 0;
    // The marker of a game that does not store it: every run starts it on
    // page 1, slot 0.
    int16_t ownMarkerPage = 1;
    int16_t ownMarkerSlot = 0;

private:
    bool isReachedDay(int32_t slot) const { return page == *m_standing.pageReached && slot == *m_standing.slotReached; }

    const CalendarGame& m_game;
    CalendarStanding m_standing;
    int16_t* m_markerPage = &ownMarkerPage;
    int16_t* m_markerSlot = &ownMarkerSlot;
};

} // namespace larder_shared
