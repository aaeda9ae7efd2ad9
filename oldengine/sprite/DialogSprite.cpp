/*
 * Routes mouse and key events through a dialog to its children, from the last child to the first,
 * and turns clicks into a command. Results follow one code: 0 means not taken, 1 means the command
 * field holds a command, and 3 means taken without one. A press that needs its release stores the
 * child's name in armedName, and mouseReleased finds that child again through nameTable. Points
 * are converted to the dialog's own coordinates before children see them.
 */
#include "oldengine/sprite/DialogSprite.h"

#include "oldengine/lang/Array.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/DataLoader.h"
#include "oldengine/sprite/ReferenceHold.h"
#include "oldengine/util/Hashtable.h"
#include "oldengine/window/Event.h"

#include <algorithm>

namespace sprite {

namespace {

DialogSprite::DialogSpriteClass dialogSpriteClass;

constexpr int32_t playfieldWidth = 800;
constexpr int32_t playfieldHeight = 600;

// Moves the event's point for the length of a child's call.
class PointOverride {
public:
    PointOverride(window::Event* event, int32_t px, int32_t py) : m_event(event), m_x(event->x), m_y(event->y)
    {
        event->x = px;
        event->y = py;
    }
    // Restoring in the destructor also covers early returns, so the caller's event has its own
    // point again.
    ~PointOverride()
    {
        m_event->x = m_x;
        m_event->y = m_y;
    }
    PointOverride(const PointOverride&) = delete;
    PointOverride& operator=(const PointOverride&) = delete;

private:
    window::Event* m_event;
    int32_t m_x;
    int32_t m_y;
};

DialogSprite* asDialog(SpriteBase* sprite) { return dynamic_cast<DialogSprite*>(sprite); }

} // namespace

DialogSprite::DialogSprite(bool isModal) : modal(isModal) { bindLuaClass(luaClass); }

DialogSprite::~DialogSprite() { lang::release(nameTable); }

bool DialogSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "DialogSprite") || FancyContainer::isInstanceOf(className);
}

bool DialogSprite::init(window::ImageArray* images, lang::IntArray* numbers)
{
    if (!BoundsSprite::init(images, numbers))
        return false;
    // BoundsSprite::init has already made sure that numbers is not null and has at least four
    // entries.
    const int32_t count = numbers->length();
    // Numbers 100, 80, 300, 200, 1, 0 give a modal, hidden dialog of 300 by 200 at 100, 80. Modal
    // and visible need exactly 1, while draggable accepts any nonzero value.
    if (count > 4)
        modal = (*numbers)[4] == 1;
    if (count > 5)
        setVisible((*numbers)[5] == 1);
    if (count > 6)
        draggable = (*numbers)[6] != 0;
    return true;
}

SpriteBase* DialogSprite::sprite(const lang::String& childName)
{
    // The pointer is borrowed; null when there is no table or no such name.
    return nameTable ? dynamic_cast<SpriteBase*>(nameTable->get(childName)) : nullptr;
}

SpriteBase* DialogSprite::childAt(int32_t index)
{
    lang::ObjectLock hold(&children, true);
    if (index < 0 || index >= children.count())
        return nullptr;
    SpriteBase* child = childAtIndex(index);
    // Taken while the children are locked, so the child cannot be removed first. The caller must
    // release it.
    child->addRef();
    return child;
}

void DialogSprite::nameChild(const lang::String& childName, SpriteBase* child)
{
    child->name = childName;
    if (childName.isEmpty())
        return;
    if (!nameTable) {
        nameTable = new util::Hashtable;
        nameTable->setStringKeys(true);
    }
    // A name leads to one child. The previous holder stays in the dialog but can no longer be
    // found by this name.
    if (nameTable->get(childName))
        nameTable->remove(childName);
    nameTable->put(childName, child);
}

void DialogSprite::addNamed(const lang::String& childName, SpriteBase* child, Place place, SpriteBase* reference)
{
    // removeSprite may drop the last reference to a child that is already here, so one is held
    // throughout.
    ReferenceHold keep(child);
    lang::ObjectLock hold(this, true);
    // Has to run before nameChild, because it finds the old table entry by the child's old name.
    removeSprite(child);
    nameChild(childName, child);
    placeChild(child, place, reference);
}

void DialogSprite::addNamedSprite(const lang::String& childName, SpriteBase* child)
{
    addNamed(childName, child, Place::onTop, nullptr);
}

void DialogSprite::addNamedSpriteAbove(const lang::String& childName, SpriteBase* child, SpriteBase* reference)
{
    addNamed(childName, child, Place::above, reference);
}

void DialogSprite::addNamedSpriteBelow(const lang::String& childName, SpriteBase* child, SpriteBase* reference)
{
    addNamed(childName, child, Place::below, reference);
}

void DialogSprite::insertSpriteBelow(SpriteBase* child, SpriteBase* reference)
{
    placeChild(child, Place::below, reference);
}

