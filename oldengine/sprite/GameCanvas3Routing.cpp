// Routing input to the sprites: buttons, then the dialogs from the top
// down, and the commands they answer with.
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/SpriteBase.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/Graphics.h"

namespace sprite {

namespace {

bool isButton(SpriteBase* s) { return s->isInstanceOf("ButtonSprite") || s->isInstanceOf("RectButtonSprite"); }

// Holds the reference spriteAt handed over until the end of a scope.
struct Held {
    // Takes over a reference the caller already owns and adds none. Null is allowed, as spriteAt's
    // result is tested only after it is wrapped.
    explicit Held(SpriteBase* s) : sprite(s) {}
    ~Held() { lang::release(sprite); }
    // A copy would release the same reference a second time.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    // Hands the reference on.
    SpriteBase* take()
    {
        // Emptying the member leaves the destructor nothing to release; from here on the receiver
        // owes the release.
        SpriteBase* s = sprite;
        sprite = nullptr;
        return s;
    }
    SpriteBase* sprite;
};

// The command a dialog's answer about its pending command stands for:
// 0 the pending one, 1 the one given back, 2 "CLOSED".
bool commandForAnswer(int32_t answer, const lang::String& pending, const lang::String& given, lang::String& command)
{
    // With pending "A" and given "B", answer 0 yields "A" and answer 1 yields "B". Any other
    // answer leaves command untouched and returns false, and the callers then test for 3
    // themselves.
    switch (answer) {
    case 0: command = pending; return true;
    case 1: command = given; return true;
    case 2: command = "CLOSED"; return true;
    default: return false;
    }
}

} // namespace

// Finds what a press means. True asks dispatchEvent to run command; a sender that is set carries a
// reference which dispatchEvent releases.
bool GameCanvas3::mousePressed(window::Event* e, lang::Object*& sender, lang::String& command)
{
    if (inputBlocked() || !sprites)
        return false;
    // Painting goes up the list, so counting down meets the top-most sprite first.
    for (int32_t i = sprites->count() - 1; i >= 0; --i) {
        Held held(spriteAt(i));
        SpriteBase* s = held.sprite;
        if (!s || s->isInTransition())
            continue;
        if (isButton(s)) {
            ButtonMixin* button = ButtonMixin::of(s);
            // A button that is missed or disabled does not stop the press, which goes on to the
            // sprites below.
            if (!button || !button->hittestAndEnabled(e->x, e->y))
                continue;
            // A button whose takeClick answers true fires on the press itself. Otherwise only its
            // name is kept, and mouseReleased decides.
            if (button->takeClick()) {
                command = s->name;
                sender = held.take();
                return true;
            }
            pressedName = s->name; // fires on its release
            return false;
        }
        auto* dialog = dynamic_cast<DialogSprite*>(s);
        if (!dialog || !dialog->isVisible())
            continue;
        // 1 means that the dialog has a command to ask for, 2 closes it, and 3 uses up the press
        // with an empty command, which handleAction ignores. Any other value lets the press
        // through to the next sprite down.
        const int32_t r = dialog->mousePressed(e);
        if (r == 1) {
            const lang::String pending(dialog->command);
            lang::String given;
            const int32_t answer = dialog->takeCommandForInput(pending, given, e->count);
            if (commandForAnswer(answer, pending, given, command)) {
                sender = held.take();
                return true;
            }
            // Answer 3 ends the search without a command. After an answer outside 0 to 3 the loop
            // goes on with the sprite below.
            if (answer == 3) {
                command = lang::String();
                return false;
            }
        } else if (r == 2 || r == 3) {
            command = r == 2 ? lang::String("CLOSED") : lang::String();
            sender = held.take();
            return true;
        }
    }
    return false;
}

// A button remembered by mousePressed has the first claim on the release; only if it does not take
// it are the dialogs asked, from the top down.
bool GameCanvas3::mouseReleased(window::Event* e, lang::Object*& sender, lang::String& command)
{
    if (inputBlocked() || !sprites)
        return false;
    if (!pressedName.isEmpty()) {
        // The button is looked up again by name, because it may have left the list or begun a
        // transition since the press.
        SpriteBase* armed = sprite(pressedName);
        if (armed && !armed->isInTransition() && isButton(armed)) {
            ButtonMixin* button = ButtonMixin::of(armed);
            if (button && button->releaseHit(e->x, e->y)) {
                command = pressedName;
                // This reference has to be added, as none was taken for armed; the sprites wrapped
                // in Held already come with one.
                armed->addRef();
                sender = armed;
                return true;
            }
        }
    }
    for (int32_t i = sprites->count() - 1; i >= 0; --i) {
        Held held(spriteAt(i));
        auto* dialog = dynamic_cast<DialogSprite*>(held.sprite);
        if (!dialog || !dialog->isVisible() || dialog->isInTransition())
            continue;
        const int32_t r = dialog->mouseReleased(e);
        if (r == 1) {
            const lang::String pending(dialog->command);
            lang::String given;
            const int32_t answer = dialog->takeCommand(pending, given);
            if (commandForAnswer(answer, pending, given, command)) {
                sender = held.take();
                return true;
            }
            if (answer == 3) {
                command = lang::String();
                return false;
            }
            // For an answer outside 0 to 3 the given text goes out as the command, without a
            // sender. If it is empty, handleAction does nothing.
            command = given;
            return true;
        }
        if (r == 2) {
            command = "CLOSED";
            sender = held.take();
            return true;
        }
        // A visible modal dialog stops the release here even when it had no use for it, so the
        // dialogs below do not see it.
        if (dialog->modal) {
            sender = held.take();
            return false;
        }
    }
    return false;
}

// Tells the sprites where the pointer is and works out whether the hand cursor is due. The list is
// read in place under its monitor instead of through spriteAt.
bool GameCanvas3::mouseMoved(window::Event* e, lang::Object*& sender, lang::String& command)
{
    if (inputBlocked() || !sprites)
        return false;
    lang::ObjectLock hold(this, true);
    lang::ObjectLock list(sprites, true);
    bool found = false;
    bool blocked = false;
    auto claim = [&](SpriteBase* s) {
        // The first sprite to claim, the top-most one, stays the sender. The list keeps its own
        // reference, so the sender needs another.
        if (!sender) {
            s->addRef();
            sender = s;
        }
        found = true;
    };
    for (int32_t i = sprites->count() - 1; i >= 0; --i) {
        auto* s = static_cast<SpriteBase*>(sprites->get(i));
        if (!s || !s->isVisible())
            continue;
        if (s->wantsMouse() && !s->isInTransition()) {
            if (auto* dialog = dynamic_cast<DialogSprite*>(s)) {
                // The dialog is told of the move before blocked is tested, so one lying under
                // another dialog still follows the pointer but cannot claim it.
                if (dialog->mouseMoved(e) && !blocked) {
                    claim(dialog);
                    break;
                }
                if (dialog->modal)
                    break;
                // A dialog that is not modal shields what lies below it only where the pointer is
                // over it; a modal one ends the walk wherever the pointer is.
                if (dialog->hittest(e->x, e->y))
                    blocked = true;
            } else if (s->mouseOver(e->x, e->y) && !blocked) {
                claim(s); // hover looks follow the pointer even below a dialog
            }
        } else if (!isThreaded() && s->mouseOverCursor == 1 && s->hittest(e->x, e->y)) {
            // Asks for the hand without naming a sender. This happens only on a canvas without a
            // render thread.
            found = true;
        }
    }
    // A command goes out only when the cursor has to change: with the hand showing and a sprite
    // found, both tests below fail and the move ends without one.
    const bool showingHand = m_cursor && m_cursor == window::Cursor::handCursor;
    if (found && !showingHand) {
        command = "handCursor";
        return true;
    }
    if (!found && showingHand) {
        command = "normalCursor";
        return true;
    }
    return false;
}

bool GameCanvas3::keyReleased(window::Event*, lang::Object*&, lang::String&) { return false; }

// Does not ask inputBlocked, so keys reach the dialogs even while a screen transition holds back
// the pointer.
bool GameCanvas3::keyTyped(window::Event* e, lang::Object*& sender, lang::String& command)
{
    if (!sprites)
        return false;
    for (int32_t i = sprites->count() - 1; i >= 0; --i) {
        Held held(spriteAt(i));
        auto* dialog = dynamic_cast<DialogSprite*>(held.sprite);
        if (!dialog || !dialog->isVisible())
            continue;
        if (dialog->isOpen()) {
            // The reference moves to sender before the dialog is used again. The dialog pointer
            // stays valid because dispatchEvent releases sender only after this returns.
            sender = held.take();
            if (dialog->keyTyped(e) == 0)
                return false; // keys go to the top-most open dialog only
            const lang::String pending(dialog->command);
            lang::String given;
            const int32_t answer = dialog->takeCommandForInput(pending, given, 1);
            if (commandForAnswer(answer, pending, given, command))
                return true;
            if (answer == 3) {
                command = lang::String();
                return false;
            }
            // For an answer outside 0 to 3 command is left as it came in, which is empty from
            // dispatchEvent, so nothing is run.
            return true;
        }
        // A modal dialog that is visible but not open takes no key itself, yet keeps it from the
        // dialogs below.
        if (dialog->modal) {
            sender = held.take();
            return false;
        }
    }
    return false;
}

// The three cursor names are dealt with first and work even without a sprite list. Any other
// command is offered to the visible dialogs from the top down.
void GameCanvas3::handleAction(lang::Object*, const lang::String& command)
{
    if (command.isEmpty())
        return;
    if (command.equals("handCursor")) {
        setCursor(window::Cursor::handCursor);
        return;
    }
    if (command.equals("normalCursor")) {
        setCursor(window::Cursor::arrowCursor);
        return;
    }
    if (command.equals("openHandCursor")) {
        setCursor(window::Cursor::openHandCursor);
        return;
    }
    if (!sprites)
        return;
    // Held across the dialogAction calls, so the list's monitor is taken while a dialog acts on
    // the command.
    lang::ObjectLock list(sprites, true);
    for (int32_t i = sprites->count() - 1; i >= 0; --i) {
        auto* dialog = dynamic_cast<DialogSprite*>(static_cast<SpriteBase*>(sprites->get(i)));
        if (!dialog || !dialog->isVisible())
            continue;
        const int32_t r = dialog->dialogAction(command);
        // An answer from 1 to 3 means that the dialog took the command; with any other the next
        // dialog down is asked.
        if (r >= 1 && r <= 3)
            return;
    }
}

} // namespace sprite
