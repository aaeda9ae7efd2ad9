// Larder4 started as a player starts it on a display without a mode of its
// size: full screen over the desktop without a message, then windowed and
// full screen again. What the X window shows is each time the frame the
// game drew, whole and in place.
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/MyFrame.h"
#include "games/larder_shared/tests/GamePlayFixture.h"
#include "games/larder_shared/tests/ShownFrame.h"
#include "platform/window/Display.h"
#include "testing/MessageBoxRecorder.h"

namespace {

class ShownScreenDisplayTest : public larder_shared::GamePlayFixture<larder4::MyFrame> {
protected:
    ShownScreenDisplayTest() : GamePlayFixture("Larder4") {}

    // A logic step and the paint after it, as the frame's timer has them.
    static void stepAndPaint(testing_support::OlderGameDriver& play, sprite::GameCanvas3* canvas, int32_t steps)
    {
        play.steps(steps);
        canvas->paint();
    }
};

TEST_F(ShownScreenDisplayTest, TheWindowShowsTheDrawnFrameInEitherMode)
{
    for (const platform::DisplayMode& mode : platform::displayModes(0))
        if (mode.width == 800 && mode.height == 600)
            GTEST_SKIP() << "the display has an 800 x 600 mode";
    testing_support::MessageBoxRecorder boxes;
    platform::RegistryKey::create(platform::RegistryHive::CurrentUser, "Software\\Quillmarch\\Larder4")
        .setValue("FULLSCREEN", platform::RegistryValue::fromNumber(1));
    larder4::Larder4Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    EXPECT_TRUE(frame->m_bFullScreen);
    EXPECT_TRUE(boxes.shown().empty());
    testing_support::OlderGameDriver play(canvas);

    stepAndPaint(play, canvas, 2);
    ASSERT_TRUE(play.showing("ProfilePrompt"));
    EXPECT_EQ(testing_support::windowPixels(*frame->getFrameWindow()).width, platform::displayBounds(0).width);
    EXPECT_TRUE(larder_shared::showsItsFrame(frame, canvas)) << "full screen, the name prompt";

    play.type("Ann");
    play.key(13);
    stepAndPaint(play, canvas, 30);
    ASSERT_TRUE(play.showing("MainMenuDlg"));
    EXPECT_TRUE(larder_shared::showsItsFrame(frame, canvas)) << "full screen, the main menu";

    frame->setFullScreen(false, false);
    ASSERT_FALSE(frame->m_bFullScreen);
    stepAndPaint(play, canvas, 2);
    EXPECT_EQ(testing_support::windowPixels(*frame->getFrameWindow()).width, 800);
    EXPECT_TRUE(larder_shared::showsItsFrame(frame, canvas)) << "windowed, the main menu";

    ASSERT_TRUE(play.click("MainMenuDlg/instructions_btn", 30));
    canvas->paint();
    EXPECT_TRUE(larder_shared::showsItsFrame(frame, canvas)) << "windowed, the instructions";

    frame->setFullScreen(true, false);
    ASSERT_TRUE(frame->m_bFullScreen);
    stepAndPaint(play, canvas, 2);
    EXPECT_TRUE(larder_shared::showsItsFrame(frame, canvas)) << "full screen again, the instructions";
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
