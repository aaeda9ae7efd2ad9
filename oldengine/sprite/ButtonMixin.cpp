/*
 * Moves a button between its seven states as the pointer, the program and clicks act on it. The
 * event methods work out the next state from the current one and the selected flag, then pass it
 * to setState, which stores it once applyState agrees. The free functions at the end do the same
 * for a sprite that may have no button part.
 */
#include "oldengine/sprite/ButtonMixin.h"

#include "oldengine/sprite/SpriteBase.h"

namespace sprite {

bool ButtonMixin::setState(int32_t s)
{
    if (s == state || s < disabled || s > selectedDown)
        return false;
    if (!applyState(s))
        return false;
    state = s;
    return true;
}

void ButtonMixin::enable(bool on)
{
    if (!on)
        setState(disabled);
    else if (state != down && state != downHover)
        setState(up);
}

void ButtonMixin::setHover(bool inside)
{
    if (state == disabled)
        return;
    const bool pressed = state == down || state == downHover;
    // The selected flag outlasts the selected look: leaving turns selectedUp into up, and coming
    // back restores selectedUp because the flag is still set.
    if (inside && selected)
        setState(pressed ? selectedDown : selectedUp);
    else if (inside)
        setState(pressed ? downHover : over);
    else
        setState(pressed || state == selectedDown ? down : up);
}

void ButtonMixin::setSelected(bool on)
{
    if (state == disabled)
        return;
    selected = on;
    if (on && (state == up || state == over))
        setState(selectedUp);
    else if (on && (state == down || state == downHover))
        setState(selectedDown);
    else if (!on && state == selectedUp)
        setState(up);
    else if (!on && state == selectedDown)
        setState(down);
}

bool ButtonMixin::takeClick()
{
    if (!fireOnRelease)
        return true;
    setSelected(true);
    return false;
}

bool ButtonMixin::releaseHit(int32_t px, int32_t py)
{
    // Deselecting comes first, so a release that misses also ends the selected look.
    setSelected(false);
    return hittestAndEnabled(px, py);
}

ButtonMixin* ButtonMixin::of(SpriteBase* sprite) { return dynamic_cast<ButtonMixin*>(sprite); }

void setButtonState(SpriteBase* sprite, int32_t state)
{
    if (ButtonMixin* button = ButtonMixin::of(sprite))
        button->setState(state);
}

void enableButton(SpriteBase* sprite, bool on)
{
    if (ButtonMixin* button = ButtonMixin::of(sprite))
        button->enable(on);
}

} // namespace sprite
