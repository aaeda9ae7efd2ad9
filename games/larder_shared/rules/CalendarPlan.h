#pragma once
#include "games/larder_shared/rules/CalendarStanding.h"

#include <cstdint>

namespace larder_shared {

// The calendar of shop days as the data numbers lay it out, for the games
// of both sprite layers: the positions of the seven weekday slots and of
// their circles, the shop of each slot on each week page (0 none), and the
// calendar position at which each shop opens. The data numbers are, from
// the start: 14 slot positions, 14 circle positions, 12 x 7 shops (row 0 is
// never shown), then (page, slot) for each shop kind.
class CalendarPlan {
public:
    static constexpr int32_t kPages = 11;
    static constexpr int32_t kSlots = 7;
    // A customer count that wins a day.
    static constexpr int32_t kWonDay = 10;
    // The shop number of the upgrades screen; shops from it on are screens.
    static constexpr int32_t kUpgradesShop = 13;

    explicit CalendarPlan(int32_t shopKinds) : m_shopKinds(shopKinds) {}

    // How many data numbers the plan reads.
    int32_t dataNumbers() const { return 28 + (kPages + 1) * kSlots + 2 * m_shopKinds; }
    int32_t shopKinds() const { return m_shopKinds; }
    // False (logged) with fewer numbers than the plan needs: no shops then.
    // A shop outside 0..shop kinds reads as none, an opening point off the
    // pages never comes; both are logged.
    bool read(const int32_t* numbers, int32_t count, const char* gameName);

    // A calendar position as one ordered number, page first.
    static int32_t position(int32_t page, int32_t slot) { return page * kSlots + slot; }
    // 0 outside the pages.
    int32_t shopAt(int32_t page, int32_t slot) const;
    // Which day of its shop the slot holds, counted from page 1.
    int32_t dayNumber(int32_t page, int32_t slot) const;
    // The position at which the shop (1..shop kinds) opens; beyond every
    // page when it never does.
    int32_t openingPosition(int32_t shop) const;
    // The first slot after (page, slot) that holds a shop, up to the last
    // page; false when there is none.
    bool nextShopSlot(int32_t page, int32_t slot, int32_t& nextPage, int32_t& nextSlot) const;
    // Whether the shop holds a slot from (page, slot) to the last page.
    bool occursFrom(int32_t page, int32_t slot, int32_t shop) const;

    // The rules over a player's standing. The marker is where the
    // calendar's marker stood when the page was shown.
    bool isReached(const CalendarStanding& s, int32_t page, int32_t slot) const;
    // A shop whose opening lies between the marker and the day reached.
    bool isDue(const CalendarStanding& s, int32_t shop, int32_t markerPage, int32_t markerSlot) const;
    // The first played shop that is due but not open yet, -1 for none.
    int32_t dueShop(const CalendarStanding& s, int32_t markerPage, int32_t markerSlot) const;
    // Whether a slot's button is on the page: its shop is open, or it is
    // the upgrades screen.
    bool showsButton(const CalendarStanding& s, int32_t shop) const;
    // Which of "play_button", "replaybtn" and "upgradebtn" the selected
    // slot offers: the upgrades screen its own, the day reached play
    // (the last calendar day, once won, is only replayed), a day before it
    // the replay.
    const char* dayButton(const CalendarStanding& s, int32_t page, int32_t slot) const;
    // The star frame a slot shows (0-2 for 10, 13 and 15 served), -1 for
    // none: only a reached, won day of a played shop has one.
    int32_t starFrame(const CalendarStanding& s, int32_t page, int32_t slot) const;
    // The best served the notes show for a slot; 0 for none.
    int32_t bestShown(const CalendarStanding& s, int32_t page, int32_t slot) const;
    // The standing's advance after a day of a shop played at (page, slot):
    // only the day reached moves on, and only when it was won (a screen
    // always is, a shop day with kWonDay or more served). The last day
    // (shop 12, day 5) finishes shop 12 where it stands; otherwise the
    // reached position moves to the next slot holding a shop, and a played
    // shop that holds no slot from there on is finished. True when the
    // reached position moved.
    bool advance(const CalendarStanding& s, int32_t page, int32_t slot, int32_t shop, int32_t day) const;

    int32_t slotX[kSlots] = {};
    int32_t slotY[kSlots] = {};
    int32_t circleX[kSlots] = {};
    int32_t circleY[kSlots] = {};

private:
    static constexpr int32_t kMaxShopKinds = 14;
    // An opening point off the pages: that shop's opening never comes.
    static constexpr int32_t kNever = 1000;

    int32_t m_shopKinds;
    int32_t m_shops[kPages + 1][kSlots] = {};
    int32_t m_openingPage[kMaxShopKinds] = {};
    int32_t m_openingSlot[kMaxShopKinds] = {};
};

} // namespace larder_shared
