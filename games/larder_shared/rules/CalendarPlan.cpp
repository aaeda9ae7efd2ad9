/*
 * Reads a flat array of numbers into a calendar of 11 pages with 7 slots and answers the rules of
 * play from it. read fills the tables and comes first; the other methods leave them alone.
 * Positions are compared as one number, page * 7 + slot, so page 11 slot 6 is 83 and the scans
 * stop before 84. The player's state lives outside, in the CalendarStanding passed in, and advance
 * alone writes to it.
 */
#include "games/larder_shared/rules/CalendarPlan.h"
#include "oldengine/util/RectangleNM.h"

#include <algorithm>
#include <cstdio>

namespace larder_shared {

bool CalendarPlan::read(const int32_t* n, int32_t count, const char* gameName)
{
    // Clamped before dataNumbers() uses it: the opening tables hold 14 entries and the loop over
    // the openings runs up to this count.
    m_shopKinds = std::clamp(m_shopKinds, 0, kMaxShopKinds);
    if (!n || count < dataNumbers()) {
        std::fprintf(stderr, "%s: the calendar has %d of its %d data numbers; no shops on it\n", gameName, count,
                     dataNumbers());
        return false;
    }
    // Places on the screen, kept on the plane.
    for (int32_t i = 0; i < kSlots; ++i) {
        slotX[i] = util::keptOnPlane(n[2 * i]);
        slotY[i] = util::keptOnPlane(n[2 * i + 1]);
        circleX[i] = util::keptOnPlane(n[14 + 2 * i]);
        circleY[i] = util::keptOnPlane(n[15 + 2 * i]);
    }
    for (int32_t row = 0; row <= kPages; ++row)
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            int32_t& shop = m_shops[row][slot];
            shop = n[28 + row * kSlots + slot];
            if (shop < 0 || shop > m_shopKinds) {
                std::fprintf(stderr, "%s: calendar page %d slot %d names shop %d; no shop there\n", gameName, row, slot,
                             shop);
                shop = 0;
            }
        }
    // The openings start at 28 + 12 * 7 = 112, so shop 3 (s = 2) reads its page from n[116] and
    // its slot from n[117].
    const int32_t openings = 28 + (kPages + 1) * kSlots;
    for (int32_t s = 0; s < m_shopKinds; ++s) {
        m_openingPage[s] = n[openings + 2 * s];
        m_openingSlot[s] = n[openings + 2 * s + 1];
        if (m_openingPage[s] < 1 || m_openingPage[s] > kPages || m_openingSlot[s] < 0 || m_openingSlot[s] >= kSlots) {
            std::fprintf(stderr, "%s: shop %d opens off the calendar (page %d slot %d); it never opens\n", gameName,
                         s + 1, m_openingPage[s], m_openingSlot[s]);
            // Page 1000 gives position 7000, past the last real one, so the comparisons need no
            // special case for it.
            m_openingPage[s] = kNever;
            m_openingSlot[s] = 0;
        }
    }
    return true;
}

int32_t CalendarPlan::shopAt(int32_t page, int32_t slot) const
{
    if (page < 1 || page > kPages || slot < 0 || slot >= kSlots)
        return 0;
    return m_shops[page][slot];
}

// Counts the slots with the same shop up to and including this one: a shop on page 1 slots 0 and 3
// and page 2 slot 1 has its day 3 there. On an empty slot it counts the empty ones.
int32_t CalendarPlan::dayNumber(int32_t page, int32_t slot) const
{
    const int32_t shop = shopAt(page, slot);
    int32_t count = 0;
    for (int32_t p = 1; p <= page; ++p)
        for (int32_t s = 0; s < kSlots && position(p, s) <= position(page, slot); ++s)
            if (m_shops[p][s] == shop)
                ++count;
    return count;
}

int32_t CalendarPlan::openingPosition(int32_t shop) const
{
    if (shop < 1 || shop > m_shopKinds)
        return position(kNever, 0);
    return position(m_openingPage[shop - 1], m_openingSlot[shop - 1]);
}

bool CalendarPlan::nextShopSlot(int32_t page, int32_t slot, int32_t& nextPage, int32_t& nextSlot) const
{
    // From page 1 slot 6 (13) the first candidate is 14, page 2 slot 0. The outputs stay untouched
    // when nothing is found.
    for (int32_t at = position(page, slot) + 1; at < position(kPages + 1, 0); ++at)
        if (shopAt(at / kSlots, at % kSlots)) {
            nextPage = at / kSlots;
            nextSlot = at % kSlots;
            return true;
        }
    return false;
}

