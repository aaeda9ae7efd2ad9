#include "games/larder/Calendar.h"

#include "games/larder/Completion.h"
#include "games/larder/LarderCanvas.h"
#include "games/larder/ProgressRecord.h"
#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/Image.h"
#include "games/larder/engine/NewFontSprite.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/ManifestLoader.h"

#include <algorithm>
#include <cstdio>

namespace larder {

Calendar::CalendarClass calendarClass;

namespace {

using larder_shared::CalendarPlan;
using Flags = sprite::ActionSchedule::Flags;

lang::String dayButtonName(int32_t shop, int32_t day) { return lang::String("buttonshop") + shop + "_" + day; }

ButtonSprite* asButton(Sprite* sprite) { return dynamic_cast<ButtonSprite*>(sprite); }

} // namespace

Calendar::Calendar() : CalendarSheet(larder_shared::kLarderCalendar) { modal = true; }

Calendar::~Calendar() { clearPage(); }

bool Calendar::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Calendar") || DialogSprite::isInstanceOf(className);
}

void Calendar::setNameTable(lang::Object* table)
{
    if (table && table->isInstanceOf("DataLoader")) {
        const lang::IntArray& numbers = static_cast<sprite::ManifestLoader*>(table)->numbers;
        plan.read(numbers.data(), numbers.length(), game().gameName);
    }
    DialogSprite::setNameTable(table);
    if (Sprite* marker = sprite("marker_idle"))
        placeMarker(marker->getX(), marker->getY());
    for (int32_t s = 1; s <= kShopKinds; ++s)
        showChild((lang::String("buttonshop") + s).c_str(), false);
    showChild("stars", false);
}

// Small helpers over the children, each skipping a child the data lacks.

void Calendar::enableChild(const char* childName, bool on)
{
    if (ButtonSprite* button = asButton(sprite(childName)))
        button->enable(on);
}

void Calendar::showChild(const char* childName, bool shown)
{
    if (Sprite* child = sprite(childName))
        child->setVisible(shown);
}

void Calendar::placeChild(const char* childName, Point at)
{
    if (Sprite* child = sprite(childName))
        child->setPosition(at.x, at.y);
}

void Calendar::showFrame(const char* childName, int32_t frame)
{
    if (auto* anim = dynamic_cast<AnimateSprite*>(sprite(childName)))
        anim->setFrame(frame);
}

void Calendar::schedule(int32_t count, const char* command, uint32_t flags)
{
    if (LarderCanvas* canvas = LarderCanvas::instance())
        canvas->scheduleAction(count, command, flags, this, this);
}

void Calendar::playSound(int32_t index)
{
    if (LarderCanvas* canvas = LarderCanvas::instance())
        canvas->playSound(index);
}

// Showing a page.

void Calendar::setRecord(ProgressRecord* progress)
{
    record = progress;
    if (record)
        attach(larder_shared::calendarStandingOf(*record), nullptr, nullptr);
}

void Calendar::setVisible(bool flag)
{
    if (flag && record) {
        showChild("blackdrop", false);
        selectedSlot = record->slotReached;
        setPage(record->pageReached);
    }
    DialogSprite::setVisible(flag);
}

void Calendar::clearPage()
{
    for (Sprite** list : {dayButtons, stars})
        for (int32_t i = 0; i < kSlots; ++i)
            if (list[i]) {
                removeSprite(list[i]);
                lang::release(list[i]);
            }
}

