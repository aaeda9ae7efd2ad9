#pragma once
#include <cstdint>

namespace sprite {

class SpriteBase;

// The state machine of image and rectangle buttons. States: 0 disabled,
// 1 up, 2 over (the pointer above an up button), 3 down (latched, the
// pointer elsewhere), 4 down with the pointer above, 5 selected (pressed in
// fire-on-release mode), 6 selected and down. Every change goes through
// setState, which asks applyState whether the new state is accepted.
class ButtonMixin {
public:
    enum State : int32_t { disabled = 0, up = 1, over = 2, down = 3, downHover = 4, selectedUp = 5, selectedDown = 6 };

    virtual ~ButtonMixin() = default;

    // Shows the state; false refuses it.
    virtual bool applyState(int32_t) { return true; }
    // Deselects the button, then whether the release at the point counts.
    virtual bool releaseHit(int32_t px, int32_t py);
    // Whether a press at the point hits the button while it is enabled.
    virtual bool hittestAndEnabled(int32_t px, int32_t py) = 0;

    // False, and nothing done, for the current state, a state outside 0-6
    // or one applyState refuses.
    bool setState(int32_t s);
    // On: up, unless down; off: disabled.
    void enable(bool on);
    // Over or up (selected or down forms kept); ignored while disabled.
    void setHover(bool inside);
    // Ignored while disabled.
    void setSelected(bool on);
    // Whether the press itself is the click: with fireOnRelease the press
    // only selects the button and its release decides.
    bool takeClick();
    bool isEnabled() const { return state != disabled; }

    // The button part of a sprite that has one (image and rectangle
    // buttons), else null.
    static ButtonMixin* of(SpriteBase* sprite);

    int32_t state = disabled;
    bool fireOnRelease = false;
    bool selected = false;
};

// Sets the state, or the enabling, of a sprite's button part; a sprite
// without one, or none, is left alone.
void setButtonState(SpriteBase* sprite, int32_t state);
void enableButton(SpriteBase* sprite, bool on);

} // namespace sprite
