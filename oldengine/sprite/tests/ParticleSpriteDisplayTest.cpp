// A particle effect drawn through the Direct3D screen keeps showing when the
// frame goes full screen and back, and when the frame's graphics are made
// anew.
#include "oldengine/sprite/ParticleSpritePSX.h"
#include "platform/window/EventPump.h"
#include "testing/DirectScreenFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class ParticleSpriteDisplayTest : public testing_support::DirectScreenTest {
protected:
    // The lit pixels of one paint of the effect over black.
    int litPixels(sprite::ParticleSpritePSX& effect)
    {
        const testing_support::Picture picture = paint([&](window::GraphicsWWinDX& g) { effect.draw(&g); });
        int lit = 0;
        for (uint32_t p : picture.pixels)
            lit += (p & 0x00FFFFFFu) != 0;
        return lit;
    }

    // Switches the frame on another thread, as a threaded canvas's input
    // does: the switch waits for the window thread's messages.
    static void switchFromAnotherThread(bool on)
    {
        std::thread([on] { frame->setFullScreen(on, true); }).join();
        EXPECT_NE(on, frame->m_bFullScreen) << "switched off the window thread";
        platform::EventPump pump;
        for (int i = 0; i < 50 && frame->m_bFullScreen != on; ++i) {
            pump.pump();
            pump.wait(10);
        }
        EXPECT_EQ(on, frame->m_bFullScreen);
    }
};

TEST_F(ParticleSpriteDisplayTest, AnEffectShowsAfterFullScreenAndBackAndAfterNewGraphics)
{
    sprite::ParticleSpritePSX effect(300);
    effect.random.setSeed(5);
    effect.setPosition(400, 300);
    effect.particleSize = 4.0f;
    effect.setLifeSeconds(10.0, 0.0, 0.0);
    effect.restart();
    for (int32_t frameNumber = 1; frameNumber <= 5; ++frameNumber) {
        util::RectangleNM dirty;
        effect.update(frameNumber, dirty, nullptr);
    }
    const int before = litPixels(effect);
    ASSERT_GT(before, 300);
    const uint32_t windowId = frame->getFrameWindow()->id();

    switchFromAnotherThread(true);
    EXPECT_EQ(before, litPixels(effect)) << "in full screen";
    switchFromAnotherThread(false);
    EXPECT_EQ(windowId, frame->getFrameWindow()->id()) << "the same system window throughout";
    EXPECT_EQ(before, litPixels(effect)) << "back in a window";

    // Graphics made anew leave the old renderer behind: the effect makes
    // itself another.
    lang::release(graphics);
    frame->disposeGraphics();
    graphics = static_cast<window::GraphicsWWinDX*>(frame->getGraphics());
    EXPECT_EQ(before, litPixels(effect)) << "through new graphics";
}

} // namespace
