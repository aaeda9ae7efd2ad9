#pragma once
#include "games/larder/engine/AnimateSprite.h"
#include "oldengine/lang/Class.h"

namespace larder {

// A clickable image button whose frame follows its state: 0 disabled, 1 up,
// 2 hover, 3 down (latched), 4 down-hover, 5 pressed, 6 pressed-down. A
// state's frame of -1 hides the button. In Larder a press gives the
// command at once (fire-on-release mode exists but nothing sets it).
class ButtonSprite : public AnimateSprite {
public:
    // The record the data loader makes the class by.
    class ButtonSpriteClass : public lang::ClassOf<ButtonSprite> {
    public:
        ButtonSpriteClass() : ClassOf("ButtonSprite") {}
    };

    enum State { disabled, up, hover, down, downHover, pressed, pressedDown, stateCount };

    ButtonSprite();

    bool isInstanceOf(const char* className) const override;
    void reportDrawn(platform::FrameReport& report, const ReportPlace& place) override;
    const char* getClassName() const override { return "ButtonSprite"; }

    bool init(ImageArray& images, lang::IntArray& numbers) override;
    void setVisible(bool visible) override;
    bool hittest(int32_t px, int32_t py) override { return Sprite::hittest(px, py); }
    Sprite* clone() override;
    void unloadImage() override;

    // Hover update; true when the pointer is inside an enabled button.
    virtual bool mouseOver(int32_t px, int32_t py);
    // True when the press gives the command now.
    virtual bool takeClick();
    virtual bool releaseHit(int32_t px, int32_t py);
    virtual bool hittestEnabled(int32_t px, int32_t py);
    virtual bool hittestPixelEnabled(int32_t px, int32_t py);

    void setStateFrames(int32_t hoverFrame, int32_t upFrame, int32_t disabledFrame, int32_t downFrame,
                        int32_t downHoverFrame, int32_t pressedFrame, int32_t pressedDownFrame);
    // A state outside 0-6 is logged and ignored.
    void setState(int32_t s);
    int32_t getState() const { return state; }
    // True in the latched down states, with or without the pointer over it.
    bool isDown() const { return state == down || state == downHover; }
    void enable(bool on);
    void setSelected(bool on);

    bool fireOnRelease = false;

protected:
    int32_t stateFrames[stateCount] = {0, 0, 0, -1, -1, 0, -1};
    int32_t state = disabled;
    bool selected = false;
};

} // namespace larder