bool DialogSprite::removeSprite(SpriteBase* child)
{
    lang::ObjectLock hold(this, true);
    // Only the child's own entry goes: a later child may have taken the
    // name over.
    if (nameTable && !child->name.isEmpty() && nameTable->get(child->name) == child)
        nameTable->remove(child->name);
    return FancyContainer::removeSprite(child);
}

void DialogSprite::setNameTable(util::Hashtable* table)
{
    // Referenced before the old table is released, so passing the current table again does not
    // destroy it.
    if (table)
        table->addRef();
    lang::release(nameTable);
    nameTable = table;
    // A dialog that was filled while hidden lets its pictures go until update sees it visible.
    if (!visible && imagesLoaded)
        unloadImages();
}

void DialogSprite::setNameTable(DataLoader* loader) { setNameTable(loader->names); }

void DialogSprite::reloadImages()
{
    imagesLoaded = true;
    FancyContainer::reloadImages();
}

void DialogSprite::unloadImages()
{
    imagesLoaded = false;
    FancyContainer::unloadImages();
}

// Unlike reloadImages, this leaves imagesLoaded unchanged.
void DialogSprite::reloadVisibleImages() { FancyContainer::reloadImages(); }

bool DialogSprite::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    // Pictures of a hidden dialog go before the base update, and those of a dialog just shown come
    // back after it, so visibility changed during the update is already respected.
    if (!visible && imagesLoaded)
        unloadImages();
    const bool changed = FancyContainer::update(frame, dirtyRect, screenArea);
    if (visible && !imagesLoaded)
        reloadImages();
    return changed;
}

// Reaches buttons in nested dialogs too, through recursion.
void DialogSprite::setButtonsToggle(bool flag)
{
    lang::ObjectLock hold(&children, true);
    for (int32_t i = children.count() - 1; i >= 0; --i) {
        SpriteBase* child = childAtIndex(i);
        if (ButtonMixin* button = ButtonMixin::of(child))
            button->fireOnRelease = flag;
        else if (DialogSprite* dialog = asDialog(child))
            dialog->setButtonsToggle(flag);
    }
}

int32_t DialogSprite::dialogAction(const lang::String& pending)
{
    lang::ObjectLock hold(&children, true);
    for (int32_t i = children.count() - 1; i >= 0; --i) {
        if (DialogSprite* dialog = asDialog(childAtIndex(i))) {
            const int32_t r = dialog->dialogAction(pending);
            // Results outside 1 to 3 are ignored and the search goes on. Hidden dialogs are asked
            // as well, unlike in takeCommand.
            if (r >= 1 && r <= 3)
                return r;
        }
    }
    return 0;
}

int32_t DialogSprite::takeCommandForInput(const lang::String& pending, lang::String& out, int32_t)
{
    return takeCommand(pending, out);
}

int32_t DialogSprite::takeCommand(const lang::String& pending, lang::String& out)
{
    lang::ObjectLock hold(&children, true);
    for (int32_t i = children.count() - 1; i >= 0; --i) {
        DialogSprite* dialog = asDialog(childAtIndex(i));
        if (dialog && dialog->visible) {
            // The first visible child dialog with a nonzero result ends the search, and out is
            // whatever it wrote.
            if (const int32_t r = dialog->takeCommand(pending, out))
                return r;
        }
    }
    return 0;
}

void DialogSprite::toLocal(int32_t& px, int32_t& py)
{
    // screenToLocal works on offsets from the centre, so the centre is subtracted first and half
    // the size added last. If it changes nothing, point 160, 130 in a 100 by 60 dialog centred at
    // 200, 150 becomes -40, -20 and then 10, 10.
    px -= centerX;
    py -= centerY;
    screenToLocal(px, py);
    px += boundsWidth >> 1;
    py += boundsHeight >> 1;
}

int32_t DialogSprite::takeChildCommand(DialogSprite* child, int32_t otherwise)
{
    // Copied first because it is both the pending command given to the child and the result when
    // takeCommand returns 0. A return of 1 replaces it with out; 2 or 3 clears it and reports the
    // event as taken.
    command = child->command;
    lang::String out;
    switch (child->takeCommand(command, out)) {
    case 0: return 1;
    case 1: command = out; return 1;
    case 2:
    case 3: command = ""; return 3;
    default: return otherwise;
    }
}

