// Plays Larder4 on its demo data, headless: the first-profile prompt, the
// main menu and every screen it reaches, the profile dialogs, exit, and a
// second start in the same home that greets the last profile.
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/MyFrame.h"
#include "games/larder_shared/ProfileStore.h"
#include "oldengine/lang/ResourceFile.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/User.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/registry/RegistryKey.h"
#include "testing/OlderGameDriver.h"
#include "testing/SharedDisplay.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

using larder4::Larder4Canvas;

namespace {

constexpr int kEnter = 13;

class PlayDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::sharedDisplay())
            GTEST_SKIP() << "no X display";
        platform::RegistryKey::create(platform::RegistryHive::CurrentUser, "Software\\Quillmarch\\Larder4")
            .setValue("FULLSCREEN", platform::RegistryValue::fromNumber(0));
        window::Cursor::initCursors();
        lang::ResourceFile::open("Larder4.bin");
    }
    void TearDown() override { lang::ResourceFile::releaseGlobal(); }

    // Starts the game and waits until its canvas runs.
    Larder4Canvas* start()
    {
        window::process::setShuttingDown(false);
        frame = new larder4::MyFrame;
        EXPECT_TRUE(frame->init(nullptr, util::RectangleNM(0, 0, 800, 600)));
        auto* canvas = frame->gameCanvas();
        testing_support::OlderGameDriver(canvas).pumpUntil([&] { return canvas->running && frame->canvasShown; });
        return canvas;
    }

    void exitThroughTheMenu(testing_support::OlderGameDriver& play)
    {
        ASSERT_TRUE(play.click("MainMenuDlg/bexit"));
        EXPECT_TRUE(play.pumpUntil([&] { return frame->getFrameWindow() == nullptr; }));
        frame->release();
        frame = nullptr;
    }

    static sprite::User* store()
    {
        auto* user = new sprite::User;
        user->open("Larder4");
        return user;
    }

    testing_support::TempHome home;
    larder4::MyFrame* frame = nullptr;
};

