/*
 * Drives a calendar page through named sprites: it lays out the page, announces a newly opened
 * shop, moves the marker to the selected day and then enables the buttons. The work is a chain of
 * short steps; a step that takes time names a command, and handleCommand or completed starts the
 * next step when that command arrives. Each way of moving the marker leads to finishSelect, which
 * turns the buttons back on. Decisions come from the plan and the inherited state, while m_sprites
 * does the showing.
 */
#include "games/larder_shared/rules/CalendarScreen.h"

#include <cstdio>

namespace larder_shared {

void CalendarScreen::hideShopTemplates(int32_t shops)
{
    for (int32_t s = 1; s <= shops; ++s)
        m_sprites.showChild((lang::String("buttonshop") + s).c_str(), false);
}

void CalendarScreen::readLayout(const int32_t* numbers, int32_t count)
{
    // The result is not needed here: after a failed read the layout goes on with a plan that names
    // no shops, and setPage then places no day buttons.
    plan.read(numbers, count, game().gameName);
    Point marker;
    // Without a marker_idle child there is no starting place to hand over, so placeMarker is
    // skipped.
    if (m_sprites.childAt("marker_idle", marker))
        placeMarker(marker.x, marker.y);
    hideShopTemplates(game().shopKinds);
    m_sprites.showChild("stars", false);
}

void CalendarScreen::open()
{
    m_sprites.showChild("blackdrop", false);
    // Set before setPage, whose later steps read the selected slot.
    selectedSlot = *standing().slotReached;
    setPage(*standing().pageReached);
}

// Showing a page.

void CalendarScreen::setPage(int32_t newPage)
{
    if (!attached())
        return;
    // turnTo comes first because everything below works on the page it settles, not on newPage.
    const Arrows arrows = turnTo(newPage);
    m_sprites.enableChild("arrow_left", arrows.left);
    m_sprites.enableChild("arrow_right", arrows.right);
    // The old page's day buttons and stars must go before the loop below places new ones in the
    // same slots.
    m_sprites.clearPage();
    // Larder's pages carry more notes than Larder2's; a child the data
    // lacks is skipped.
    for (const char* hidden : {"doodle_strip", "doodle_strip2", "dayOffNote", "cross_out", "marker_idle",
                               "marker_circle", "marker_loop", "marker_hop", "play_button", "replaybtn", "upgradebtn",
                               "week_numbers", "notes_itemNumbers", "notes_days", "notes_shops", "ItemsFound"})
        m_sprites.showChild(hidden, false);
    // Hiding is not enough: the buttons also stay disabled until finishSelect ends the marker's
    // move.
    for (const char* button : {"play_button", "replaybtn", "upgradebtn"})
        m_sprites.enableChild(button, false);
    showNotes(markerNotes());
    hideShopTemplates(game().shopKinds);
    for (int32_t i = 0; i < game().decorationCount; ++i) {
        const PageDecoration& d = game().decorations[i];
        if (d.page != page)
            continue;
        m_sprites.showFrame(d.child, d.frame);
        // The same offset goes on both axes: a slot at (100, 200) with offset 5 puts the child at
        // (105, 205).
        m_sprites.placeChild(d.child, {plan.slotX[d.slot] + d.offset, plan.slotY[d.slot] + d.offset});
        m_sprites.showChild(d.child, true);
    }
    // Frames count from 0 and pages from 1, so page 1 shows frame 0.
    m_sprites.showFrame("CalendarTabs", page - 1);
    m_sprites.showFrame("week_numbers", page - 1);
    m_sprites.showChild("week_numbers", true);

    DaySlot slots[kSlots];
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        slots[slot] = daySlot(slot);
        const DaySlot& d = slots[slot];
        // A star needs a button that was really placed and is fully shown, and a day that earned
        // one (starFrame is -1 otherwise).
        if (d.shop && m_sprites.placeDayButton(slot, d, {plan.slotX[slot], plan.slotY[slot]})
            && d.look == Look::shown && d.starFrame >= 0)
            m_sprites.addStar(slot, starAt(slot), d.starFrame);
    }
    // settle needs all seven slots, so it runs after the loop. Its answer picks one follow-up:
    // with an unlock or a blitz notice the marker is not moved from here.
    const Next next = settle(slots);
    updateButtons(false);
    if (next == Next::unlock)
        m_sprites.schedule(1, "doShopUnlock", true);
    else if (next == Next::blitzNotice)
        showBlitzNotice();
    else
        moveMarker(selectOnPage());
}

