#pragma once
#include "oldengine/sprite/BoundsSprite.h"
#include "oldengine/sprite/ButtonMixin.h"

namespace sprite {

// An invisible button: a rectangle that reacts to the pointer like a button
// and draws nothing, laid over parts of a picture that act as buttons. Its
// command is its sprite name. Manifest numbers: x, y, width, height, and
// optionally the first state (else disabled).
class RectButtonSprite : public BoundsSprite, public ButtonMixin {
public:
    class RectButtonSpriteClass : public lang::ClassOf<RectButtonSprite> {
    public:
        RectButtonSpriteClass() : ClassOf("RectButtonSprite") {}
    };

    RectButtonSprite();

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "RectButtonSprite"; }
    // Its Lua class, which the constructor gives the sprite's table.
    static const LuaClassBinding luaClass;
    bool init(window::ImageArray* images, lang::IntArray* numbers) override;
    // A rectangle button again, in the same state.
    SpriteBase* clone() override;
    bool wantsMouse() override { return true; }
    bool mouseOver(int32_t px, int32_t py) override;
    void setHover(bool inside) override { ButtonMixin::setHover(inside); }
    // Never drawn, whatever visible says.
    bool isShowing() override { return false; }

    // Accepts every state; the hand cursor while enabled.
    bool applyState(int32_t s) override;
    // Hit and enabled; visibility is not asked.
    bool hittestAndEnabled(int32_t px, int32_t py) override { return hittest(px, py) && isEnabled(); }
};

} // namespace sprite
