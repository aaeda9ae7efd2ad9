#include "games/larder2/Calendar.h"

#include "games/larder2/CompletionNotice.h"
#include "games/larder2/Larder2Canvas.h"
#include "games/larder2/ProgressRecord.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/DataLoader.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/window/Event.h"

#include <algorithm>
#include <cstdio>

namespace larder2 {

Calendar::CalendarClass calendarClass;

namespace {

lang::String dayButtonName(int32_t shop, int32_t day) { return lang::String("buttonshop") + shop + "_" + day; }

} // namespace

Calendar::Calendar() : DialogSprite(true), CalendarSheet(larder_shared::kLarder2Calendar) {}

Calendar::~Calendar() { clearPage(); }

bool Calendar::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Calendar") || DialogSprite::isInstanceOf(className);
}

void Calendar::setNameTable(sprite::DataLoader* loader)
{
    DialogSprite::setNameTable(loader);
    plan.read(loader->numbers.data(), loader->numbers.length(), game().gameName);
    if (sprite::SpriteBase* marker = sprite("marker_idle"))
        placeMarker(marker->x(), marker->y());
    for (int32_t s = 1; s <= kShopKinds; ++s)
        showChild((lang::String("buttonshop") + s).c_str(), false);
    showChild("stars", false);
}

// Small helpers over the children, each skipping a child the data lacks.

void Calendar::enableChild(const char* childName, bool on)
{
    sprite::SpriteBase* child = sprite(childName);
    if (sprite::ButtonMixin* b = child ? sprite::ButtonMixin::of(child) : nullptr)
        b->enable(on);
}

void Calendar::showChild(const char* childName, bool shown)
{
    if (sprite::SpriteBase* child = sprite(childName))
        child->setVisible(shown);
}

void Calendar::placeChild(const char* childName, Point at)
{
    if (sprite::SpriteBase* child = sprite(childName))
        child->setPosition(at.x, at.y);
}

void Calendar::showFrame(const char* childName, int32_t frame)
{
    if (auto* anim = dynamic_cast<sprite::AnimateSprite*>(sprite(childName)))
        anim->setFrame(frame);
}

void Calendar::schedule(int32_t count, const char* command, uint32_t flags)
{
    if (Larder2Canvas* canvas = Larder2Canvas::instance())
        canvas->scheduleAction(count, command, flags, this, this);
}

void Calendar::playSound(int32_t index)
{
    if (Larder2Canvas* canvas = Larder2Canvas::instance())
        canvas->playSound(index);
}

// Showing a page.

void Calendar::refresh(ProgressRecord* progress)
{
    record = progress;
    if (!record)
        return;
    attach(larder_shared::calendarStandingOf(*record), &record->markerPage, &record->markerSlot);
    page = record->pageReached;
    selectedSlot = record->slotReached;
}

void Calendar::setVisible(bool flag)
{
    if (flag && record) {
        showChild("blackdrop", false);
        refresh(record);
        setPage(record->pageReached);
    }
    DialogSprite::setVisible(flag);
}

void Calendar::clearPage()
{
    for (sprite::SpriteBase** list : {dayButtons, stars})
        for (int32_t i = 0; i < kSlots; ++i)
            if (list[i]) {
                removeSprite(list[i]);
                lang::release(list[i]);
            }
}

