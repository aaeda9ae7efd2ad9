/*
 * Takes a typed name and turns it into the command "bsubmitprofile". Showing the dialog empties
 * the field and lays out the buttons by addMode, so addMode must be set before setVisible(true).
 * Typed keys then go through NameEntry, and the submit button is enabled or disabled to suit the
 * resulting text.
 */
#include "games/larder/ProfileInputPrompt.h"

#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/NewFontSprite.h"
#include "games/larder_shared/rules/NameEntry.h"

namespace larder {

ProfileInputPrompt::ProfileInputPromptClass profileInputPromptClass;

bool ProfileInputPrompt::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ProfileInputPrompt") || DialogSprite::isInstanceOf(className);
}

void ProfileInputPrompt::setNameTable(lang::Object* table)
{
    DialogSprite::setNameTable(table);
    // The loaded x is kept because setVisible moves the button to the middle when addMode is 0 and
    // needs this value to put it back.
    if (Sprite* submit = sprite("bsubmitprofile"))
        submitX = submit->getX();
}

lang::String ProfileInputPrompt::typedName()
{
    auto* field = dynamic_cast<NewFontSprite*>(sprite("name"));
    return field ? field->getText().trim() : lang::String();
}

void ProfileInputPrompt::setVisible(bool flag)
{
    if (flag) {
        if (auto* field = dynamic_cast<NewFontSprite*>(sprite("name")))
            field->setText("");
        if (Sprite* cancel = sprite("bcanceladdprofile"))
            cancel->setVisible(addMode != 0);
        if (Sprite* submit = sprite("bsubmitprofile")) {
            const int32_t left =
                addMode != 0 ? submitX : larder_shared::NameEntry::centredLeft(getWidth(), submit->getWidth());
            submit->setPosition(left, submit->getY());
        }
        // Runs after the field is emptied, so the button's state suits the new name and not the
        // last one.
        enableSubmit();
    }
    DialogSprite::setVisible(flag);
}

void ProfileInputPrompt::enableSubmit()
{
    if (auto* submit = dynamic_cast<ButtonSprite*>(sprite("bsubmitprofile")))
        submit->enable(larder_shared::NameEntry::canSubmit(typedName()));
}

bool ProfileInputPrompt::keyTyped(Event* e)
{
    auto* field = dynamic_cast<NewFontSprite*>(sprite("name"));
    if (!isShowing() || !field)
        return false;
    // Works on a copy: when applyKey reports a submit the field stays as it is, and a name that
    // canSubmit refuses leaves the dialog waiting.
    lang::String text = field->getText();
    if (larder_shared::NameEntry::applyKey(text, e->key)) {
        if (!larder_shared::NameEntry::canSubmit(text))
            return false;
        commandString = "bsubmitprofile";
        return true;
    }
    field->setText(text);
    enableSubmit();
    return false;
}

} // namespace larder
