#pragma once
// What an older game's window shows against what its frame drew.
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/window/Frame.h"
#include "oldengine/window/Graphics.h"
#include "testing/WindowPixels.h"

#include <gtest/gtest.h>

namespace larder_shared {

// A block of the picture, block x block pixels on a grid of that step,
// that is all black: the screen's clear showing where no picture lies.
inline bool hasBlackBlock(const testing_support::Picture& picture, int block)
{
    for (int top = 0; top + block <= picture.height; top += block)
        for (int left = 0; left + block <= picture.width; left += block) {
            bool black = true;
            for (int y = top; y < top + block && black; ++y)
                for (int x = left; x < left + block && black; ++x)
                    black = (picture.at(x, y) & 0xFFFFFFu) == 0;
            if (black)
                return true;
        }
    return false;
}

// The frame's Direct3D back buffer, the last picture the game drew, covers
// the screen (no block of 32 x 32 pixels is left black), and what the X
// server shows in its window now is that picture (fitted where the window
// covers a desktop of another size). The canvas's monitor is held
// meanwhile: no paint comes between the two readings.
inline ::testing::AssertionResult showsItsFrame(window::Frame* frame, sprite::GameCanvas3* canvas)
{
    lang::ObjectLock hold(canvas, true);
    window::Graphics* graphics = frame->getGraphics();
    if (!graphics || !frame->getFrameWindow())
        return ::testing::AssertionFailure() << "the frame has no window";
    testing_support::Picture drawn;
    drawn.width = frame->m_clientWidth;
    drawn.height = frame->m_clientHeight;
    drawn.pixels.resize(static_cast<std::size_t>(drawn.width) * static_cast<std::size_t>(drawn.height));
    graphics->getBackBuffer(0, 0, drawn.width, drawn.height, drawn.pixels.data());
    graphics->release();
    for (uint32_t& pixel : drawn.pixels)
        pixel |= 0xFF000000u;
    if (hasBlackBlock(drawn, 32))
        return ::testing::AssertionFailure() << "the drawn frame leaves a part of the screen black";
    return testing_support::showsPicture(testing_support::windowPixels(*frame->getFrameWindow()), drawn, 8);
}

} // namespace larder_shared
