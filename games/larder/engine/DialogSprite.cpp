/*
 * Routes mouse input down a tree of nested dialogs and turns a button hit into a command that the
 * caller reads from commandString. Each level takes its own x and y off an event before handing it
 * on, so a nested dialog works in its parent's coordinates. A press leaves the name of the child
 * that took it in pressedName, and the release finds that child again through the name table, so
 * an unfiled child gets no release. The update step ties the children's pixels to whether the
 * dialog is visible.
 */
#include "games/larder/engine/DialogSprite.h"

#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/Event.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/ManifestLoader.h"

#include <algorithm>

namespace larder {

DialogSprite::DialogSpriteClass dialogSpriteClass;

namespace {

bool isButton(lang::Object* o) { return o && o->isInstanceOf("ButtonSprite"); }
bool isDialog(lang::Object* o) { return o && o->isInstanceOf("DialogSprite"); }

} // namespace

DialogSprite::~DialogSprite() { lang::release(nameTable); }

bool DialogSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "DialogSprite") || FancyContainer::isInstanceOf(className);
}

bool DialogSprite::init(ImageArray& images, lang::IntArray& numbers)
{
    // The base takes numbers 0 to 3 and refuses a shorter entry; those from 4 on are optional, and
    // a missing one leaves its default.
    if (!FancyContainer::init(images, numbers))
        return false;
    if (numbers.length() > 4)
        modal = numbers[4] == 1;
    // Only 1 means visible here, as for modal above, while draggable below accepts any nonzero
    // number.
    if (numbers.length() > 5)
        setVisible(numbers[5] == 1);
    if (numbers.length() > 6)
        draggable = numbers[6] != 0;
    return true;
}

bool DialogSprite::update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& outRegion)
{
    // A fade-out that ends inside the base update hides the dialog after this test, so its pixels
    // go on the next update. The imagesLoaded flag keeps the work to once per change.
    if (!visible && imagesLoaded) {
        unloadImages();
        lang::release(m_buffer);
        imagesLoaded = false;
    }
    const bool result = FancyContainer::update(frameNumber, dirtyOut, outRegion);
    // Reloading waits for showing, so a dialog that is visible but not showing stays without its
    // pixels.
    if (showing && !imagesLoaded) {
        reloadImages();
        imagesLoaded = true;
    }
    return result;
}

void DialogSprite::setNameTable(lang::Object* table)
{
    // The data loader hands itself over: its table of names is the one.
    if (table && table->isInstanceOf("DataLoader"))
        table = static_cast<sprite::ManifestLoader*>(table)->names;
    if (table && table->isInstanceOf("Hashtable")) {
        // The new reference comes before the old one is dropped, so handing in the table already
        // held cannot destroy it.
        table->addRef();
        lang::release(nameTable);
        nameTable = static_cast<util::Hashtable*>(table);
    }
    // A dialog hidden by its own manifest entry frees its children's pixels at once, without
    // waiting for an update.
    if (!visible) {
        unloadImages();
        imagesLoaded = false;
    }
}

bool DialogSprite::removeSprite(lang::Object* object)
{
    lang::ObjectLock guard(this, true);
    auto* child = object && object->isInstanceOf("Sprite") ? static_cast<Sprite*>(object) : nullptr;
    // With duplicate names the table may hold another sprite under this one's name, and that entry
    // has to stay.
    if (child && nameTable && !child->name.isEmpty() && nameTable->get(child->name) == child)
        nameTable->remove(child->name);
    return FancyContainer::removeSprite(object);
}

bool DialogSprite::addNamedSprite(const lang::String* childName, lang::Object* object)
{
    if (!object || !object->isInstanceOf("Sprite"))
        return false;
    lang::ObjectLock guard(this, true);
    auto* child = static_cast<Sprite*>(object);
    // Removing first drops the entry under the old name before the name is overwritten. It also
    // queues the child for removal, which addSprite at the end takes back.
    removeSprite(child);
    if (childName) {
        if (!nameTable) {
            nameTable = new util::Hashtable();
            nameTable->setStringKeys(true);
        }
        // An empty name files nothing and leaves the sprite's present name alone; a null name does
        // not even make the table.
        if (!childName->isEmpty()) {
            child->name = *childName;
            nameTable->put(*childName, child);
        }
    }
    return addSprite(child);
}

Sprite* DialogSprite::sprite(const lang::String& childName)
{
    if (!nameTable)
        return nullptr;
    lang::Object* found = nameTable->get(childName);
    return found && found->isInstanceOf("Sprite") ? static_cast<Sprite*>(found) : nullptr;
}

void DialogSprite::setButtonsToggle(bool on)
{
    lang::ObjectLock guard(&children, true);
    for (int32_t i = 0; i < children.count(); ++i) {
        lang::Object* child = children.get(i);
        if (isButton(child))
            static_cast<ButtonSprite*>(child)->fireOnRelease = on;
        else if (isDialog(child))
            static_cast<DialogSprite*>(child)->setButtonsToggle(on);
    }
}

int32_t DialogSprite::dialogAction(const lang::String& text)
{
    // Runs from the topmost child down and stops at the first nested dialog that answers 1 to 3.
    // Nothing is handled at this level, so an override has to supply the answer.
    for (int32_t i = childCount() - 1; i >= 0; --i) {
        Sprite* child = childAt(i);
        int32_t r = 0;
        if (isDialog(child))
            r = static_cast<DialogSprite*>(child)->dialogAction(text);
        lang::release(child);
        if (r >= 1 && r <= 3)
            return r;
    }
    return notTaken;
}

