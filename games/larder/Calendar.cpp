/*
 * Gives the shared calendar dialog this game's sprites to work with. The base class decides the
 * steps, and the overrides here clone day buttons and stars from template sprites, move and fade
 * children, and show the unlock notice. Animations report their end by a named action through
 * notifyOnCompletion, which leads to the next step. The layout has to be read in setNameTable and
 * the record attached in setRecord before setVisible opens the page.
 */
#include "games/larder/Calendar.h"

#include "games/larder/Completion.h"
#include "games/larder/LarderCanvas.h"
#include "games/larder/ProgressRecord.h"
#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/Image.h"
#include "games/larder/engine/NewFontSprite.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/ManifestLoader.h"

// The header's extern declaration keeps other sources from instantiating the template, so they
// link against this one.
template class larder_shared::CalendarDialog<larder::DialogLayer>;

namespace larder {

Calendar::CalendarClass calendarClass;

Calendar::Calendar() : CalendarDialog(larder_shared::kLarderCalendar) { modal = true; }

void Calendar::setNameTable(lang::Object* table)
{
    DialogSprite::setNameTable(table);
    // The cast below is unchecked and relies on this test of the class name. Any other table
    // leaves the layout unread.
    if (table && table->isInstanceOf("DataLoader")) {
        const lang::IntArray& numbers = static_cast<sprite::ManifestLoader*>(table)->numbers;
        readLayout(numbers.data(), numbers.length());
    }
}

void Calendar::setRecord(ProgressRecord* progress)
{
    // The record is kept as a plain pointer, so it must outlive its use here. Null is allowed, and
    // the methods that need a record test for it.
    record = progress;
    if (record)
        attach(larder_shared::calendarStandingOf(*record), nullptr, nullptr);
}

void Calendar::setVisible(bool flag)
{
    // Opens the page before the base class shows the dialog, so the children are set up by the
    // time they appear.
    if (flag && record)
        open();
    DialogSprite::setVisible(flag);
}

const char* Calendar::reachedDayButton() const
{
    return record ? plan.dayButton(standing(), record->pageReached, record->slotReached) : "play_button";
}

// The children.

bool Calendar::childAt(const char* childName, Point& at)
{
    Sprite* child = sprite(childName);
    if (child)
        at = {child->getX(), child->getY()};
    return child != nullptr;
}

// False means that no move started and that the action named in then will not arrive. A null then
// moves the child without any notice at the end.
bool Calendar::moveChild(const char* childName, Point to, int32_t frames, const char* then)
{
    // Only animated sprites move in this sprite layer.
    auto* anim = dynamic_cast<AnimateSprite*>(sprite(childName));
    if (!anim)
        return false;
    anim->setDestination(to.x, to.y, frames);
    if (then)
        notifyOnCompletion(anim, this, then);
    return true;
}

// The page's day buttons.

bool Calendar::placeDayButton(int32_t slot, const DaySlot& day, Point at)
{
    // Shop 3 on its day 2 is cloned from "buttonshop3" and named "buttonshop3_2".
    Sprite* templ = sprite(lang::String("buttonshop") + day.shop);
    if (!templ)
        return false;
    Sprite* button = templ->clone();
    const lang::String name = lang::String("buttonshop") + day.shop + "_" + day.day;
    addNamedSprite(&name, button);
    // Larder stacks each day button above the one before (Larder2 below).
    insertSprite(button, m_lastDayButton ? m_lastDayButton : sprite("marker_circle"));
    // Remembered so that the next button is placed relative to this one; the first uses the
    // marker's circle instead.
    m_lastDayButton = button;
    dayButtons[slot] = button;
    button->setPosition(at.x, at.y);
    auto* anim = dynamic_cast<AnimateSprite*>(button);
    // Pictures count from 0, so the first visit uses "+CalImportU0". The release() gives up this
    // function's own reference once the button has the picture.
    if (day.shop == larder_shared::CalendarPlan::kUpgradesShop && anim) {
        // Each visit of the upgrades screen has a picture of its own.
        auto* picture = new Image(lang::String("+CalImportU") + (day.day - 1));
        anim->setImageGrid(picture, 1, 3);
        picture->release();
    }
    // A button about to be unlocked is visible but taken to alpha 0, ready for fadeInDayButton to
    // bring it up. Only a button in the shown look gets its enabled state here.
    if (day.look == Look::unlocking) {
        button->setVisible(true);
        if (anim)
            anim->setAlphaDestination(0, 1, 0);
    } else if (day.look != Look::shown) {
        button->setVisible(false);
    } else {
        button->setVisible(true);
        if (ButtonSprite* b = DialogLayer::button(button))
            b->enable(day.enabled);
    }
    return true;
}

void Calendar::addStar(int32_t slot, Point at, int32_t frame)
{
    Sprite* starTemplate = sprite("stars");
    if (!starTemplate)
        return;
    Sprite* star = starTemplate->clone();
    // Stars get no name, so the stars array is the way back to them.
    addNamedSprite(nullptr, star);
    insertSprite(star, sprite("CalendarTabs"));
    stars[slot] = star;
    star->setPosition(at.x, at.y);
    if (auto* anim = dynamic_cast<AnimateSprite*>(star))
        anim->setFrame(frame);
    star->setVisible(true);
}

bool Calendar::dayButtonEnabled(int32_t slot)
{
    ButtonSprite* b = DialogLayer::button(dayButtons[slot]);
    return b && b->getState() != ButtonSprite::disabled;
}

bool Calendar::fadeInDayButton(int32_t slot, bool enabled)
{
    Sprite* button = dayButtons[slot];
    if (!button)
        return false;
    button->setVisible(true);
    if (auto* anim = dynamic_cast<AnimateSprite*>(button)) {
        anim->setAlphaDestination(128, 15, 0);
        // The day is selected only once the fade has ended, when this action comes back.
        notifyOnCompletion(anim, this, "doSetSelectedDay");
    }
    ButtonSprite* b = DialogLayer::button(button);
    // A button held down keeps its state when the calendar enables it.
    if (b && !b->isDown())
        b->enable(enabled);
    return true;
}

bool Calendar::circleDayButton(int32_t slot, Point at)
{
    auto* loop = dynamic_cast<AnimateSprite*>(sprite("marker_loop"));
    if (!loop)
        return false;
    loop->setPosition(at.x, at.y);
    // Places the circle relative to the day's button. If the slot has none, the circle keeps its
    // place in the order.
    if (dayButtons[slot])
        insertSpriteBefore(loop, dayButtons[slot]);
    // The same sprite circles each day, so it has to be wound back before it plays again.
    loop->setFrame(0);
    loop->setVisible(true);
    loop->setPlaying(1, false);
    notifyOnCompletion(loop, this, "finishSettingSelectedDay");
    return true;
}

// The unlock notice.

bool Calendar::showNotice(int32_t shop, bool blitzTitle)
{
    LarderCanvas* canvas = LarderCanvas::instance();
    DialogSprite* dialog = canvas ? canvas->shopUnlockDialog : nullptr;
    if (!dialog)
        return false;
    if (auto* text = dynamic_cast<NewFontSprite*>(dialog->sprite("SUText")))
        text->setText(lang::getResourceString((lang::String("SUText") + shop).c_str()));
    // Set either way, because the dialog is reused and may still show the title from an earlier
    // notice.
    if (Sprite* title = dialog->sprite("blitzmodetitle"))
        title->setVisible(blitzTitle);
    // Shops count from 1 and frames from 0, so shop 1 has frame 0.
    if (auto* icon = dynamic_cast<AnimateSprite*>(dialog->sprite("ShopIcon")))
        icon->setFrame(shop - 1);
    // On top of the calendar's children, where its button takes the press.
    addSprite(dialog);
    dialog->setVisible(true);
    return true;
}

void Calendar::hideNotice()
{
    // Larder's notice is the calendar's child while it shows.
    LarderCanvas* canvas = LarderCanvas::instance();
    if (canvas && canvas->shopUnlockDialog) {
        canvas->shopUnlockDialog->setVisible(false);
        // Undoes the addSprite of showNotice. The canvas keeps its pointer, so the dialog can be
        // shown again.
        removeSprite(canvas->shopUnlockDialog);
    }
}

// Input and commands.

// Larder's notice button takes its command here (Larder2's passes it on).
int32_t Calendar::dialogAction(const lang::String& pending)
{
    // The base class sees every command, but its answer is dropped: only "SUContinue" counts as
    // handled here.
    DialogSprite::dialogAction(pending);
    if (!pending.equalsIgnoreCase("SUContinue"))
        return 0;
    continueUnlock();
    return 1;
}

int32_t Calendar::mousePressed(Event* e)
{
    const int32_t result = DialogSprite::mousePressed(e);
    // commandString is looked at only when the base class reports a command. If pressed() answers
    // anything but enter, the calendar stays open and the result is passed on as it came.
    if (result != command || !record)
        return result;
    // Larder's buttons fire on the press: the command is the day's now, and
    // the calendar leaves the screen before the canvas starts the day.
    if (pressed(commandString) == Act::enter) {
        commandString = enterCommand();
        setVisible(false);
    }
    return result;
}

} // namespace larder