Calendar::DaySlot Calendar::placeDayButton(int32_t slot, sprite::SpriteBase*& below)
{
    const DaySlot d = daySlot(slot);
    sprite::SpriteBase* templ = d.shop ? sprite(lang::String("buttonshop") + d.shop) : nullptr;
    if (!templ)
        return d;
    sprite::SpriteBase* button = templ->clone();
    addNamedSpriteBelow(dayButtonName(d.shop, d.day), button, below);
    below = button;
    dayButtons[slot] = button;
    button->setPosition(plan.slotX[slot], plan.slotY[slot]);
    if (d.look == Look::unlocking) {
        button->setVisible(true);
        button->setAlphaDestination(0, 1, false);
        return d;
    }
    if (d.look != Look::shown) {
        button->setVisible(false);
        return d;
    }
    button->setAlphaBalance(128);
    button->setVisible(true);
    if (sprite::ButtonMixin* mixin = sprite::ButtonMixin::of(button))
        mixin->enable(d.enabled);
    sprite::SpriteBase* starTemplate = sprite("stars");
    if (d.starFrame < 0 || !starTemplate)
        return d;
    sprite::SpriteBase* star = starTemplate->clone();
    addNamedSpriteBelow("", star, sprite("CalendarTabs"));
    stars[slot] = star;
    const Point at = starAt(slot);
    star->setPosition(at.x, at.y);
    if (auto* anim = dynamic_cast<sprite::AnimateSprite*>(star))
        anim->setFrame(d.starFrame);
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
    for (const char* hidden :
         {"doodle_strip", "marker_idle", "marker_circle", "marker_loop", "marker_hop", "play_button", "replaybtn",
          "upgradebtn", "week_numbers", "notes_itemNumbers", "notes_days", "notes_shops", "ItemsFound"})
        showChild(hidden, false);
    for (const char* button : {"play_button", "replaybtn", "upgradebtn"})
        enableChild(button, false);
    showNotes(markerNotes());
    for (int32_t s = 1; s <= kShopKinds; ++s)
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
    sprite::SpriteBase* below = sprite("marker_circle");
    for (int32_t slot = 0; slot < kSlots; ++slot)
        slots[slot] = placeDayButton(slot, below);
    const Next next = settle(slots);
    updateButtons(false);
    if (next == Next::unlock)
        schedule(1, "doShopUnlock", Larder2Canvas::inSeconds);
    else
        moveMarker(selectOnPage());
}

// The unlock announcement.

void Calendar::showUnlock()
{
    if (!record || pendingUnlock < 1)
        return;
    showChild("blackdrop", true);
    const int32_t announced = openPending();
    Larder2Canvas* canvas = Larder2Canvas::instance();
    sprite::DialogSprite* dialog = canvas ? canvas->shopUnlockDialog : nullptr;
    if (!dialog) {
        std::fprintf(stderr, "Larder2: no ShopUnlockDlg; the opening of shop %d goes unannounced\n", pendingUnlock);
        return;
    }
    if (sprite::SpriteBase* title = dialog->sprite("blitzmodetitle"))
        title->setVisible(false);
    if (auto* text = dynamic_cast<sprite::NewFontSprite*>(dialog->sprite("SUText")))
        text->setText(lang::getResourceString((lang::String("SUText") + announced).c_str()));
    if (auto* icon = dynamic_cast<sprite::AnimateSprite*>(dialog->sprite("ShopIcon")))
        icon->setFrame(announced - 1);
    // On top of the calendar, where its button takes the press.
    canvas->bringToFront("ShopUnlockDlg", dialog, -1);
    dialog->setVisible(true);
}

int32_t Calendar::dialogAction(const lang::String& pending)
{
    DialogSprite::dialogAction(pending);
    if (!pending.equalsIgnoreCase("SUContinue"))
        return 0;
    playSound(game().clickSound);
    if (Larder2Canvas* canvas = Larder2Canvas::instance())
        if (canvas->shopUnlockDialog)
            canvas->shopUnlockDialog->setVisible(false);
    showChild("blackdrop", false);
    const int32_t slot = takeUnlockSlot();
    sprite::SpriteBase* button = slot >= 0 ? dayButtons[slot] : nullptr;
    if (!button) {
        schedule(1, "doSetSelectedDay", 0);
        return 0;
    }
    button->setVisible(true);
    button->setAlphaDestination(128, 15, false);
    notifyOnCompletion(button, this, "doSetSelectedDay");
    playSound(game().unlockSound);
    if (sprite::ButtonMixin* b = sprite::ButtonMixin::of(button))
        b->enable(plan.isReached(standing(), page, slot));
    return 0;
}

