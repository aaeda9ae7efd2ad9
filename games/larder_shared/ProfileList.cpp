/*
 * Shows the stored profiles as a scrolling list of row buttons with texts laid over them. The rows
 * object holds the names, the selection and the scroll position; mousePressed passes it the
 * command a click produced and carries out the effect it returns, and update lets it scroll on
 * while a button is held. After a change, refresh reloads the names from the store and sets the
 * rows, buttons and texts from them. The result of a click leaves through the dialog's command,
 * which the next release clears.
 */
#include "games/larder_shared/ProfileList.h"
#include "oldengine/util/RectangleNM.h"

#include "games/larder_shared/rules/ProfileStore.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/DataLoader.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/User.h"

namespace larder_shared {

ProfileList::~ProfileList()
{
    // These are the clones made in setNameTable; an entry stays null for a row that got no text.
    for (sprite::NewFontSprite*& text : rowTexts)
        lang::release(text);
    lang::release(store);
}

bool ProfileList::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ProfileList") || DialogSprite::isInstanceOf(className);
}

void ProfileList::setStore(sprite::User* newStore)
{
    if (newStore)
        newStore->addRef();
    lang::release(store);
    store = newStore;
}

// Rows count from 0 but the sprites' names from 1, so row 0 is "bprofilename1".
sprite::SpriteBase* ProfileList::rowButton(int32_t row) { return sprite(lang::String("bprofilename") + (row + 1)); }

void ProfileList::setButtonState(sprite::SpriteBase* button, int32_t state)
{
    if (sprite::ButtonMixin* b = button ? sprite::ButtonMixin::of(button) : nullptr)
        b->setState(state);
}

void ProfileList::enableButton(const char* childName, bool on)
{
    sprite::SpriteBase* button = sprite(childName);
    if (sprite::ButtonMixin* b = button ? sprite::ButtonMixin::of(button) : nullptr)
        b->enable(on);
}

void ProfileList::setNameTable(sprite::DataLoader* loader)
{
    DialogSprite::setNameTable(loader);
    acceptButton = sprite("accept");
    deleteButton = sprite("delete");
    newButton = sprite("new");
    // The first number is the top of the rows and up to three x positions follow: 120, 40, 200,
    // 300 gives rowTop 120 and rowX 40, 200, 300. A number that is absent leaves its field as it
    // was.
    const lang::IntArray& numbers = loader->numbers;
    // Places on the screen, kept on the plane.
    if (numbers.length() > 0)
        rowTop = util::keptOnPlane(numbers[0]);
    for (int32_t i = 0; i < 3; ++i)
        if (numbers.length() > i + 1)
            rowX[i] = util::keptOnPlane(numbers[i + 1]);
    auto* message = dynamic_cast<sprite::NewFontSprite*>(sprite("message"));
    for (int32_t row = 0; row < kRows; ++row) {
        sprite::SpriteBase* button = rowButton(row);
        if (!button)
            continue;
        // Rows are stacked by the button's own height: with rowTop 120 and buttons 20 high, row 2
        // stands at 160.
        button->setPosition(rowX[0], rowTop + row * button->height());
        if (!message)
            continue;
        // The "message" sprite serves as the pattern for the row texts. Without it the rows still
        // get their buttons, but no names are drawn.
        auto* text = dynamic_cast<sprite::NewFontSprite*>(message->clone());
        if (!text)
            continue;
        text->setJustification(1);
        text->setPosition(rowX[0], button->y() - 3);
        text->setVisible(true);
        addNamedSprite("", text);
        rowTexts[row] = text;
    }
}

void ProfileList::loadNames() { rows.setNames(store ? ProfileStore(store).names() : std::vector<lang::String>{}); }