Calendar::DaySlot Calendar::placeDayButton(int32_t slot, Sprite*& below)
{
    const DaySlot d = daySlot(slot);
    Sprite* templ = d.shop ? sprite(lang::String("buttonshop") + d.shop) : nullptr;
    if (!templ)
        return d;
    Sprite* button = templ->clone();
    const lang::String name = dayButtonName(d.shop, d.day);
    addNamedSprite(&name, button);
    insertSprite(button, below);
    below = button;
    dayButtons[slot] = button;
    button->setPosition(plan.slotX[slot], plan.slotY[slot]);
    auto* anim = dynamic_cast<AnimateSprite*>(button);
    if (d.shop == CalendarPlan::kUpgradesShop && anim) {
        // Each visit of the upgrades screen has a picture of its own.
        auto* picture = new Image(lang::String("+CalImportU") + (d.day - 1));
        anim->setImageGrid(picture, 1, 3);
        picture->release();
    }
    if (d.look == Look::unlocking) {
        button->setVisible(true);
        if (anim)
            anim->setAlphaDestination(0, 1, 0);
        return d;
    }
    if (d.look != Look::shown) {
        button->setVisible(false);
        return d;
    }
    button->setVisible(true);
    if (ButtonSprite* b = asButton(button))
        b->enable(d.enabled);
    Sprite* starTemplate = sprite("stars");
    if (d.starFrame < 0 || !starTemplate)
        return d;
    Sprite* star = starTemplate->clone();
    addNamedSprite(nullptr, star);
    insertSprite(star, sprite("CalendarTabs"));
    stars[slot] = star;
    const Point at = starAt(slot);
    star->setPosition(at.x, at.y);
    if (auto* starAnim = dynamic_cast<AnimateSprite*>(star))
        starAnim->setFrame(d.starFrame);
    star->setVisible(true);
    return d;
}

void Calendar::setPage(int32_t newPage)
{
    if (!record)
        return;
    const Arrows arrows = turnTo(newPage);
    enableChild("arrow_left", arrows.left);
    enableChild("arrow_right", arrows.right);
    clearPage();
    for (const char* hidden : {"doodle_strip", "doodle_strip2", "dayOffNote", "cross_out", "marker_idle",
                               "marker_circle", "marker_loop", "marker_hop", "play_button", "replaybtn", "upgradebtn",
                               "week_numbers", "notes_itemNumbers", "notes_days", "notes_shops", "ItemsFound"})
        showChild(hidden, false);
    for (const char* button : {"play_button", "replaybtn", "upgradebtn"})
        enableChild(button, false);
    showNotes(markerNotes());
    for (int32_t s = 1; s <= ProgressRecord::kShops; ++s)
        showChild((lang::String("buttonshop") + s).c_str(), false);
    for (int32_t i = 0; i < game().decorationCount; ++i) {
        const larder_shared::PageDecoration& d = game().decorations[i];
        if (d.page != page)
            continue;
        showFrame(d.child, d.frame);
        placeChild(d.child, {plan.slotX[d.slot] + d.offset, plan.slotY[d.slot] + d.offset});
        showChild(d.child, true);
    }
    showFrame("CalendarTabs", page - 1);
    showFrame("week_numbers", page - 1);
    showChild("week_numbers", true);

    DaySlot slots[kSlots];
    Sprite* below = sprite("marker_circle");
    for (int32_t slot = 0; slot < kSlots; ++slot)
        slots[slot] = placeDayButton(slot, below);
    const Next next = settle(slots);
    updateButtons(false);
    if (next == Next::unlock)
        schedule(1, "doShopUnlock", Flags::inSeconds);
    else if (next == Next::blitzNotice)
        showBlitzNotice();
    else
        moveMarker(selectOnPage());
}

// The announcements.

void Calendar::showBlitzNotice()
{
    LarderCanvas* canvas = LarderCanvas::instance();
    DialogSprite* dialog = canvas ? canvas->shopUnlockDialog : nullptr;
    if (!dialog)
        return;
    showChild("blackdrop", true);
    if (auto* text = dynamic_cast<NewFontSprite*>(dialog->sprite("SUText")))
        text->setText(lang::getResourceString("SUText13"));
    if (Sprite* title = dialog->sprite("blitzmodetitle"))
        title->setVisible(true);
    if (auto* icon = dynamic_cast<AnimateSprite*>(dialog->sprite("ShopIcon")))
        icon->setFrame(12);
    addSprite(dialog);
    dialog->setVisible(true);
}