bool CalendarPlan::occursFrom(int32_t page, int32_t slot, int32_t shop) const
{
    for (int32_t at = position(page, slot); at < position(kPages + 1, 0); ++at)
        if (shopAt(at / kSlots, at % kSlots) == shop)
            return true;
    return false;
}

bool CalendarPlan::isReached(const CalendarStanding& s, int32_t page, int32_t slot) const
{
    return position(page, slot) <= position(*s.pageReached, *s.slotReached);
}

bool CalendarPlan::isDue(const CalendarStanding& s, int32_t shop, int32_t markerPage, int32_t markerSlot) const
{
    if (shop < 1 || shop > m_shopKinds)
        return false;
    const int32_t opening = openingPosition(shop);
    // Half open: with the marker at 17 and the day reached at 19, openings 17 and 18 are due, 19
    // not yet.
    return opening >= position(markerPage, markerSlot) && opening < position(*s.pageReached, *s.slotReached);
}

int32_t CalendarPlan::dueShop(const CalendarStanding& s, int32_t markerPage, int32_t markerSlot) const
{
    // Gives one shop per call, lowest number first; once that one is open, the next call can find
    // another.
    for (int32_t shop = 1; shop <= CalendarStanding::kPlayedShops; ++shop)
        if (isDue(s, shop, markerPage, markerSlot) && !s.isOpen(shop))
            return shop;
    return -1;
}

bool CalendarPlan::showsButton(const CalendarStanding& s, int32_t shop) const
{
    return shop == kUpgradesShop || s.isOpen(shop);
}

const char* CalendarPlan::dayButton(const CalendarStanding& s, int32_t page, int32_t slot) const
{
    const int32_t shop = shopAt(page, slot);
    if (shop >= kUpgradesShop)
        return "upgradebtn";
    if (page != *s.pageReached || slot != *s.slotReached)
        return "replaybtn";
    // advance cannot move past the last slot, so the day reached stays there after a win and would
    // otherwise keep offering play.
    const bool lastDayWon = page == kPages && slot == kSlots - 1 && s.best(shop, dayNumber(page, slot)) >= kWonDay;
    return lastDayWon ? "replaybtn" : "play_button";
}

int32_t CalendarPlan::starFrame(const CalendarStanding& s, int32_t page, int32_t slot) const
{
    const int32_t shop = shopAt(page, slot);
    const int32_t best = s.best(shop, dayNumber(page, slot));
    if (!isReached(s, page, slot) || shop >= kUpgradesShop || best < kWonDay)
        return -1;
    // 12 served gives frame 0, 14 gives 1, and 15 or more gives 2; less than 10 has already
    // returned.
    return best >= 15 ? 2 : best >= 13 ? 1 : 0;
}

int32_t CalendarPlan::bestShown(const CalendarStanding& s, int32_t page, int32_t slot) const
{
    const int32_t shop = shopAt(page, slot);
    return shop < kUpgradesShop ? s.best(shop, dayNumber(page, slot)) : 0;
}

bool CalendarPlan::advance(const CalendarStanding& s, int32_t page, int32_t slot, int32_t shop, int32_t day) const
{
    if (day == 0 || page != *s.pageReached || slot != *s.slotReached)
        return false;
    // The shop and day played must be the ones this slot holds, or the standing stays as it is.
    if (shopAt(page, slot) != shop || dayNumber(page, slot) != day)
        return false;
    const bool screen = shop >= kUpgradesShop;
    if (!screen && s.best(shop, day) < kWonDay)
        return false;
    // Returns false although shopFinished was written, since the result tells only whether the
    // position moved.
    if (shop == CalendarStanding::kPlayedShops && day == 5) {
        s.shopFinished[shop - 1] = 1;
        return false;
    }
    int32_t nextPage = 0;
    int32_t nextSlot = 0;
    if (!nextShopSlot(page, slot, nextPage, nextSlot))
        return false;
    *s.pageReached = int16_t(nextPage);
    *s.slotReached = int16_t(nextSlot);
    // The search can start at the new slot because the slots skipped on the way hold no shop.
    if (!screen && !occursFrom(nextPage, nextSlot, shop))
        s.shopFinished[shop - 1] = 1;
    return true;
}

} // namespace larder_shared
