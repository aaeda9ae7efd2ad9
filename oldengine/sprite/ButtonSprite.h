#pragma once
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"

namespace sprite {

// An animated image button: the cell shown follows the button state, and
// the hand cursor shows over it while it is enabled. Its command is its
// sprite name. Manifest numbers: x, y, columns, rows, the over, up and
// disabled cells, and optionally the first state (else disabled).
class ButtonSprite : public AnimateSprite, public ButtonMixin {
public:
    class ButtonSpriteClass : public lang::ClassOf<ButtonSprite> {
    public:
        ButtonSpriteClass() : ClassOf("ButtonSprite") {}
    };

    ButtonSprite();

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ButtonSprite"; }
    // Its Lua class, which the constructor gives the sprite's table.
    static const LuaClassBinding luaClass;
    bool init(window::ImageArray* images, lang::IntArray* numbers) override;
    SpriteBase* clone() override;
    bool wantsMouse() override { return true; }
    void reportDrawn(platform::FrameReport& report, window::Graphics& g) override { reportAsWidget(report, g); }
    // Hover from the pixels of the cell shown; false while disabled or not
    // showing.
    bool mouseOver(int32_t px, int32_t py) override;
    void setHover(bool inside) override { ButtonMixin::setHover(inside); }
    bool hittest(int32_t px, int32_t py) override;
    // Leaves the hover looks before the pixels go.
    void unloadImage() override;

    // Refuses the down-hover state when it has no cell.
    bool applyState(int32_t s) override;
    // Visible, hit and enabled.
    bool hittestAndEnabled(int32_t px, int32_t py) override;

    // The cells of the states. downHover -1: the down cell; selected -2: the
    // over cell; selectedDown -2: the down-hover cell.
    void setStateFrames(int32_t overCell, int32_t upCell, int32_t disabledCell, int32_t downCell, int32_t downHoverCell,
                        int32_t selectedCell, int32_t selectedDownCell);
    void copyStateTo(ButtonSprite* other);

    int32_t stateFrames[7] = {0, 0, 0, -1, -1, 0, -1};
};

} // namespace sprite