void Calendar::showUnlock()
{
    if (!record || pendingUnlock < 1 || pendingUnlock > ProgressRecord::kShops)
        return;
    showChild("blackdrop", true);
    const int32_t announced = openPending();
    LarderCanvas* canvas = LarderCanvas::instance();
    DialogSprite* dialog = canvas ? canvas->shopUnlockDialog : nullptr;
    if (!dialog) {
        std::fprintf(stderr, "Larder: no ShopUnlockDlg; the opening of shop %d goes unannounced\n", pendingUnlock);
        return;
    }
    if (Sprite* title = dialog->sprite("blitzmodetitle"))
        title->setVisible(false);
    if (auto* text = dynamic_cast<NewFontSprite*>(dialog->sprite("SUText")))
        text->setText(lang::getResourceString((lang::String("SUText") + announced).c_str()));
    if (auto* icon = dynamic_cast<AnimateSprite*>(dialog->sprite("ShopIcon")))
        icon->setFrame(announced - 1);
    // On top of the calendar's children, where its button takes the press.
    addSprite(dialog);
    dialog->setVisible(true);
}

int32_t Calendar::dialogAction(const lang::String& pending)
{
    DialogSprite::dialogAction(pending);
    if (!pending.equalsIgnoreCase("SUContinue"))
        return 0;
    playSound(game().clickSound);
    if (LarderCanvas* canvas = LarderCanvas::instance())
        if (canvas->shopUnlockDialog) {
            canvas->shopUnlockDialog->setVisible(false);
            removeSprite(canvas->shopUnlockDialog);
        }
    showChild("blackdrop", false);
    const int32_t slot = takeUnlockSlot();
    Sprite* button = slot >= 0 ? dayButtons[slot] : nullptr;
    if (!button) {
        schedule(1, "doSetSelectedDay", 0);
        return 1;
    }
    button->setVisible(true);
    if (auto* anim = dynamic_cast<AnimateSprite*>(button)) {
        anim->setAlphaDestination(128, 15, 0);
        notifyOnCompletion(anim, this, "doSetSelectedDay");
    }
    playSound(game().unlockSound);
    ButtonSprite* b = asButton(button);
    // A button held down keeps its state when the calendar enables it.
    if (b && !b->isDown())
        b->enable(plan.isReached(standing(), page, slot));
    return 1;
}

// The marker.

void Calendar::selectSlot(int32_t slot, bool animate) { moveMarker(select(slot, animate)); }

void Calendar::moveMarker(const Selection& selection)
{
    if (selection.then == Then::nothing)
        return;
    if (Sprite* hop = sprite("marker_hop")) {
        const Point at = markerAt(selection.startSlot);
        hop->setPosition(at.x, at.y);
        if (selection.hopShows)
            hop->setVisible(true);
    }
    if (selection.then == Then::glide)
        hopMarker(selectedSlot);
    else if (selection.then == Then::circle)
        schedule(1, "drawCircleAnim", 0);
    else
        finishSelect();
}

void Calendar::hopMarker(int32_t toSlot)
{
    auto* hop = dynamic_cast<AnimateSprite*>(sprite("marker_hop"));
    if (!hop) {
        schedule(1, "drawCircleAnim", 0);
        return;
    }
    const Point to = hopTarget(toSlot);
    hop->setDestination(to.x, to.y, 24);
    notifyOnCompletion(hop, this, "drawCircleAnim");
}

void Calendar::drawCircle()
{
    showChild("marker_hop", false);
    auto* loop = dynamic_cast<AnimateSprite*>(sprite("marker_loop"));
    if (!loop || selectedSlot < 0) {
        finishSelect();
        return;
    }
    const Point at = loopAt(selectedSlot);
    loop->setPosition(at.x, at.y);
    playSound(game().circleSound);
    if (dayButtons[selectedSlot])
        insertSpriteBefore(loop, dayButtons[selectedSlot]);
    loop->setFrame(0);
    loop->setVisible(true);
    loop->setPlaying(1, false);
    notifyOnCompletion(loop, this, "finishSettingSelectedDay");
}

