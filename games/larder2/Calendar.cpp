/*
 * Gives the shared calendar steps their sprites: the base class chooses what a page shows and
 * calls the overrides here to clone, place, fade and move the children. The layout is read when
 * the name table arrives, and a record must come through refresh before showing the dialog opens a
 * page. Longer moves name a command to be reported when they end, which is how one step leads to
 * the next. Presses go to the shared rules, and a press that enters a day has its button's command
 * replaced by the enter command.
 */
#include "games/larder2/Calendar.h"

#include "games/larder2/Larder2Canvas.h"
#include "games/larder2/ProgressRecord.h"
#include "games/larder_shared/Completion.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/DataLoader.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/window/Event.h"

// The header declares this instantiation extern, so the template's members are made here; without
// this line they would be missing at link time.
template class larder_shared::CalendarDialog<larder2::DialogLayer>;

namespace larder2 {

Calendar::CalendarClass calendarClass;

Calendar::Calendar() : CalendarDialog(larder_shared::kLarder2Calendar, true) {}

void Calendar::setNameTable(sprite::DataLoader* loader)
{
    DialogSprite::setNameTable(loader);
    readLayout(loader->numbers.data(), loader->numbers.length());
}

void Calendar::refresh(ProgressRecord* progress)
{
    record = progress;
    if (!record)
        return;
    // The shared steps get pointers into the record for the marker's place, so the record must
    // outlive its use here. A null record returns before this and leaves page and slot as they
    // were.
    attach(larder_shared::calendarStandingOf(*record), &record->markerPage, &record->markerSlot);
    page = record->pageReached;
    selectedSlot = record->slotReached;
}

void Calendar::setVisible(bool flag)
{
    // The page is built from the record's present state before the dialog appears. Without a
    // record the dialog still shows, but no page is opened.
    if (flag && record) {
        refresh(record);
        open();
    }
    DialogSprite::setVisible(flag);
}

// The children.

bool Calendar::childAt(const char* childName, Point& at)
{
    sprite::SpriteBase* child = sprite(childName);
    if (child)
        at = {child->x(), child->y()};
    return child != nullptr;
}

bool Calendar::moveChild(const char* childName, Point to, int32_t frames, const char* then)
{
    sprite::SpriteBase* child = sprite(childName);
    if (!child)
        return false;
    // The completion is set only when a follow-up is named; a null one means nothing waits for
    // this move.
    child->setDestination(to.x, to.y, frames);
    if (then)
        larder_shared::setCompletion(child, this, then);
    return true;
}

// The page's day buttons.

bool Calendar::placeDayButton(int32_t slot, const DaySlot& day, Point at)
{
    sprite::SpriteBase* templ = sprite(lang::String("buttonshop") + day.shop);
    if (!templ)
        return false;
    sprite::SpriteBase* button = templ->clone();
    // Shop 7 on day 2 is a clone of "buttonshop7" named "buttonshop7_2". The first button goes
    // below the marker circle and each later one below the button before it, so the marker stays
    // on top of them all.
    addNamedSpriteBelow(lang::String("buttonshop") + day.shop + "_" + day.day, button,
                        m_lastDayButton ? m_lastDayButton : sprite("marker_circle"));
    m_lastDayButton = button;
    dayButtons[slot] = button;
    button->setPosition(at.x, at.y);
    // A button about to be unlocked is visible but sent to alpha 0, ready for fadeInDayButton to
    // raise it to 128; that call also sets whether it is enabled.
    if (day.look == Look::unlocking) {
        button->setVisible(true);
        button->setAlphaDestination(0, 1, false);
    } else if (day.look != Look::shown) {
        button->setVisible(false);
    } else {
        button->setAlphaBalance(128);
        button->setVisible(true);
        if (sprite::ButtonMixin* b = DialogLayer::button(button))
            b->enable(day.enabled);
    }
    return true;
}

void Calendar::addStar(int32_t slot, Point at, int32_t frame)
{
    sprite::SpriteBase* starTemplate = sprite("stars");
    if (!starTemplate)
        return;
    sprite::SpriteBase* star = starTemplate->clone();
    addNamedSpriteBelow("", star, sprite("CalendarTabs"));
    stars[slot] = star;
    star->setPosition(at.x, at.y);
    if (auto* anim = dynamic_cast<sprite::AnimateSprite*>(star))
        anim->setFrame(frame);
    star->setVisible(true);
}

bool Calendar::dayButtonEnabled(int32_t slot)
{
    sprite::ButtonMixin* b = DialogLayer::button(dayButtons[slot]);
    return b && b->state != sprite::ButtonMixin::disabled;
}

bool Calendar::fadeInDayButton(int32_t slot, bool enabled)
{
    sprite::SpriteBase* button = dayButtons[slot];
    // False means no fade was started, so no "doSetSelectedDay" will follow from here.
    if (!button)
        return false;
    button->setVisible(true);
    button->setAlphaDestination(128, 15, false);
    larder_shared::setCompletion(button, this, "doSetSelectedDay");
    if (sprite::ButtonMixin* b = DialogLayer::button(button))
        b->enable(enabled);
    return true;
}

bool Calendar::circleDayButton(int32_t slot, Point at)
{
    auto* loop = dynamic_cast<sprite::AnimateSprite*>(sprite("marker_loop"));
    if (!loop)
        return false;
    loop->setPosition(at.x, at.y);
    // The loop lies beneath the day's button, so it circles the button without covering it.
    if (dayButtons[slot])
        insertSpriteBelow(loop, dayButtons[slot]);
    loop->setFrame(0);
    loop->setVisible(true);
    loop->playAnimation(0, -1, 0, 1, false, 1);
    larder_shared::setCompletion(loop, this, "finishSettingSelectedDay");
    return true;
}

// The unlock notice.

bool Calendar::showNotice(int32_t shop, bool blitzTitle)
{
    Larder2Canvas* canvas = Larder2Canvas::instance();
    sprite::DialogSprite* dialog = canvas ? canvas->shopUnlockDialog : nullptr;
    if (!dialog)
        return false;
    if (sprite::SpriteBase* title = dialog->sprite("blitzmodetitle"))
        title->setVisible(blitzTitle);
    // Shop 5 takes the text "SUText5" and icon frame 4, as frames count from 0.
    if (auto* text = dynamic_cast<sprite::NewFontSprite*>(dialog->sprite("SUText")))
        text->setText(lang::getResourceString((lang::String("SUText") + shop).c_str()));
    if (auto* icon = dynamic_cast<sprite::AnimateSprite*>(dialog->sprite("ShopIcon")))
        icon->setFrame(shop - 1);
    // On top of the calendar, where its button takes the press.
    canvas->bringToFront("ShopUnlockDlg", dialog, -1);
    dialog->setVisible(true);
    return true;
}

void Calendar::hideNotice()
{
    if (Larder2Canvas* canvas = Larder2Canvas::instance())
        if (canvas->shopUnlockDialog)
            canvas->shopUnlockDialog->setVisible(false);
}

// Input and commands.

// Larder2's notice button passes its command on (Larder's takes it here).
int32_t Calendar::dialogAction(const lang::String& pending)
{
    DialogSprite::dialogAction(pending);
    if (pending.equalsIgnoreCase("SUContinue"))
        continueUnlock();
    return 0;
}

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
    // for its release; the release of a day entered sends "EnterShop".
    const lang::String armed = result == 1 && armedName.isEmpty() ? command : armedName;
    // The shared rules see each press that hits the dialog while a record is set; only a press
    // that enters a day needs renaming.
    if (pressed(armed) == Act::enter) {
        m_renameFrom = armed;
        m_renameTo = enterCommand();
        // A button that fires on its press has already set the command, so it is renamed at once.
        // An armed one keeps the pair of names for mouseReleased.
        if (command.equals(armed))
            command = m_renameTo;
    }
    return result;
}

int32_t Calendar::mouseReleased(window::Event* e)
{
    const int32_t result = DialogSprite::mouseReleased(e);
    // Only a release that really sends the armed button's command is renamed. The names are
    // cleared either way, so a later release cannot send an old day.
    if (result == 1 && !m_renameFrom.isEmpty() && command.equals(m_renameFrom))
        command = m_renameTo;
    m_renameFrom = lang::String();
    m_renameTo = lang::String();
    return result;
}

} // namespace larder2
