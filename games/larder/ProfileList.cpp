/*
 * Shows a window of stored names as row buttons with a text on each, and turns presses into
 * commands. The rows object holds the names, the selection and the scrolling; presses and frame
 * updates change it, and refresh then reads the store again and sets the buttons and texts from
 * it. setNameTable has to build the row texts before names can appear; a row without a button or
 * text is passed over.
 */
#include "games/larder/ProfileList.h"
#include "oldengine/util/RectangleNM.h"

#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/NewFontSprite.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "oldengine/sprite/ManifestLoader.h"
#include "oldengine/sprite/User.h"

namespace larder {

using larder_shared::ProfileStore;

ProfileList::ProfileListClass profileListClass;

ProfileList::~ProfileList()
{
    for (NewFontSprite*& text : rowTexts)
        lang::release(text);
    lang::release(store);
}

bool ProfileList::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ProfileList") || DialogSprite::isInstanceOf(className);
}

void ProfileList::setStore(sprite::User* newStore)
{
    // The new store is retained before the old one is released, so passing the store already held
    // cannot free it in between; null just detaches.
    if (newStore)
        newStore->addRef();
    lang::release(store);
    store = newStore;
}

ButtonSprite* ProfileList::button(const lang::String& childName)
{
    return dynamic_cast<ButtonSprite*>(sprite(childName));
}

void ProfileList::setState(ButtonSprite* b, int32_t state)
{
    if (b)
        b->setState(state);
}

void ProfileList::setNameTable(lang::Object* table)
{
    if (table && table->isInstanceOf("DataLoader")) {
        const lang::IntArray& numbers = static_cast<sprite::ManifestLoader*>(table)->numbers;
        // Places on the screen, kept on the plane.
        if (numbers.length() > 0)
            rowTop = util::keptOnPlane(numbers[0]);
        if (numbers.length() > 1)
            rowX = util::keptOnPlane(numbers[1]);
    }
    DialogSprite::setNameTable(table);
    auto* message = dynamic_cast<NewFontSprite*>(sprite("message"));
    for (int32_t row = 0; row < kRows; ++row) {
        ButtonSprite* b = rowButton(row);
        if (!b)
            continue;
        // Rows stack by button height: with rowTop 100 and a height of 30, row 2 sits at y 160 and
        // its text at 164. The text's x is provisional, as refresh moves it to the row's middle.
        b->setPosition(rowX, rowTop + row * b->getHeight());
        auto* text = message ? dynamic_cast<NewFontSprite*>(message->clone()) : nullptr;
        if (!text)
            continue;
        text->setPosition(rowX, b->getY() + 4);
        text->setVisible(true);
        const lang::String none;
        addNamedSprite(&none, text);
        // Keeps the clone's reference for the destructor to release; a row that got no text stays
        // null, which refresh tests for.
        rowTexts[row] = text;
    }
    // The template itself would show its own sprite name.
    if (message)
        message->setVisible(false);
}

std::vector<lang::String> ProfileList::storedNames() const
{
    return store ? ProfileStore(store).names() : std::vector<lang::String>{};
}

void ProfileList::refresh()
{
    // The store is read on each refresh, so a change in it shows without further notice; without a
    // store the rows are given an empty list.
    rows.setNames(storedNames());
    // The texts stand centred on the rows: half the first row's width from
    // its left edge.
    ButtonSprite* first = rowButton(0);
    // A first row at x 50 and 200 wide gives 150; without that button the texts fall back to the
    // rows' left edge.
    const int32_t textX = first ? first->getX() + first->getWidth() / 2 : rowX;
    for (int32_t row = 0; row < kRows; ++row) {
        const lang::String* name = rows.nameAt(row);
        if (ButtonSprite* b = rowButton(row)) {
            // A button shows itself in any state it takes: an empty row is
            // hidden after its state is set, or it stands as an empty bar.
            setState(b, rows.isSelected(row) ? ButtonSprite::disabled : ButtonSprite::up);
            b->setVisible(name != nullptr);
        }
        if (NewFontSprite* text = rowTexts[row]) {
            if (name) {
                text->setText(*name);
                text->setPosition(textX, text->getY());
            }
            text->setVisible(name != nullptr);
        }
    }
    // All three go up first, then delete and accept are disabled when nothing is selected; "new"
    // needs no selection and stays up.
    for (const char* name : {"accept", "new", "delete"})
        setState(button(name), ButtonSprite::up);
    if (!rows.hasSelection()) {
        setState(button("delete"), ButtonSprite::disabled);
        setState(button("accept"), ButtonSprite::disabled);
    }
    if (ButtonSprite* up = button("bsup"))
        up->enable(rows.canScroll(true));
    if (ButtonSprite* down = button("bsdown"))
        down->enable(rows.canScroll(false));
}

void ProfileList::setCurrentName(const lang::String& name)
{
    rows.selectedName = name;
    refresh();
}

void ProfileList::addProfile(const lang::String& name)
{
    if (store)
        ProfileStore(store).add(name);
    // Nothing is redrawn here; the name appears at the next refresh.
    rows.names.push_back(name);
}

int32_t ProfileList::mousePressed(Event* e)
{
    const int32_t result = DialogSprite::mousePressed(e);
    if (result != command)
        return result;
    const larder_shared::ProfileRows::Press pressed = rows.press(commandString);
    Sprite* confirm = sprite("ProfileConfirm");
    using Effect = larder_shared::ProfileRows::Effect;
    switch (pressed.effect) {
    case Effect::fadeOut: fadeOut(); break;
    case Effect::showConfirm:
        if (confirm) {
            addSprite(confirm);
            confirm->setVisible(true);
        }
        break;
    case Effect::hideConfirm:
        if (confirm)
            confirm->setVisible(false);
        break;
    case Effect::deleteSelected: {
        if (confirm)
            confirm->setVisible(false);
        if (store)
            ProfileStore(store).remove(rows.selectedName);
        // The removal comes before storedNames, so the rules choose what follows from the names
        // that remain. An empty answer ends the press here; any other goes out as the command.
        const lang::String next = rows.deleted(storedNames());
        refresh();
        if (next.isEmpty())
            return used;
        commandString = next;
        return result;
    }
    case Effect::redraw: refresh(); break;
    case Effect::none: break;
    }
    // A replacement command is stored even when the press counts as taken, but then the caller
    // gets used and not command.
    if (!pressed.command.isEmpty())
        commandString = pressed.command;
    return pressed.taken ? used : result;
}

int32_t ProfileList::mouseReleased(Event* e)
{
    rows.release();
    return DialogSprite::mouseReleased(e);
}

bool ProfileList::update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& area)
{
    // Redraws only when the rules report a change, and before the base update so that the new
    // state belongs to the same frame.
    if (rows.step())
        refresh();
    return DialogSprite::update(frameNumber, dirtyOut, area);
}

} // namespace larder