// The marker.

void Calendar::selectSlot(int32_t slot, bool animate) { moveMarker(select(slot, animate)); }

void Calendar::moveMarker(const Selection& selection)
{
    if (selection.then == Then::nothing)
        return;
    if (sprite::SpriteBase* hop = sprite("marker_hop")) {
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
    sprite::SpriteBase* hop = sprite("marker_hop");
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
    auto* loop = dynamic_cast<sprite::AnimateSprite*>(sprite("marker_loop"));
    if (!loop || selectedSlot < 0) {
        finishSelect();
        return;
    }
    const Point at = loopAt(selectedSlot);
    loop->setPosition(at.x, at.y);
    playSound(game().circleSound);
    if (dayButtons[selectedSlot])
        insertSpriteBelow(loop, dayButtons[selectedSlot]);
    loop->setFrame(0);
    loop->setVisible(true);
    loop->playAnimation(0, -1, 0, 1, false, 1);
    notifyOnCompletion(loop, this, "finishSettingSelectedDay");
}

void Calendar::finishSelect()
{
    Circle circle;
    if (!record || !finish(circle))
        return;
    showNotes(notes(page, selectedSlot));
    if (sprite::SpriteBase* ring = sprite("marker_circle")) {
        ring->setPosition(plan.circleX[circle.slot], plan.circleY[circle.slot]);
        ring->setColorBalance(circle.alpha, 128, 128, 128);
        ring->setVisible(circle.shows);
    }
    auto* idle = dynamic_cast<sprite::AnimateSprite*>(sprite("marker_idle"));
    sprite::SpriteBase* hop = sprite("marker_hop");
    if (idle) {
        if (hop)
            idle->setPosition(hop->x(), hop->y());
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

int32_t Calendar::mousePressed(window::Event* e)
{
    m_renameFrom = lang::String();
    m_renameTo = lang::String();
    if (!hittest(e->x, e->y))
        return 3;
    const int32_t result = DialogSprite::mousePressed(e);
    if (!record)
        return result;
    // A button fires on its press (the command is set now) or arms itself
    // for its release.
    const lang::String armed = result == 1 && armedName.isEmpty() ? command : armedName;
    int32_t pressedSlot = -1;
    if (armed.startsWith("buttonshop"))
        for (int32_t slot = 0; slot < kSlots && pressedSlot < 0; ++slot)
            if (dayButtons[slot] && dayButtons[slot] == sprite(armed))
                pressedSlot = slot;
    sprite::SpriteBase* selected = selectedSlot >= 0 ? dayButtons[selectedSlot] : nullptr;
    sprite::ButtonMixin* b = selected ? sprite::ButtonMixin::of(selected) : nullptr;
    const Press p = press(armed, pressedSlot, b && b->state != sprite::ButtonMixin::disabled);
    if (p.sound >= 0)
        playSound(p.sound);
    switch (p.act) {
    case Act::enter:
        m_renameFrom = armed;
        m_renameTo = enterCommand();
        if (command.equals(armed))
            command = m_renameTo;
        break;
    case Act::select: selectSlot(pressedSlot, false); break;
    case Act::turnLeft:
    case Act::turnRight: setPage(p.act == Act::turnLeft ? page - 1 : page + 1); break;
    case Act::none: break;
    }
    return result;
}

int32_t Calendar::mouseReleased(window::Event* e)
{
    const int32_t result = DialogSprite::mouseReleased(e);
    if (result == 1 && !m_renameFrom.isEmpty() && command.equals(m_renameFrom))
        command = m_renameTo;
    m_renameFrom = lang::String();
    m_renameTo = lang::String();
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

bool Calendar::receive(window::Event* event)
{
    auto* text = event && event->source && event->source->isInstanceOf("String")
        ? static_cast<lang::String*>(event->source)
        : nullptr;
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

} // namespace larder2