// The announcements.

void CalendarScreen::showBlitzNotice()
{
    // Shop 13's notice, with the blitz title: the blitz mode is open.
    if (m_sprites.showNotice(CalendarPlan::kUpgradesShop, true))
        m_sprites.showChild("blackdrop", true);
}

void CalendarScreen::showUnlock()
{
    if (!attached() || pendingUnlock < 1 || pendingUnlock > standing().openFlags)
        return;
    m_sprites.showChild("blackdrop", true);
    // Called before the notice is tried, so the pending opening is taken even when no dialog can
    // show it.
    const int32_t announced = openPending();
    if (!m_sprites.showNotice(announced, false))
        std::fprintf(stderr, "%s: no ShopUnlockDlg; the opening of shop %d goes unannounced\n", game().gameName,
                     pendingUnlock);
}

void CalendarScreen::continueUnlock()
{
    m_sprites.playSound(game().clickSound);
    m_sprites.hideNotice();
    m_sprites.showChild("blackdrop", false);
    const int32_t slot = takeUnlockSlot();
    // With no slot or no button to fade in, the selection is scheduled directly; handleCommand
    // then moves the marker.
    if (slot < 0 || !m_sprites.fadeInDayButton(slot, plan.isReached(standing(), page, slot))) {
        m_sprites.schedule(1, "doSetSelectedDay", false);
        return;
    }
    m_sprites.playSound(game().unlockSound);
}

// The marker.

void CalendarScreen::selectSlot(int32_t slot, bool animate) { moveMarker(select(slot, animate)); }

// A glide hops to the day and then circles it, a circle is drawn where the marker is, and any
// other selection finishes at once.
void CalendarScreen::moveMarker(const Selection& selection)
{
    if (selection.then == Then::nothing)
        return;
    // Placed even when it stays hidden, because finishSelect starts the idle marker from this
    // spot.
    m_sprites.placeChild("marker_hop", markerAt(selection.startSlot));
    if (selection.hopShows)
        m_sprites.showChild("marker_hop", true);
    if (selection.then == Then::glide)
        hopMarker(selectedSlot);
    else if (selection.then == Then::circle)
        m_sprites.schedule(1, "drawCircleAnim", false);
    else
        finishSelect();
}

void CalendarScreen::hopMarker(int32_t toSlot)
{
    // If the move cannot start, the command it would have ended with is scheduled instead;
    // otherwise the chain would stop here with the buttons disabled.
    if (!m_sprites.moveChild("marker_hop", hopTarget(toSlot), 24, "drawCircleAnim"))
        m_sprites.schedule(1, "drawCircleAnim", false);
}

void CalendarScreen::drawCircle()
{
    m_sprites.showChild("marker_hop", false);
    // With nothing to circle the selection finishes now; otherwise the notice
    // "finishSettingSelectedDay" brings completed to finishSelect.
    if (selectedSlot < 0 || !m_sprites.circleDayButton(selectedSlot, loopAt(selectedSlot))) {
        finishSelect();
        return;
    }
    m_sprites.playSound(game().circleSound);
}

