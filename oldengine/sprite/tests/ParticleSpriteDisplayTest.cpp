// A particle effect drawn through the Direct3D screen keeps showing when the
// frame goes full screen and back, and when the frame's graphics are made
// anew.
#include "oldengine/sprite/RadialSpritePSX.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"
#include "platform/window/EventPump.h"
#include "testing/DirectScreenFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class ParticleSpriteDisplayTest : public testing_support::DirectScreenTest {
protected:
    // The lit pixels of one paint of the effect over black.
    int litPixels(sprite::RadialSpritePSX& effect)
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
    // A burst of points in rings round the centre, as a shop's sparkle.
    sprite::RadialSpritePSX effect(1, 2);
    effect.random.setSeed(5);
    sprite::RadialSpritePSX::sharedRandom().setSeed(13);
    effect.setPosition(400, 300);
    effect.setPattern(1, 2);
    for (int32_t frameNumber = 1; frameNumber <= 8; ++frameNumber)
        sprite_test::step(effect, frameNumber);
    const int before = litPixels(effect);
    ASSERT_GT(before, 1000);
    const uint32_t windowId = frame->getFrameWindow()->id();

    switchFromAnotherThread(true);
    // The points go out in batches through a ring, whose place differs from
    // paint to paint: a pixel or two of overlap may differ.
    const int tolerance = before / 100;
    EXPECT_NEAR(before, litPixels(effect), tolerance) << "in full screen";
    switchFromAnotherThread(false);
    EXPECT_EQ(windowId, frame->getFrameWindow()->id()) << "the same system window throughout";
    EXPECT_NEAR(before, litPixels(effect), tolerance) << "back in a window";

    // Graphics made anew leave the old renderer behind: the effect makes
    // itself another.
    lang::release(graphics);
    frame->disposeGraphics();
    graphics = static_cast<window::GraphicsWWinDX*>(frame->getGraphics());
    EXPECT_NEAR(before, litPixels(effect), tolerance) << "through new graphics";
}

} // namespace