void Calendar::finishSelect()
{
    Circle circle;
    if (!record || !finish(circle))
        return;
    showNotes(notes(page, selectedSlot));
    if (Sprite* ring = sprite("marker_circle")) {
        ring->setPosition(plan.circleX[circle.slot], plan.circleY[circle.slot]);
        ring->setColorBalance(circle.alpha, 128, 128, 128);
        ring->setVisible(circle.shows);
    }
    auto* idle = dynamic_cast<AnimateSprite*>(sprite("marker_idle"));
    Sprite* hop = sprite("marker_hop");
    if (idle) {
        if (hop)
            idle->setPosition(hop->getX(), hop->getY());
        idle->setFrame(0);
        idle->setVisible(true);
        const Point to = markerAt(selectedSlot);
        idle->setDestination(to.x, to.y, 12);
    }
    showChild("marker_hop", false);
    showChild("marker_loop", false);
    updateButtons(true);
}

void Calendar::showNotes(const Notes& notes)
{
    if (!record)
        return;
    showFrame("notes_days", notes.dayFrame);
    showChild("notes_days", true);
    if (notes.shopFrame >= 0) {
        showFrame("notes_shops", notes.shopFrame);
        showChild("notes_shops", true);
    }
    showFrame("notes_itemNumbers", notes.best);
    showChild("notes_itemNumbers", notes.best != 0);
    showChild("ItemsFound", notes.best != 0);
}

const char* Calendar::reachedDayButton() const
{
    return record ? plan.dayButton(standing(), record->pageReached, record->slotReached) : "play_button";
}

void Calendar::updateButtons(bool enable)
{
    if (!record || selectedSlot < 0)
        return;
    const char* chosen = dayButton();
    for (const char* button : {"play_button", "replaybtn", "upgradebtn"}) {
        const bool isChosen = lang::String(button).equals(chosen);
        showChild(button, isChosen);
        if (isChosen)
            enableChild(button, enable);
    }
    enableChild("menu_button", enable);
}

// Input and commands.

int32_t Calendar::mousePressed(Event* e)
{
    const int32_t result = DialogSprite::mousePressed(e);
    if (result != command || !record)
        return result;
    const lang::String pressed = commandString;
    int32_t pressedSlot = -1;
    if (pressed.startsWith("buttonshop"))
        for (int32_t slot = 0; slot < kSlots && pressedSlot < 0; ++slot)
            if (dayButtons[slot] && dayButtons[slot] == sprite(pressed))
                pressedSlot = slot;
    ButtonSprite* selected = selectedSlot >= 0 ? asButton(dayButtons[selectedSlot]) : nullptr;
    const Press p = press(pressed, pressedSlot, selected && selected->getState() != ButtonSprite::disabled);
    if (p.sound >= 0)
        playSound(p.sound);
    switch (p.act) {
    case Act::enter:
        commandString = enterCommand();
        // The calendar leaves the screen before the canvas starts the day.
        setVisible(false);
        break;
    case Act::select: selectSlot(pressedSlot, false); break;
    case Act::turnLeft:
    case Act::turnRight: setPage(p.act == Act::turnLeft ? page - 1 : page + 1); break;
    case Act::none: break;
    }
    return result;
}

void Calendar::handleAction(lang::Object*, const lang::String& command)
{
    if (command.equalsIgnoreCase("doShopUnlock"))
        showUnlock();
    else if (command.equalsIgnoreCase("drawCircleAnim"))
        drawCircle();
    else if (command.equalsIgnoreCase("doSetSelectedDay"))
        moveMarker(selectOnPage());
}

bool Calendar::receive(Event* event)
{
    const lang::String* text = completionText(event);
    if (!text)
        return false;
    if (text->equalsIgnoreCase("finishSettingSelectedDay"))
        finishSelect();
    else
        handleAction(event->target, *text);
    return true;
}

// Progress.

void Calendar::advanceProgress(int32_t shop, int32_t day)
{
    if (record)
        advance(shop, day);
}

} // namespace larder