void CalendarScreen::finishSelect()
{
    Circle circle;
    if (!attached() || !finish(circle))
        return;
    showNotes(notes(page, selectedSlot));
    m_sprites.placeChild("marker_circle", {plan.circleX[circle.slot], plan.circleY[circle.slot]});
    m_sprites.tintChild("marker_circle", circle.alpha);
    m_sprites.showChild("marker_circle", circle.shows);
    // The idle marker takes over where the hopping one stands and slides
    // onto the day.
    Point from;
    if (m_sprites.childAt("marker_hop", from))
        m_sprites.placeChild("marker_idle", from);
    m_sprites.showFrame("marker_idle", 0);
    m_sprites.showChild("marker_idle", true);
    // No command follows this slide, so the buttons are enabled below without waiting for it.
    m_sprites.moveChild("marker_idle", markerAt(selectedSlot), 12, nullptr);
    m_sprites.showChild("marker_hop", false);
    m_sprites.showChild("marker_loop", false);
    updateButtons(true);
}

void CalendarScreen::showNotes(const Notes& notes)
{
    if (!attached())
        return;
    m_sprites.showFrame("notes_days", notes.dayFrame);
    m_sprites.showChild("notes_days", true);
    // A negative frame leaves notes_shops as it is; setPage has hidden it before its own call.
    if (notes.shopFrame >= 0) {
        m_sprites.showFrame("notes_shops", notes.shopFrame);
        m_sprites.showChild("notes_shops", true);
    }
    // The count is itself the frame, so 12 served shows frame 12; 0 hides both the number and its
    // caption.
    m_sprites.showFrame("notes_itemNumbers", notes.best);
    m_sprites.showChild("notes_itemNumbers", notes.best != 0);
    m_sprites.showChild("ItemsFound", notes.best != 0);
}

// Shows the one button that fits the selected day and hides the other two. Pages being laid out
// pass false, so the choice is visible but cannot be pressed yet. Without a selected slot nothing
// changes, menu_button included.
void CalendarScreen::updateButtons(bool enable)
{
    if (!attached() || selectedSlot < 0)
        return;
    const char* chosen = dayButton();
    for (const char* button : {"play_button", "replaybtn", "upgradebtn"}) {
        const bool isChosen = lang::String(button).equals(chosen);
        m_sprites.showChild(button, isChosen);
        if (isChosen)
            m_sprites.enableChild(button, enable);
    }
    m_sprites.enableChild("menu_button", enable);
}

// Input and commands.

CalendarSheet::Act CalendarScreen::pressed(const lang::String& armed)
{
    // Only day buttons are looked up by slot; other names go to press with -1.
    const int32_t pressedSlot = armed.startsWith("buttonshop") ? m_sprites.dayButtonSlot(armed) : -1;
    const Press p = press(armed, pressedSlot, selectedSlot >= 0 && m_sprites.dayButtonEnabled(selectedSlot));
    if (p.sound >= 0)
        m_sprites.playSound(p.sound);
    // Selecting and turning are carried out here; enter is only returned, for the caller to act
    // on.
    switch (p.act) {
    case Act::select: selectSlot(pressedSlot, false); break;
    case Act::turnLeft:
    case Act::turnRight: setPage(p.act == Act::turnLeft ? page - 1 : page + 1); break;
    case Act::enter:
    case Act::none: break;
    }
    return p.act;
}

// Takes the commands that the steps above schedule, ignoring case; an unknown command does
// nothing.
void CalendarScreen::handleCommand(const lang::String& command)
{
    if (command.equalsIgnoreCase("doShopUnlock"))
        showUnlock();
    else if (command.equalsIgnoreCase("drawCircleAnim"))
        drawCircle();
    else if (command.equalsIgnoreCase("doSetSelectedDay"))
        moveMarker(selectOnPage());
}

void CalendarScreen::completed(const lang::String& text)
{
    // This text arrives only as a completion notice. The others share handleCommand, so
    // "drawCircleAnim" works alike from a finished hop and from the schedule.
    if (text.equalsIgnoreCase("finishSettingSelectedDay"))
        finishSelect();
    else
        handleCommand(text);
}

// Progress.

void CalendarScreen::advanceProgress(int32_t shop, int32_t day)
{
    if (attached())
        advance(shop, day);
}

} // namespace larder_shared
