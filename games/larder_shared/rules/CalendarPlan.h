#pragma once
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
