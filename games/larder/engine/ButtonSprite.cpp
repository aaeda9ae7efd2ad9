/*
 * Keeps a button's picture in step with its state: setState looks up the state's cell in
 * stateFrames, then shows that frame or hides the sprite. The pointer and command methods pick the
 * next state from the current one and the selected flag, and change the picture through setState.
 * Cells have to be set before a state is chosen, as init does, because setStateFrames alone
 * changes nothing on screen.
 */
#include "games/larder/engine/ButtonSprite.h"
#include "platform/system/FrameReport.h"

#include "platform/system/DebugLog.h"

#include <string>

namespace larder {

ButtonSprite::ButtonSpriteClass buttonSpriteClass;

ButtonSprite::ButtonSprite()
{
    visible = false;
    showing = false;
}

bool ButtonSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ButtonSprite") || AnimateSprite::isInstanceOf(className);
}

bool ButtonSprite::init(ImageArray& images, lang::IntArray& numbers)
{
    if (images.length() > 0)
        setImage(images.get(0));
    if (numbers.length() >= 2)
        setPosition(numbers[0], numbers[1]);
    // Missing numbers fall back to a 1 x 1 grid and frame 0. With fewer than eight numbers no
    // state is applied, so the button stays disabled and hidden as constructed.
    setGrid(numbers.length() > 2 ? numbers[2] : 1, numbers.length() > 3 ? numbers[3] : 1);
    auto number = [&](int32_t i) { return numbers.length() > i ? numbers[i] : 0; };
    setStateFrames(number(4), number(5), number(6), -1, -1, -2, -2);
    if (numbers.length() >= 8)
        setState(numbers[7]);
    return true;
}

void ButtonSprite::setStateFrames(int32_t hoverFrame, int32_t upFrame, int32_t disabledFrame, int32_t downFrame,
                                  int32_t downHoverFrame, int32_t pressedFrame, int32_t pressedDownFrame)
{
    stateFrames[hover] = hoverFrame;
    stateFrames[up] = upFrame;
    stateFrames[disabled] = disabledFrame;
    stateFrames[down] = downFrame;
    // -1 and -2 here mean "take another state's frame". Frames 2, 0, 3 from init give hover 2, up
    // 0, disabled 3, down and downHover -1, pressed 2 and pressedDown -1. downHover must be
    // settled before pressedDown copies it.
    stateFrames[downHover] = downHoverFrame == -1 ? downFrame : downHoverFrame;
    stateFrames[pressed] = pressedFrame == -2 ? hoverFrame : pressedFrame;
    stateFrames[pressedDown] = pressedDownFrame == -2 ? stateFrames[downHover] : pressedDownFrame;
}

void ButtonSprite::setState(int32_t s)
{
    if (s < 0 || s >= stateCount) {
        platform::debugLog("ButtonSprite " + std::string(name.c_str()) + ": no state " + std::to_string(s));
        return;
    }
    const int32_t cell = stateFrames[s];
    if (cell == -1) {
        // The base call is needed: the override would call enable(false) and, as state is not
        // stored yet, recurse without end when the disabled cell is -1.
        Sprite::setVisible(false);
    } else {
        setFrame(cell);
        if (!visible)
            Sprite::setVisible(true);
    }
    state = s;
}

void ButtonSprite::enable(bool on)
{
    if (!on)
        setState(disabled);
    else if (state != down && state != downHover)
        setState(up);
}

void ButtonSprite::setSelected(bool on)
{
    selected = on;
    if (on) {
        if (state == up || state == hover)
            setState(pressed);
        else if (state == down || state == downHover)
            setState(pressedDown);
    } else if (state == pressed) {
        setState(up);
    } else if (state == pressedDown) {
        setState(down);
    }
}

bool ButtonSprite::mouseOver(int32_t px, int32_t py)
{
    // Without this exit a disabled button would go to hover or up as the pointer moved.
    if (state == disabled)
        return false;
    if (hittest(px, py)) {
        if (selected)
            setState(state == down || state == downHover ? pressedDown : pressed);
        else if (state == down || state == downHover)
            setState(stateFrames[downHover] != -1 ? downHover : state);
        else
            setState(hover);
        return true;
    }
    // selected stays set when the pointer leaves a held button, so coming back shows it pressed
    // again.
    setState(state == down || state == downHover || state == pressedDown ? down : up);
    return false;
}

bool ButtonSprite::takeClick()
{
    if (fireOnRelease) {
        setSelected(true);
        return false;
    }
    return true;
}

bool ButtonSprite::releaseHit(int32_t px, int32_t py)
{
    setSelected(false);
    return hittestEnabled(px, py);
}

bool ButtonSprite::hittestEnabled(int32_t px, int32_t py) { return hittest(px, py) && state != disabled; }

bool ButtonSprite::hittestPixelEnabled(int32_t px, int32_t py) { return hittestPixel(px, py) && state != disabled; }

void ButtonSprite::setVisible(bool on)
{
    // Disabling may show the disabled frame, so the sprite is hidden after it. Showing the button
    // again does not enable it.
    if (!on && state != disabled)
        enable(false);
    Sprite::setVisible(on);
}

Sprite* ButtonSprite::clone()
{
    auto* copy = new ButtonSprite();
    copyAnimationInto(copy);
    std::copy(std::begin(stateFrames), std::end(stateFrames), copy->stateFrames);
    copy->state = state;
    return copy;
}

void ButtonSprite::unloadImage()
{
    if (state == hover || state == pressed)
        setState(up);
    else if (state == downHover || state == pressedDown)
        setState(down);
    Sprite::unloadImage();
}

void ButtonSprite::reportDrawn(platform::FrameReport& report, const ReportPlace& place)
{
    if (isShowing())
        reportAsWidget(report, place);
}

} // namespace larder
