/*
 * Works out what a calendar page shows and what each press leads to, answering with small values
 * for the caller to draw. A page runs in order: turnTo fixes the page, daySlot describes each slot
 * and may note a pending unlock, settle picks the selection and the next step. Selecting sets
 * selectedSlot at once, while the stored marker slot follows only in finish; press treats a
 * difference between them as a marker still moving. Progress is read and written through the
 * attached standing's pointers, so attach comes first.
 */
#include "games/larder_shared/rules/CalendarSheet.h"

#include <algorithm>
#include <iterator>

namespace larder_shared {

namespace {

// Each row reads page, child, frame, slot, offset: the first puts frame 0 of "dayOffNote" on page
// 1 exactly at slot 3.
constexpr PageDecoration kLarderDecorations[] = {
    {1, "dayOffNote", 0, 3, 0},    {1, "doodle_strip", 1, 1, 10},  {1, "doodle_strip2", 0, 5, 10},
    {2, "dayOffNote", 1, 2, 0},    {2, "doodle_strip", 2, 4, 10},  {3, "dayOffNote", 2, 1, 0},
    {4, "dayOffNote", 3, 4, 0},    {7, "doodle_strip", 3, 5, 10},  {8, "doodle_strip", 4, 2, 10},
    {9, "doodle_strip", 5, 4, 10}, {10, "doodle_strip", 6, 3, 10}, {11, "doodle_strip", 7, 2, 10},
};

constexpr PageDecoration kLarder2Decorations[] = {
    {1, "doodle_strip", 8, 3, 10}, {3, "doodle_strip", 2, 2, 10}, {5, "doodle_strip", 6, 4, 10},
    {6, "doodle_strip", 4, 0, 10}, {9, "doodle_strip", 5, 3, 10}, {11, "doodle_strip", 7, 4, 10},
};

bool isDayButton(const lang::String& name)
{
    return name.equalsIgnoreCase("play_button") || name.equalsIgnoreCase("replaybtn")
        || name.equalsIgnoreCase("upgradebtn");
}

} // namespace

const CalendarGame kLarderCalendar = {
    "Larder", 13, 44, 41, 42, 49, 51, 7, 2, false, true, kLarderDecorations, int32_t(std::size(kLarderDecorations)),
};

const CalendarGame kLarder2Calendar = {
    "Larder2", 14, 51, 48, 49, 56, 58, 0, 0, true, false, kLarder2Decorations, int32_t(std::size(kLarder2Decorations)),
};

void CalendarSheet::attach(const CalendarStanding& standing, int16_t* markerPage, int16_t* markerSlot)
{
    // The copy holds pointers, so writes land in the player's record, which must outlive its use
    // here.
    m_standing = standing;
    m_markerPage = markerPage ? markerPage : &ownMarkerPage;
    m_markerSlot = markerSlot ? markerSlot : &ownMarkerSlot;
}

void CalendarSheet::placeMarker(int32_t x, int32_t y)
{
    // Slot 0 is the reference: a marker at x 90 with slot 0 at x 100 gives -10, which markerAt
    // adds to any slot.
    markerDx = x - plan.slotX[0];
    markerDy = y - plan.slotY[0];
}

CalendarSheet::Arrows CalendarSheet::turnTo(int32_t newPage)
{
    // Cleared before the slots are read again; daySlot or settle finds an opening that is still
    // due.
    pendingUnlock = -1;
    page = std::clamp(newPage, 1, kPages);
    const int32_t reached = *m_standing.pageReached;
    // With page 3 reached, asking for page 4 shows page 3 with only the left arrow working.
    if (page >= reached)
        page = reached;
    return {page > 1, page < reached};
}

CalendarSheet::DaySlot CalendarSheet::daySlot(int32_t slot)
{
    DaySlot d;
    d.shop = plan.shopAt(page, slot);
    if (!d.shop)
        return d;
    d.day = plan.dayNumber(page, slot);
    // Tested before showsButton, so a due shop answers unlocking, with enabled false and no star.
    if (plan.isDue(m_standing, d.shop, markerPage(), markerSlot()) && !m_standing.isOpen(d.shop)) {
        d.look = Look::unlocking;
        pendingUnlock = d.shop;
        return d;
    }
    if (!plan.showsButton(m_standing, d.shop)) {
        d.look = Look::hidden;
        return d;
    }
    d.look = Look::shown;
    d.enabled = plan.isReached(m_standing, page, slot);
    d.starFrame = plan.starFrame(m_standing, page, slot);
    return d;
}

CalendarSheet::Next CalendarSheet::settle(const DaySlot (&slots)[kSlots])
{
    if (page == *m_standing.pageReached) {
        selectedSlot = *m_standing.slotReached;
    } else {
        // Stays -1 when no button is both shown and enabled; select then answers Then::nothing.
        selectedSlot = -1;
        for (int32_t slot = 0; slot < kSlots && selectedSlot < 0; ++slot)
            if (slots[slot].look == Look::shown && slots[slot].enabled)
                selectedSlot = slot;
    }
    // The due shop may have no slot on this page, so the plan is asked as well.
    if (pendingUnlock < 0)
        pendingUnlock = plan.dueShop(m_standing, markerPage(), markerSlot());
    if (pendingUnlock >= 0)
        return Next::unlock;
    if (m_game.blitzNoticePage > 0 && page == *m_standing.pageReached && page == m_game.blitzNoticePage
        && *m_standing.slotReached == m_game.blitzNoticeSlot)
        return Next::blitzNotice;
    return Next::select;
}

CalendarSheet::Selection CalendarSheet::select(int32_t slot, bool animate)
{
    Selection s;
    // The selection is left untouched here, including for the -1 settle can leave.
    if (slot < 0 || slot >= kSlots || !attached())
        return s;
    selectedSlot = slot;
    if (!animate) {
        s.then = Then::finish;
        s.startSlot = slot;
        return s;
    }
    s.hopShows = true;
    if (m_game.hopsOnlyToReached) {
        s.startSlot = page == markerPage() ? markerSlot() : slot;
        // A day other than the one reached is finished at once, without glide or circle.
        if (!isReachedDay(slot)) {
            s.then = Then::finish;
            return s;
        }
    } else {
        s.startSlot = markerSlot();
    }
    // With the marker on slot 2, choosing slot 4 glides and choosing slot 2 goes straight to the
    // circle.
    s.then = slot == markerSlot() ? Then::circle : Then::glide;
    return s;
}

CalendarSheet::Selection CalendarSheet::selectOnPage()
{
    // Must run before the marker's page is overwritten, since select and the animate test both
    // compare with the old one.
    const Selection s = select(selectedSlot, !m_game.animatesOnMarkerPageOnly || page == markerPage());
    *m_markerPage = int16_t(page);
    return s;
}

bool CalendarSheet::finish(Circle& circle)
{
    if (!attached() || selectedSlot < 0)
        return false;
    *m_markerSlot = int16_t(selectedSlot);
    // The circle stays on the reached day: with slot 3 reached, selecting 3 gives alpha 128 and
    // selecting 1 gives 48.
    circle.shows = page == *m_standing.pageReached;
    circle.slot = *m_standing.slotReached;
    circle.alpha = selectedSlot == circle.slot ? 128 : 48;
    return true;
}

CalendarSheet::Notes CalendarSheet::notes(int32_t onPage, int32_t slot) const
{
    // Shop frames count from 0, so shop 1 uses frame 0.
    const int32_t shop = plan.shopAt(onPage, slot);
    return {slot, shop > 0 ? shop - 1 : -1, plan.bestShown(m_standing, onPage, slot)};
}

const char* CalendarSheet::dayButton() const { return plan.dayButton(m_standing, page, selectedSlot); }

CalendarSheet::Press CalendarSheet::press(const lang::String& armed, int32_t daySlotPressed, bool selectedEnabled)
{
    Press p;
    // Refuses presses during an announcement or until finish has stored the selected slot.
    if (!attached() || pendingUnlock >= 0 || markerSlot() != selectedSlot || armed.isEmpty())
        return p;
    if (isDayButton(armed)) {
        if (selectedEnabled)
            p = {Act::enter, m_game.clickSound};
    } else if (armed.startsWith("buttonshop")) {
        p.sound = m_game.clickSound;
        if (daySlotPressed < 0)
            return p;
        // A first press on another day selects it; pressing the selected day again enters it if
        // enabled.
        if (daySlotPressed != selectedSlot)
            p.act = Act::select;
        else if (selectedEnabled)
            p.act = Act::enter;
    } else if (armed.equalsIgnoreCase("arrow_left") || armed.equalsIgnoreCase("arrow_right")) {
        const bool left = armed.equalsIgnoreCase("arrow_left");
        p = {left ? Act::turnLeft : Act::turnRight, left ? m_game.arrowLeftSound : m_game.arrowRightSound};
        // Both go to 0 together so the idle test above still holds; the page itself is left for
        // turnTo.
        selectedSlot = 0;
        *m_markerSlot = 0;
    }
    return p;
}

lang::String CalendarSheet::enterCommand() const
{
    // Shop 3 on day 2 gives "EnterShop3_2".
    return lang::String("EnterShop") + plan.shopAt(page, selectedSlot) + "_" + plan.dayNumber(page, selectedSlot);
}

int32_t CalendarSheet::openPending()
{
    // A shop past the flags has no entry to set. The pending shop stays set until takeUnlockSlot,
    // which keeps presses refused meanwhile.
    if (!attached() || pendingUnlock < 1 || pendingUnlock > m_standing.openFlags)
        return 0;
    m_standing.shopOpen[pendingUnlock - 1] = 1;
    if (pendingUnlock <= CalendarStanding::kPlayedShops)
        return pendingUnlock;
    // Shop 12 in upgrade mode opens with shop 12 and is announced as it.
    m_standing.shopOpen[CalendarStanding::kPlayedShops - 1] = 1;
    return CalendarStanding::kPlayedShops;
}

int32_t CalendarSheet::takeUnlockSlot()
{
    int32_t found = -1;
    for (int32_t slot = 0; slot < kSlots && pendingUnlock >= 0 && found < 0; ++slot)
        if (plan.shopAt(page, slot) == pendingUnlock)
            found = slot;
    // Cleared even when the page lacks the shop, or press would stay blocked.
    pendingUnlock = -1;
    return found;
}

void CalendarSheet::advance(int32_t shop, int32_t day)
{
    // The plan moves the standing on; selectedSlot is reread only when it reports true and the
    // shop lies past the upgrades screen.
    if (!attached() || selectedSlot < 0)
        return;
    // After a screen past the upgrades screen the selection follows.
    if (plan.advance(m_standing, page, selectedSlot, shop, day) && shop > CalendarPlan::kUpgradesShop)
        selectedSlot = *m_standing.slotReached;
}

} // namespace larder_shared
