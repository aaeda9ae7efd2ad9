/*
 * Runs the transition demo without a window. One test plays all stages, painting and stepping in
 * turn as the demo's owner would, and checks that each ends in time and leaves no graphics state
 * open. The other lets the demo's Lua script move the ball and compares its place with the
 * formula. Lua is switched by global state, so that test turns it on for itself and off again at
 * its end.
 */
#include "oldengine/sprite/demo/TransitionDemo.h"
#include "oldengine/sprite/ImageSprite.h"
#include "oldengine/sprite/LuaHost.h"
#include "oldengine/sprite/TransitionBase.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/SoftwareScreenGraphics.h"

#include <gtest/gtest.h>

#include <cmath>

using transitiondemo::TransitionDemo;

namespace {

// The software screen without the pixel work of pictures: the run checks
// the transitions' course, and the golden pictures their looks.
class QuickScreen : public testing_support::SoftwareScreenGraphics {
public:
    QuickScreen() : SoftwareScreenGraphics(TransitionDemo::screenWidth, TransitionDemo::screenHeight) {}
    // Reports success without drawing, so the demo carries on as if the picture had been shown.
    bool drawImage(window::ImageBase*, int32_t, int32_t, const util::RectangleNM&, double, double, double,
                   int32_t) override
    {
        return true;
    }
    bool drawImage(window::ImageBase*, int32_t, int32_t) override { return true; }
};

} // namespace

TEST(TransitionDemo, EveryCodeRunsToItsEndOnTheCardAndOnTheScreen)
{
    QuickScreen screen;
    auto* demo = new TransitionDemo;
    EXPECT_EQ(demo->stageCount(), 52);
    demo->startStage(0);
    int32_t frames = 0;
    int32_t lastStage = 0;
    int32_t stageFrames = 0;
    // The limit of 5000 frames keeps a stuck demo from looping for ever; the check of finished()
    // after the loop then fails.
    while (!demo->finished() && frames < 5000) {
        demo->paint(&screen);
        demo->step();
        ++frames;
        ++stageFrames;
        if (demo->stage() != lastStage) {
            // 24 frames, a few more for the batch styles and the pause
            // of the two-wave ones, and the gap between stages.
            EXPECT_LE(stageFrames, 24 + 40 + TransitionDemo::pauseFrames) << "stage " << lastStage;
            // Whatever the last transition did to the card, it must be visible again when the next
            // stage starts.
            EXPECT_TRUE(demo->card()->isVisible());
            lastStage = demo->stage();
            stageFrames = 0;
        }
    }
    EXPECT_TRUE(demo->finished());
    EXPECT_EQ(screen.openStates(), 0);
    demo->release();
}

TEST(TransitionDemo, ItsScriptDrivesTheBallWhenLuaIsOn)
{
    testing_support::MessageBoxRecorder boxes;
    sprite::LuaHost::restart();
    // The folder is set after the restart and before the demo loads its script.
    sprite::LuaHost::instance().setScriptFolder(lang::String("demo/scripts"));
    sprite::luaDisabled = false;
    {
        auto* demo = new TransitionDemo;
        ASSERT_TRUE(demo->runScript());
        for (int32_t i = 0; i < 10; ++i)
            demo->step();
        const sprite::SpriteBase* ball = demo->ball();
        // Ten steps bring the angle to 0.5, or 0.05 a step, on an ellipse around (400, 300).
        // Adding 0.5 before floor rounds to the nearest pixel: 680.83 gives 681 across and 410.27
        // gives 410 down.
        EXPECT_EQ(ball->centerX, int32_t(std::floor(400 + 320 * std::cos(0.5) + 0.5)));
        EXPECT_EQ(ball->centerY, int32_t(std::floor(300 + 230 * std::sin(0.5) + 0.5)));
        demo->release();
    }
    // No message box may have come up while the script ran.
    EXPECT_TRUE(boxes.shown().empty());
    sprite::luaDisabled = true;
    sprite::LuaHost::restart();
}
