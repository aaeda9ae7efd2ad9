/*
 * Shows the cell of an image grid that belongs to the button's current state. State changes arrive
 * from ButtonMixin through applyState, which looks the cell up in stateFrames and sets the cursor.
 * init fills that table from the manifest numbers before it applies a first state, since the
 * state's cell must be known by then.
 */
#include "oldengine/sprite/ButtonSprite.h"

#include "oldengine/lang/Array.h"

#include <algorithm>

namespace sprite {

namespace {
ButtonSprite::ButtonSpriteClass buttonSpriteClass;
} // namespace

ButtonSprite::ButtonSprite()
{
    bindLuaClass(luaClass);
    rectangularHit = true;
    setFrame(stateFrames[disabled]);
}

bool ButtonSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ButtonSprite") || AnimateSprite::isInstanceOf(className);
}

bool ButtonSprite::applyState(int32_t s)
{
    mouseOverCursor = s != disabled ? 1 : 0;
    // Refusing leaves a latched button in down, with its down cell still shown, when the pointer
    // moves over it.
    if (s == downHover && stateFrames[downHover] == -1)
        return false;
    setFrame(stateFrames[s]);
    return true;
}

void ButtonSprite::setStateFrames(int32_t overCell, int32_t upCell, int32_t disabledCell, int32_t downCell,
                                  int32_t downHoverCell, int32_t selectedCell, int32_t selectedDownCell)
{
    stateFrames[over] = overCell;
    stateFrames[up] = upCell;
    stateFrames[disabled] = disabledCell;
    stateFrames[down] = downCell;
    // When both down cells are -1, as init passes them, this entry stays -1 and applyState refuses
    // downHover.
    stateFrames[downHover] = downHoverCell == -1 ? downCell : downHoverCell;
    stateFrames[selectedUp] = selectedCell == -2 ? overCell : selectedCell;
    // Reads the downHover entry just written, so it must follow that line.
    stateFrames[selectedDown] = selectedDownCell == -2 ? stateFrames[downHover] : selectedDownCell;
    // The state has not changed, but its cell may have, so the frame is set again.
    setFrame(stateFrames[state]);
}

bool ButtonSprite::hittest(int32_t px, int32_t py)
{
    return rectangularHit ? SpriteBase::hittest(px, py) : hittestImage(px, py);
}

bool ButtonSprite::hittestAndEnabled(int32_t px, int32_t py) { return visible && hittest(px, py) && isEnabled(); }

bool ButtonSprite::mouseOver(int32_t px, int32_t py)
{
    if (!isEnabled() || !isShowing())
        return false;
    // Hover tests the image's pixels even when rectangularHit makes hittest use the rectangle.
    const bool inside = hittestImage(px, py);
    setHover(inside);
    return inside;
}

void ButtonSprite::unloadImage()
{
    if (state == over || state == selectedUp)
        setState(up);
    else if (state == downHover || state == selectedDown)
        setState(down);
    AnimateSprite::unloadImage();
}

void ButtonSprite::copyStateTo(ButtonSprite* other)
{
    AnimateSprite::copyStateTo(other);
    std::copy(std::begin(stateFrames), std::end(stateFrames), std::begin(other->stateFrames));
    // Assigned directly, so applyState does not run on the copy.
    other->state = state;
    other->fireOnRelease = fireOnRelease;
    other->selected = selected;
}

SpriteBase* ButtonSprite::clone()
{
    auto* copy = new ButtonSprite;
    copyStateTo(copy);
    return copy;
}

bool ButtonSprite::init(window::ImageArray* images, lang::IntArray* numbers)
{
    initGrid(images, numbers);
    const int32_t count = numbers ? numbers->length() : 0;
    auto number = [&](int32_t i) { return (*numbers)[i]; };
    // Cells 2, 1, 0 give over 2, up 1 and disabled 0; selectedUp then takes 2, and both down-hover
    // and selectedDown end as -1.
    if (count >= 7)
        setStateFrames(number(4), number(5), number(6), -1, -1, -2, -2);
    if (count >= 8)
        setState(number(7));
    return true;
}

} // namespace sprite