Event* DialogSprite::localEvent(Event* event) const
{
    // The caller owns the one reference. For a dialog at x 100, an event at x 130 becomes 30.
    auto* local = new Event(event->source, event->target, event->type);
    local->x = event->x - x;
    local->y = event->y - y;
    local->modifiers = event->modifiers;
    local->key = event->key;
    local->count = event->count;
    local->time = event->time;
    return local;
}

int32_t DialogSprite::fromChildDialog(DialogSprite* child)
{
    commandString = child->commandString;
    lang::String out;
    // The child may keep its command, replace it or withhold it. A 2 or 3 both clear the string
    // and become used, so the parent does not pass a nested dialog's closing on as its own.
    switch (child->takeCommand(commandString, out)) {
    case 0: return command;
    case 1: commandString = out; return command;
    default: commandString = lang::String(); return used;
    }
}

int32_t DialogSprite::mousePressed(Event* event)
{
    // The anchor stays in the parent's coordinates, the same ones mouseMoved compares it with.
    dragAnchorX = event->x;
    dragAnchorY = event->y;
    const int32_t lx = event->x - x, ly = event->y - y;
    commandString = lang::String();
    pressedName = lang::String();
    if (!visible)
        return notTaken;
    getBounds();
    // A modal dialog swallows a press outside its bounds, so nothing beneath it can react.
    if (!hittest(event->x, event->y))
        return modal ? used : notTaken;
    if (fadingOut)
        return used;
    // Later children lie on top, so the search runs backwards. childAt adds a reference and gives
    // null past the end, which keeps the loop valid if a handler changes the children.
    for (int32_t i = childCount() - 1; i >= 0; --i) {
        Sprite* child = childAt(i);
        if (isButton(child)) {
            auto* button = static_cast<ButtonSprite*>(child);
            button->getBounds();
            if (button->hittestEnabled(lx, ly)) {
                // A button that fires on the press gives its command now; otherwise its name waits
                // in pressedName for the release.
                const bool fires = button->takeClick();
                (fires ? commandString : pressedName) = button->name;
                child->release();
                return fires ? command : used;
            }
        } else if (isDialog(child) && child->isVisible()) {
            auto* dialog = static_cast<DialogSprite*>(child);
            dialog->getBounds();
            // A modal child is asked even when the press misses it. Once a nested dialog has been
            // asked the search ends, whatever it answers.
            if (dialog->hittest(lx, ly) || dialog->modal) {
                Event* local = localEvent(event);
                const int32_t answer = dialog->mousePressed(local);
                local->release();
                int32_t result = notTaken;
                if (answer == used) {
                    pressedName = dialog->name;
                    result = used;
                } else if (answer == command || answer == closed) {
                    pressedName = dialog->name;
                    result = fromChildDialog(dialog);
                } else if (dialog->modal) {
                    pressedName = dialog->name;
                }
                child->release();
                if (result != notTaken)
                    return result;
                break;
            }
        }
        lang::release(child);
    }
    // Only a press that no child took starts a drag. It still counts as used, so it does not fall
    // through to what lies below.
    if (draggable)
        dragging = true;
    return used;
}

int32_t DialogSprite::mouseReleased(Event* event)
{
    if (dragging) {
        dragging = false;
        return used;
    }
    if (pressedName.isEmpty())
        return notTaken;
    Sprite* child = sprite(pressedName);
    // Cleared before the outcome is known, so a second release without a new press finds nothing.
    pressedName = lang::String();
    if (!child)
        return notTaken;
    if (isButton(child)) {
        if (static_cast<ButtonSprite*>(child)->releaseHit(event->x - x, event->y - y)) {
            commandString = child->name;
            return command;
        }
        return notTaken;
    }
    if (!isDialog(child))
        return notTaken;
    auto* dialog = static_cast<DialogSprite*>(child);
    Event* local = localEvent(event);
    const int32_t answer = dialog->mouseReleased(local);
    local->release();
    if (answer == notTaken || answer == used)
        return answer;
    return fromChildDialog(dialog);
}

bool DialogSprite::mouseMoved(Event* event)
{
    if (draggable && dragging) {
        // At x 100 with the anchor at 150, a pointer at 170 gives 120. The inner max pins a dialog
        // wider than the screen at 0 and keeps the upper limit from falling below the lower one,
        // which std::clamp does not allow.
        const int32_t nx = std::clamp(x + event->x - dragAnchorX, 0, std::max(0, kScreenWidth - width));
        const int32_t ny = std::clamp(y + event->y - dragAnchorY, 0, std::max(0, kScreenHeight - height));
        setPosition(nx, ny);
        dragAnchorX = event->x;
        dragAnchorY = event->y;
        return false;
    }
    const int32_t lx = event->x - x, ly = event->y - y;
    bool overButton = false;
    bool dialogReached = false;
    for (int32_t i = childCount() - 1; i >= 0; --i) {
        Sprite* child = childAt(i);
        if (isButton(child)) {
            child->getBounds();
            // The call comes before the dialogReached test so that a button covered by a non-modal
            // dialog still learns where the pointer is, though it no longer counts as hovered.
            if (static_cast<ButtonSprite*>(child)->mouseOver(lx, ly) && !dialogReached)
                overButton = true;
        } else if (!dialogReached && isDialog(child) && child->isVisible()) {
            auto* dialog = static_cast<DialogSprite*>(child);
            dialog->getBounds();
            if (dialog->hittest(lx, ly) || dialog->modal) {
                dialogReached = true;
                Event* local = localEvent(event);
                if (dialog->mouseMoved(local))
                    overButton = true;
                local->release();
                // Children beneath a modal dialog are not told of the move at all.
                if (dialog->modal) {
                    child->release();
                    break;
                }
            }
        }
        lang::release(child);
    }
    return overButton;
}

} // namespace larder