void ProfileList::refresh()
{
    // The store is the authority: names are read again at each refresh, so one that was added only
    // to the rows, with no store set, is gone after this.
    loadNames();
    for (int32_t row = 0; row < kRows; ++row) {
        sprite::SpriteBase* button = rowButton(row);
        if (!button)
            continue;
        button->setVisible(rows.nameAt(row) != nullptr);
        sprite::ButtonMixin* b = sprite::ButtonMixin::of(button);
        // The selected row is marked by disabling its button. Other rows are raised unless held
        // down, because a refresh can come in the middle of a press and must not let that button
        // spring up.
        if (rows.isSelected(row))
            setButtonState(button, sprite::ButtonMixin::disabled);
        else if (b && b->state != sprite::ButtonMixin::down && b->state != sprite::ButtonMixin::downHover)
            b->setState(sprite::ButtonMixin::up);
    }
    // Raised first and then disabled again where nothing is selected, since accept and delete need
    // a profile to act on.
    for (sprite::SpriteBase* button : {acceptButton, newButton, deleteButton})
        setButtonState(button, sprite::ButtonMixin::up);
    if (!rows.hasSelection()) {
        setButtonState(deleteButton, sprite::ButtonMixin::disabled);
        setButtonState(acceptButton, sprite::ButtonMixin::disabled);
    }
    enableButton("bsup", rows.canScroll(true));
    enableButton("bsdown", rows.canScroll(false));
    // The texts stand centred on the rows: half the first row's width from
    // its left edge.
    sprite::SpriteBase* first = rowButton(0);
    // A first row with its left edge at 40 and a width of 100 puts the texts at 90.
    const int32_t textX = first ? first->left() + first->width() / 2 : rowX[0];
    for (int32_t row = 0; row < kRows; ++row) {
        sprite::NewFontSprite* text = rowTexts[row];
        if (!text)
            continue;
        if (const lang::String* name = rows.nameAt(row)) {
            text->setText(*name);
            text->setPosition(textX, text->y());
            text->setVisible(true);
        } else {
            text->setVisible(false);
        }
    }
}

void ProfileList::setCurrentName(const lang::String& name)
{
    rows.selectedName = name;
    refresh();
}

void ProfileList::addProfile(const lang::String& name)
{
    rows.names.push_back(name);
    if (store)
        ProfileStore(store).add(name);
}

void ProfileList::deleteProfile(const lang::String& name)
{
    // Takes the name out of the store alone; the rows learn of it through rows.deleted in
    // mousePressed.
    if (store)
        ProfileStore(store).remove(name);
}

int32_t ProfileList::mousePressed(window::Event* e)
{
    const int32_t result = DialogSprite::mousePressed(e);
    if (command.isEmpty())
        return result;
    // The base dialog has just put the clicked button's name in the command; the rows translate it
    // into an effect and, for some presses, a command to send in its place.
    const ProfileRows::Press pressed = rows.press(command);
    sprite::SpriteBase* confirm = sprite("ProfileConfirm");
    switch (pressed.effect) {
    case ProfileRows::Effect::fadeOut: fadeOut(); break;
    case ProfileRows::Effect::showConfirm:
        if (confirm) {
            bringToFront(confirm);
            confirm->setVisible(true);
        }
        break;
    case ProfileRows::Effect::hideConfirm:
        if (confirm)
            confirm->setVisible(false);
        break;
    case ProfileRows::Effect::deleteSelected: {
        if (confirm)
            confirm->setVisible(false);
        // The order matters: the name must leave the store first, so that the list read on the
        // next line no longer has it when the rows pick the profile to follow.
        deleteProfile(rows.selectedName);
        const lang::String next = rows.deleted(store ? ProfileStore(store).names() : std::vector<lang::String>{});
        // refresh leaves a row that is held down as it is, so the rows are raised here before it
        // runs.
        for (int32_t row = 0; row < kRows; ++row)
            setButtonState(rowButton(row), sprite::ButtonMixin::up);
        refresh();
        // The profile that takes over goes out as the command, unless the rows supplied one of
        // their own, which replaces it below.
        if (!next.isEmpty())
            command = next;
        break;
    }
    case ProfileRows::Effect::redraw: refresh(); break;
    case ProfileRows::Effect::none: break;
    }
    if (!pressed.command.isEmpty())
        command = pressed.command;
    return result;
}

int32_t ProfileList::mouseReleased(window::Event* e)
{
    // Ends the held press, so update stops scrolling, and the command is cleared so that the
    // release does not send the press's command again.
    rows.release();
    command = lang::String();
    return DialogSprite::mouseReleased(e);
}

bool ProfileList::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    // Redraws only when a step has changed something, as refresh reads the store and sets the rows
    // anew.
    if (rows.step())
        refresh();
    return DialogSprite::update(frame, dirtyRect, screenArea);
}

} // namespace larder_shared
