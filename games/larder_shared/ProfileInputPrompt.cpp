/*
 * Collects a profile name from the keyboard and sends it off as a command. setNameTable remembers
 * where the buttons stand, setVisible lays them out for the mode and empties the field, and
 * keyTyped edits the text and keeps the submit button's state matched to it. addMode has to be set
 * before the prompt is shown, since the layout is chosen at that moment.
 */
#include "games/larder_shared/ProfileInputPrompt.h"

#include "games/larder_shared/rules/NameEntry.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/window/Event.h"

namespace larder_shared {

namespace {

sprite::ButtonMixin* buttonOf(sprite::SpriteBase* s) { return s ? sprite::ButtonMixin::of(s) : nullptr; }

} // namespace

bool ProfileInputPrompt::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ProfileInputPrompt") || DialogSprite::isInstanceOf(className);
}

void ProfileInputPrompt::setNameTable(sprite::DataLoader* loader)
{
    DialogSprite::setNameTable(loader);
    if (auto* field = dynamic_cast<sprite::NewFontSprite*>(sprite("name"))) {
        field->showCaret(true);
        field->setKerning(-1);
    }
    // Kept because first-profile mode moves the button; setVisible needs this x to put it back.
    if (sprite::SpriteBase* submit = sprite("bsubmitprofile"))
        submitX = submit->x();
    if (sprite::SpriteBase* cancel = sprite("bcanceladdprofile"))
        cancelX = cancel->x();
}

void ProfileInputPrompt::setVisible(bool flag)
{
    if (flag) {
        if (auto* field = dynamic_cast<sprite::NewFontSprite*>(sprite("name")))
            field->setText("");
        sprite::SpriteBase* submit = sprite("bsubmitprofile");
        sprite::SpriteBase* cancel = sprite("bcanceladdprofile");
        if (addMode != 0) {
            if (submit) {
                submit->setPosition(submitX, submit->y());
                submit->setVisible(true);
            }
            if (cancel) {
                cancel->setVisible(true);
                // Brings the button back raised, whatever state it was left in when last used.
                if (sprite::ButtonMixin* b = buttonOf(cancel))
                    b->setState(sprite::ButtonMixin::up);
            }
        } else {
            if (cancel)
                cancel->setVisible(false);
            // movePosition takes a distance, not a place. In a prompt 400 wide, a button 100 wide
            // belongs at 150; standing at 40 it moves by 110, and on the next showing by 0.
            if (submit)
                submit->movePosition(NameEntry::centredLeft(width(), submit->width()) - submit->left(), 0);
        }
        // Runs after the field is emptied, so the button is judged on the cleared text and not on
        // the last name typed.
        enableSubmit();
    }
    DialogSprite::setVisible(flag);
}

void ProfileInputPrompt::enableSubmit()
{
    auto* field = dynamic_cast<sprite::NewFontSprite*>(sprite("name"));
    if (sprite::ButtonMixin* b = buttonOf(sprite("bsubmitprofile")))
        b->enable(field && NameEntry::canSubmit(field->getText()));
}

int32_t ProfileInputPrompt::keyTyped(window::Event* e)
{
    if (!isShowing())
        return 0;
    // A command left from an earlier Enter must not go out with this key.
    command = lang::String();
    auto* field = dynamic_cast<sprite::NewFontSprite*>(sprite("name"));
    if (!field)
        return 3;
    lang::String text = field->getText();
    // applyKey edits the local copy and returns true for a key that submits. A disabled submit
    // button stops that too, and the key then ends like an ordinary one.
    if (NameEntry::applyKey(text, e->key)) {
        sprite::ButtonMixin* submit = buttonOf(sprite("bsubmitprofile"));
        if (submit && submit->state != sprite::ButtonMixin::disabled) {
            // The button's own name goes out as the command, so Enter and a click look the same to
            // whoever reads it.
            command = "bsubmitprofile";
            return 1;
        }
    }
    field->setText(text);
    enableSubmit();
    return 3;
}

} // namespace larder_shared
