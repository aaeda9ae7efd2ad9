#include "games/larder/ProfileList.h"

#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/NewFontSprite.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "oldengine/sprite/ManifestLoader.h"
#include "oldengine/sprite/User.h"

#include <cstdlib>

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
        if (numbers.length() > 0)
            rowTop = numbers[0];
        if (numbers.length() > 1)
            rowX = numbers[1];
    }
    DialogSprite::setNameTable(table);
    auto* message = dynamic_cast<NewFontSprite*>(sprite("message"));
    for (int32_t row = 0; row < kRows; ++row) {
        ButtonSprite* b = rowButton(row);
        if (!b)
            continue;
        b->setPosition(rowX, rowTop + row * b->getHeight());
        auto* text = message ? dynamic_cast<NewFontSprite*>(message->clone()) : nullptr;
        if (!text)
            continue;
        text->setPosition(rowX, b->getY() + 4);
        text->setVisible(true);
        const lang::String none;
        addNamedSprite(&none, text);
        rowTexts[row] = text;
    }
}

void ProfileList::refresh()
{
    names = store ? ProfileStore(store).names() : std::vector<lang::String>{};
    firstRow = std::max(0, std::min(firstRow, count() - kRows));
    for (int32_t row = 0; row < kRows; ++row) {
        ButtonSprite* b = rowButton(row);
        const bool used = firstRow + row < count();
        if (b) {
            b->setVisible(used);
            setState(b,
                     used && names[size_t(firstRow + row)].equals(selectedName) ? ButtonSprite::disabled
                                                                                : ButtonSprite::up);
        }
        if (NewFontSprite* text = rowTexts[row]) {
            if (used)
                text->setText(names[size_t(firstRow + row)]);
            text->setVisible(used);
        }
    }
    if (selectedName.isEmpty() && count() > 0) {
        setState(rowButton(0), ButtonSprite::disabled);
        selectedName = names[0];
    }
    for (const char* name : {"accept", "new", "delete"})
        setState(button(name), ButtonSprite::up);
    if (selectedName.isEmpty()) {
        setState(button("delete"), ButtonSprite::disabled);
        setState(button("accept"), ButtonSprite::disabled);
    }
    if (ButtonSprite* up = button("bsup"))
        up->enable(firstRow > 0);
    if (ButtonSprite* down = button("bsdown"))
        down->enable(firstRow + kRows < count());
}

void ProfileList::setCurrentName(const lang::String& name)
{
    selectedName = name;
    refresh();
}

void ProfileList::addProfile(const lang::String& name)
{
    if (store)
        ProfileStore(store).add(name);
    names.push_back(name);
}

int32_t ProfileList::mousePressed(Event* e)
{
    const int32_t result = DialogSprite::mousePressed(e);
    if (result != command)
        return result;
    lang::String& pressed = commandString;
    if (pressed.equalsIgnoreCase("accept") || pressed.equalsIgnoreCase("profilecancel")) {
        if (!selectedName.isEmpty()) {
            fadeOut();
            pressed = lang::String("profilechosen") + selectedName;
        }
    } else if (pressed.equalsIgnoreCase("delete")) {
        if (Sprite* confirm = sprite("ProfileConfirm")) {
            addSprite(confirm);
            confirm->setVisible(true);
        }
        return used;
    } else if (pressed.equalsIgnoreCase("cancelDelete")) {
        if (Sprite* confirm = sprite("ProfileConfirm"))
            confirm->setVisible(false);
        return used;
    } else if (pressed.equalsIgnoreCase("deleteProfile")) {
        if (Sprite* confirm = sprite("ProfileConfirm"))
            confirm->setVisible(false);
        if (store)
            ProfileStore(store).remove(selectedName);
        selectedName = lang::String();
        refresh();
        if (!names.empty())
            return used;
        pressed = "addfirstprofile";
    } else if (pressed.equalsIgnoreCase("bsup") || pressed.equalsIgnoreCase("bsdown")) {
        scrollingUp = pressed.equalsIgnoreCase("bsup");
        repeatDelay = kRepeatDelay;
        arrowHeld = true;
        scroll(scrollingUp);
        return used;
    } else if (pressed.equalsIgnoreCase("new")) {
        pressed = names.empty() ? "addfirstprofile" : "addnewprofile";
    } else if (pressed.startsWith("bprofilename")) {
        const int32_t row = std::atoi(pressed.c_str() + 12) - 1;
        if (row >= 0 && row < kRows && rowTexts[row] && firstRow + row < count()) {
            selectedName = names[size_t(firstRow + row)];
            refresh();
            setState(button("delete"), ButtonSprite::up);
            setState(button("accept"), ButtonSprite::up);
        }
        return used;
    }
    return result;
}

int32_t ProfileList::mouseReleased(Event* e)
{
    arrowHeld = false;
    return DialogSprite::mouseReleased(e);
}

void ProfileList::scroll(bool up)
{
    if (up ? firstRow > 0 : firstRow < count() - kRows) {
        firstRow += up ? -1 : 1;
        refresh();
    }
}

bool ProfileList::update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& area)
{
    if (arrowHeld) {
        if (repeatDelay > 0)
            --repeatDelay;
        else
            scroll(scrollingUp);
    }
    return DialogSprite::update(frameNumber, dirtyOut, area);
}

} // namespace larder