int32_t DialogSprite::mousePressed(window::Event* event)
{
    // Kept in the coordinates of the incoming event, which dragTo compares with later moves.
    lastX = event->x;
    lastY = event->y;
    command = "";
    armedName = "";
    if (!visible)
        return 0;
    // A modal dialog also takes presses outside itself, so nothing behind it reacts.
    if (!hittest(event->x, event->y))
        return modal ? 3 : 0;
    if (isFadingOut())
        return 3;
    int32_t lx = event->x, ly = event->y;
    toLocal(lx, ly);
    lang::ObjectLock hold(&children, true);
    for (int32_t i = children.count() - 1; i >= 0; --i) {
        SpriteBase* child = childAtIndex(i);
        // Handling the press may remove the child, so it is kept alive for this pass.
        ReferenceHold keep(child);
        if (ButtonMixin* button = ButtonMixin::of(child)) {
            if (!button->hittestAndEnabled(lx, ly))
                continue;
            // True makes the press itself the click. Otherwise the button is now selected, and
            // arming its name lets the release decide.
            if (button->takeClick()) {
                command = child->name;
                return 1;
            }
            armedName = child->name;
            return 3;
        }
        DialogSprite* dialog = asDialog(child);
        // A modal child is offered the press even when the point lies outside it.
        if (!dialog || !dialog->visible || !(dialog->hittest(lx, ly) || dialog->modal))
            continue;
        int32_t r;
        {
            PointOverride local(event, lx, ly);
            r = dialog->mousePressed(event);
        }
        if (r == 3) {
            armedName = dialog->name;
            return 3;
        }
        if (r != 0) {
            // The child is armed even though a command is ready, so that it also gets the release.
            armedName = dialog->name;
            return takeChildCommand(dialog, 1);
        }
        // A modal child keeps the press; beneath a non-modal one the
        // children no longer get it.
        if (dialog->modal)
            armedName = dialog->name;
        break;
    }
    // Reached when no button was hit and no child dialog gave a result, so the press landed on the
    // dialog's own surface or beneath such a child.
    if (draggable)
        dragging = true;
    return 3;
}

int32_t DialogSprite::mouseReleased(window::Event* event)
{
    if (dragging) {
        dragging = false;
        return 3;
    }
    if (armedName.isEmpty())
        return 0;
    int32_t lx = event->x, ly = event->y;
    toLocal(lx, ly);
    SpriteBase* child = sprite(armedName);
    // Cleared before the release is passed on, so one press leads to one release.
    armedName = "";
    if (!child)
        return 0;
    ReferenceHold keep(child);
    if (DialogSprite* dialog = asDialog(child)) {
        int32_t r;
        {
            PointOverride local(event, lx, ly);
            r = dialog->mouseReleased(event);
        }
        if (r == 0 || r == 3)
            return r;
        return takeChildCommand(dialog, r);
    }
    if (ButtonMixin* button = ButtonMixin::of(child)) {
        // A release off the button deselects it and gives no command, which lets a user cancel a
        // click.
        if (button->releaseHit(lx, ly)) {
            command = child->name;
            return 1;
        }
    }
    return 0;
}

void DialogSprite::dragTo(int32_t px, int32_t py)
{
    // Moves by the pointer's distance since the last event. From left 600 with width 300, a move
    // from 650 to 700 gives 650, and the right edge then pulls it back to 500.
    int32_t newLeft = std::max(x() + px - lastX, 0);
    int32_t newTop = std::max(y() + py - lastY, 0);
    // Checked after the left edge, so a dialog wider than the playfield ends at a negative left:
    // width 900 gives -100.
    if (newLeft + boundsWidth > playfieldWidth)
        newLeft = playfieldWidth - boundsWidth;
    if (newTop + boundsHeight > playfieldHeight)
        newTop = playfieldHeight - boundsHeight;
    setPosition(newLeft, newTop);
    // Follows the pointer even when the edge stopped the dialog, so moving back takes effect at
    // once.
    lastX = px;
    lastY = py;
}

bool DialogSprite::mouseMoved(window::Event* event)
{
    if (draggable && dragging) {
        dragTo(event->x, event->y);
        return false;
    }
    int32_t lx = event->x, ly = event->y;
    toLocal(lx, ly);
    bool found = false, blocked = false;
    lang::ObjectLock hold(&children, true);
    for (int32_t i = children.count() - 1; i >= 0; --i) {
        SpriteBase* child = childAtIndex(i);
        if (!child->visible)
            continue;
        ReferenceHold keep(child);
        if (DialogSprite* dialog = asDialog(child)) {
            if (blocked || !(dialog->hittest(lx, ly) || dialog->modal))
                continue;
            PointOverride local(event, lx, ly);
            if (dialog->mouseMoved(event))
                found = true;
            // Nothing beneath a modal child is told of the move, not even buttons with hover
            // looks.
            if (dialog->modal)
                break;
            // From here on lower dialogs are skipped and no lower child can set found.
            blocked = true;
        } else if (child->wantsMouse()) {
            // Hover looks follow the pointer even beneath a child dialog.
            if (child->mouseOver(lx, ly) && !blocked)
                found = true;
        } else if (child->mouseOverCursor != -1 && !blocked && child->hittest(lx, ly)) {
            found = true;
        }
    }
    return found;
}

int32_t DialogSprite::keyTyped(window::Event* event)
{
    lang::ObjectLock hold(&children, true);
    for (int32_t i = children.count() - 1; i >= 0; --i) {
        DialogSprite* dialog = asDialog(childAtIndex(i));
        // Keys go to child dialogs that are both visible and open; the first nonzero result ends
        // the search.
        if (!dialog || !dialog->visible || !dialog->isOpen())
            continue;
        ReferenceHold keep(dialog);
        if (const int32_t r = dialog->keyTyped(event))
            return takeChildCommand(dialog, r);
    }
    return 0;
}

} // namespace sprite
