#include "games/larder_shared/ProfileList.h"

#include "games/larder_shared/rules/ProfileStore.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/DataLoader.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/User.h"

#include <cstdlib>

namespace larder_shared {

ProfileList::~ProfileList()
{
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
    const lang::IntArray& numbers = loader->numbers;
    if (numbers.length() > 0)
        rowTop = numbers[0];
    for (int32_t i = 0; i < 3; ++i)
        if (numbers.length() > i + 1)
            rowX[i] = numbers[i + 1];
    auto* message = dynamic_cast<sprite::NewFontSprite*>(sprite("message"));
    for (int32_t row = 0; row < kRows; ++row) {
        sprite::SpriteBase* button = rowButton(row);
        if (!button)
            continue;
        button->setPosition(rowX[0], rowTop + row * button->height());
        if (!message)
            continue;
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

void ProfileList::loadNames() { names = store ? ProfileStore(store).names() : std::vector<lang::String>{}; }

void ProfileList::refresh()
{
    loadNames();
    for (int32_t row = 0; row < kRows; ++row)
        if (sprite::SpriteBase* button = rowButton(row)) {
            setButtonState(button, sprite::ButtonMixin::up);
            button->setVisible(false);
        }
    if (count() - firstRow < kRows)
        firstRow = count() - kRows;
    if (firstRow < 0)
        firstRow = 0;
    for (int32_t row = 0; row < kRows && firstRow + row < count(); ++row) {
        sprite::SpriteBase* button = rowButton(row);
        if (!button)
            continue;
        button->setVisible(true);
        sprite::ButtonMixin* b = sprite::ButtonMixin::of(button);
        if (b && b->state != sprite::ButtonMixin::down && b->state != sprite::ButtonMixin::downHover)
            b->setState(sprite::ButtonMixin::up);
        if (names[size_t(firstRow + row)].equals(selectedName))
            setButtonState(button, sprite::ButtonMixin::disabled);
    }
    if (selectedName.isEmpty() && count() > 0) {
        setButtonState(rowButton(0), sprite::ButtonMixin::disabled);
        selectedName = names[0];
    }
    for (sprite::SpriteBase* button : {acceptButton, newButton, deleteButton})
        setButtonState(button, sprite::ButtonMixin::up);
    if (selectedName.isEmpty()) {
        setButtonState(deleteButton, sprite::ButtonMixin::disabled);
        setButtonState(acceptButton, sprite::ButtonMixin::disabled);
    }
    enableButton("bsup", firstRow > 0);
    enableButton("bsdown", firstRow + kRows < count());
    // The texts stand centred on the rows: half the first row's width from
    // its left edge.
    sprite::SpriteBase* first = rowButton(0);
    const int32_t textX = first ? first->left() + first->width() / 2 : rowX[0];
    for (int32_t row = 0; row < kRows; ++row) {
        sprite::NewFontSprite* text = rowTexts[row];
        if (!text)
            continue;
        if (firstRow + row < count()) {
            text->setText(names[size_t(firstRow + row)]);
            text->setPosition(textX, text->y());
            text->setVisible(true);
        } else {
            text->setVisible(false);
        }
    }
}

void ProfileList::setCurrentName(const lang::String& name)
{
    selectedName = name;
    refresh();
}

void ProfileList::addProfile(const lang::String& name)
{
    names.push_back(name);
    if (store)
        ProfileStore(store).add(name);
}

void ProfileList::deleteProfile(const lang::String& name)
{
    if (store)
        ProfileStore(store).remove(name);
}

int32_t ProfileList::mousePressed(window::Event* e)
{
    const int32_t result = DialogSprite::mousePressed(e);
    if (command.isEmpty())
        return result;
    if (command.equalsIgnoreCase("accept") || command.equalsIgnoreCase("profilecancel")) {
        if (!selectedName.isEmpty()) {
            fadeOut();
            command = lang::String("profilechosen") + selectedName;
        }
    } else if (command.equalsIgnoreCase("delete")) {
        if (sprite::SpriteBase* confirm = sprite("ProfileConfirm")) {
            bringToFront(confirm);
            confirm->setVisible(true);
        }
    } else if (command.equalsIgnoreCase("cancelDelete")) {
        if (sprite::SpriteBase* confirm = sprite("ProfileConfirm"))
            confirm->setVisible(false);
    } else if (command.equalsIgnoreCase("deleteProfile")) {
        if (sprite::SpriteBase* confirm = sprite("ProfileConfirm"))
            confirm->setVisible(false);
        deleteProfile(selectedName);
        for (int32_t row = 0; row < kRows; ++row)
            setButtonState(rowButton(row), sprite::ButtonMixin::up);
        selectedName = lang::String();
        refresh();
        if (names.empty())
            command = "addfirstprofile";
    } else if (command.equalsIgnoreCase("bsup") || command.equalsIgnoreCase("bsdown")) {
        scrollingUp = command.equalsIgnoreCase("bsup");
        repeatDelay = kRepeatDelay;
        arrowHeld = true;
        if (!scrollingUp || firstRow > 0) {
            firstRow += scrollingUp ? -1 : 1;
            refresh();
        }
    } else if (command.equalsIgnoreCase("new")) {
        command = names.empty() ? "addfirstprofile" : "addnewprofile";
    } else if (command.startsWith("bprofilename")) {
        const int32_t row = std::atoi(command.c_str() + 12) - 1;
        for (int32_t r = 0; r < kRows; ++r)
            if (sprite::SpriteBase* button = rowButton(r); button && button->isVisible())
                setButtonState(button, sprite::ButtonMixin::up);
        if (row >= 0 && row < kRows && rowTexts[row]) {
            setButtonState(rowButton(row), sprite::ButtonMixin::disabled);
            selectedName = rowTexts[row]->getText();
            enableButton("delete", true);
            enableButton("accept", true);
        }
    }
    return result;
}

int32_t ProfileList::mouseReleased(window::Event* e)
{
    arrowHeld = false;
    command = lang::String();
    return DialogSprite::mouseReleased(e);
}

void ProfileList::scroll(bool up)
{
    if (up ? firstRow > 0 : firstRow < count() - kRows) {
        firstRow += up ? -1 : 1;
        refresh();
    }
}

bool ProfileList::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    if (arrowHeld) {
        if (repeatDelay > 0)
            --repeatDelay;
        else
            scroll(scrollingUp);
    }
    return DialogSprite::update(frame, dirtyRect, screenArea);
}

} // namespace larder_shared