TEST_F(PlayDisplayTest, EveryMenuScreenAndBackThenARestartGreetsTheLastProfile)
{
    Larder4Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::OlderGameDriver play(canvas);
    play.steps(2);
    EXPECT_TRUE(play.showing("ProfilePrompt"));
    EXPECT_FALSE(play.showing("ProfilePrompt/bcanceladdprofile"));

    // The first profile: spaces alone never submit; the name does.
    play.type("  ");
    play.key(kEnter);
    EXPECT_TRUE(play.showing("ProfilePrompt"));
    play.key(8);
    play.key(8);
    play.type("Ann");
    play.key(kEnter);
    play.steps(2);
    EXPECT_FALSE(play.showing("ProfilePrompt"));
    EXPECT_EQ(canvas->screen, Larder4Canvas::mainMenuScreen);
    EXPECT_STREQ(canvas->profileName.c_str(), "Ann");
    auto* welcome = dynamic_cast<sprite::NewFontSprite*>(
        static_cast<sprite::DialogSprite*>(canvas->sprite("MainMenuDlg"))->sprite("welcomemessage"));
    ASSERT_NE(welcome, nullptr);
    EXPECT_STREQ(welcome->getText().c_str(), "Welcome, Ann");

    // Options and instructions open over the menu and close again.
    ASSERT_TRUE(play.click("MainMenuDlg/options_btn"));
    EXPECT_TRUE(play.showing("Options"));
    ASSERT_TRUE(play.click("Options/bOptionsClose", 20));
    EXPECT_FALSE(play.showing("Options"));
    ASSERT_TRUE(play.click("MainMenuDlg/instructions_btn"));
    EXPECT_TRUE(play.showing("Instructions/pg1"));
    ASSERT_TRUE(play.click("Instructions/bInstructionsNext", 12));
    EXPECT_TRUE(play.showing("Instructions/pg2"));
    ASSERT_TRUE(play.click("Instructions/bInstructionsClose", 20));
    EXPECT_FALSE(play.showing("Instructions"));

    // Start: the animation, then the story board, then the road map.
    ASSERT_TRUE(play.click("MainMenuDlg/buttonstartNEW", 0));
    EXPECT_FALSE(play.showing("StoryBoard"));
    // The release and 76 more steps: "buttonstart" arrives with the 78th.
    play.steps(76);
    EXPECT_FALSE(play.showing("StoryBoard"));
    play.steps(1);
    EXPECT_TRUE(play.showing("StoryBoard"));
    EXPECT_EQ(Larder4Canvas::record().gameStarted, 1);
    for (int picture = 0; picture < 3; ++picture)
        ASSERT_TRUE(play.click("StoryBoard/nextbutton"));
    EXPECT_FALSE(play.showing("StoryBoard"));
    EXPECT_EQ(canvas->screen, Larder4Canvas::roadMapScreen);
    EXPECT_TRUE(play.showing("RoadMap"));

    // Into the first shop and back to the menu.
    ASSERT_TRUE(play.click("RoadMap/EnterShop2_1", 10));
    EXPECT_EQ(canvas->screen, Larder4Canvas::level);
    EXPECT_TRUE(play.showing("Shop2"));
    ASSERT_TRUE(play.click("Shop2/MMmainmenu"));
    EXPECT_EQ(canvas->screen, Larder4Canvas::mainMenuScreen);
    EXPECT_FALSE(play.showing("Shop2"));

    // Blitz and trophies.
    ASSERT_TRUE(play.click("MainMenuDlg/bBlitz"));
    EXPECT_EQ(canvas->screen, Larder4Canvas::blitzMenuScreen);
    ASSERT_TRUE(play.click("BlitzMode/BlitzMainMenu_btn"));
    EXPECT_EQ(canvas->screen, Larder4Canvas::mainMenuScreen);
    ASSERT_TRUE(play.click("MainMenuDlg/btn_trophy1", 30));
    EXPECT_EQ(canvas->screen, Larder4Canvas::trophyRoomScreen);
    EXPECT_TRUE(play.showing("TrophyRoom"));
    ASSERT_TRUE(play.click("TrophyRoom/TrophyMainMenu_btn"));
    EXPECT_EQ(canvas->screen, Larder4Canvas::mainMenuScreen);

    // A second profile, then back to the first from the list.
    ASSERT_TRUE(play.click("MainMenuDlg/bchangeprofile", 20));
    EXPECT_TRUE(play.showing("ProfileList"));
    ASSERT_TRUE(play.click("ProfileList/new"));
    EXPECT_TRUE(play.showing("ProfilePrompt/bcanceladdprofile"));
    play.type("Bo");
    play.key(kEnter);
    EXPECT_STREQ(canvas->profileName.c_str(), "Bo");
    ASSERT_TRUE(play.click("MainMenuDlg/bchangeprofile", 20));
    ASSERT_TRUE(play.click("ProfileList/bprofilename1"));
    ASSERT_TRUE(play.click("ProfileList/accept", 20));
    EXPECT_STREQ(canvas->profileName.c_str(), "Ann");
    // Ann's start was not saved before the change of profile.
    EXPECT_EQ(Larder4Canvas::record().gameStarted, 0);

    // Leaving through the menu saves the current record.
    Larder4Canvas::record().odometerMiles = 123;
    exitThroughTheMenu(play);
    sprite::User* stored = store();
    EXPECT_EQ(stored->getInt("NORMALEXIT", -1), 1);
    EXPECT_STREQ(stored->getString("MRUHSNAME", "").c_str(), "Ann");
    larder4::ProgressRecord ann;
    EXPECT_TRUE(larder_shared::ProfileStore(stored).load("Ann", ann));
    EXPECT_EQ(ann.odometerMiles, 123);
    stored->release();

    // A restart in the same home greets Ann with her record.
    canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::OlderGameDriver again(canvas);
    again.steps(2);
    EXPECT_FALSE(again.showing("ProfilePrompt"));
    EXPECT_EQ(canvas->screen, Larder4Canvas::mainMenuScreen);
    EXPECT_STREQ(canvas->profileName.c_str(), "Ann");
    EXPECT_EQ(Larder4Canvas::record().odometerMiles, 123);
    exitThroughTheMenu(again);
}

} // namespace
