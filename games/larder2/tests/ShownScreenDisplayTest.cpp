// Larder2 started as a player starts it on a display without a mode of its
// size: full screen over the desktop without a message, then windowed and
// full screen again. Its render thread paints; what the X window shows is
// each time the frame the game drew, whole and in place.
#include "games/larder2/Larder2Canvas.h"
#include "games/larder2/MyFrame.h"
#include "games/larder_shared/tests/GamePlayFixture.h"
#include "games/larder_shared/tests/ShownFrame.h"
#include "platform/window/Display.h"
#include "testing/FakeClock.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/ThreadedGameDriver.h"

namespace {

class ShownScreenDisplayTest : public larder_shared::GamePlayFixture<larder2::MyFrame> {
protected:
    ShownScreenDisplayTest() : GamePlayFixture("Larder2") {}

    void SetUp() override
    {
        clock.keepToThisThread();
        GamePlayFixture::SetUp();
    }

    // Steps, then on to the next step whose frame the driver lets the
    // render thread show (it drops the others' pixels).
    static void stepToShownFrame(testing_support::ThreadedGameDriver& play, int32_t steps)
    {
        play.steps(steps);
        while (play.stepsTaken() % testing_support::shownEvery() != 0)
            play.steps(1);
    }

    testing_support::FakeClock clock;
};

TEST_F(ShownScreenDisplayTest, TheWindowShowsTheDrawnFrameInEitherMode)
{
    for (const platform::DisplayMode& mode : platform::displayModes(0))
        if (mode.width == 800 && mode.height == 600)
            GTEST_SKIP() << "the display has an 800 x 600 mode";
    testing_support::MessageBoxRecorder boxes;
    platform::RegistryKey::create(platform::RegistryHive::CurrentUser, "Software\\Quillmarch\\Larder2")
        .setValue("FULLSCREEN", platform::RegistryValue::fromNumber(1));
    larder2::Larder2Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    EXPECT_TRUE(frame->m_bFullScreen);
    EXPECT_TRUE(boxes.shown().empty());
    testing_support::ThreadedGameDriver play(std::make_unique<testing_support::Canvas3Driven>(canvas), clock);
    larder_shared::waitForTheRenderThreadToRest(play);

    stepToShownFrame(play, 2);
    ASSERT_TRUE(play.showing("ProfilePrompt"));
    EXPECT_EQ(testing_support::windowPixels(*frame->getFrameWindow()).width, platform::displayBounds(0).width);
    EXPECT_TRUE(larder_shared::showsItsFrame(frame, canvas)) << "full screen, the name prompt";

    play.type("Ann");
    play.key(13);
    stepToShownFrame(play, 30);
    ASSERT_TRUE(play.showing("MainMenuDlg"));
    EXPECT_TRUE(larder_shared::showsItsFrame(frame, canvas)) << "full screen, the main menu";

    frame->setFullScreen(false, false);
    ASSERT_FALSE(frame->m_bFullScreen);
    stepToShownFrame(play, 1);
    EXPECT_EQ(testing_support::windowPixels(*frame->getFrameWindow()).width, 800);
    EXPECT_TRUE(larder_shared::showsItsFrame(frame, canvas)) << "windowed, the main menu";

    frame->setFullScreen(true, false);
    ASSERT_TRUE(frame->m_bFullScreen);
    stepToShownFrame(play, 1);
    EXPECT_TRUE(larder_shared::showsItsFrame(frame, canvas)) << "full screen again, the main menu";
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
