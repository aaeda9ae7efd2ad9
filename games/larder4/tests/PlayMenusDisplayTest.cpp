// Plays Larder4 on its demo data, headless: the first-profile prompt, the
// main menu and every screen it reaches, the profile dialogs, exit, and a
// second start in the same home that greets the last profile; the
// graphics error box's texts; and what losing the window's focus does.
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/tests/PlayFixture.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/window/AudioClip.h"
#include "platform/registry/RegistryKey.h"
#include "testing/MessageBoxRecorder.h"

#include <filesystem>

namespace larder4_test {
namespace {

// The box that ends the game when its graphics cannot start, be restored
// or make a swap chain shows the archive's texts, not their keys.
TEST_F(PlayDisplayTest, TheGraphicsErrorBoxHasItsTexts)
{
    for (const char* key : {"IDS_DXERR_TITLE", "IDS_DXERR_NODLL", "IDS_DXERR_SWAP", "IDS_DXERR_RESTART"})
        EXPECT_FALSE(lang::getResourceString(key).isEmpty()) << key;
}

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
    for (int picture = 0; picture < 3; ++picture) {
        ASSERT_TRUE(play.click("StoryBoard/nextbutton"));
    }
    EXPECT_FALSE(play.showing("StoryBoard"));
    EXPECT_EQ(canvas->screen, Larder4Canvas::roadMapScreen);
    EXPECT_TRUE(play.showing("RoadMap"));

    // Into the first shop, past its how-to-play page, and back to the menu.
    ASSERT_TRUE(enterStop(play, canvas, 2));
    EXPECT_EQ(canvas->screen, Larder4Canvas::level);
    EXPECT_TRUE(play.showing("Shop2"));
    ASSERT_TRUE(play.showing("HowToPlayDlg"));
    ASSERT_TRUE(play.click("HowToPlayDlg/GSHTPPlay", 10));
    // The level's menu button pauses the level under the in-level menu;
    // only its main-menu button leaves.
    ASSERT_TRUE(play.click("Shop2/buttonmenu"));
    EXPECT_EQ(canvas->screen, Larder4Canvas::level);
    EXPECT_TRUE(play.showing("MiniMenuDlg"));
    EXPECT_TRUE(dynamic_cast<larder4::Larder4Shop*>(canvas->sprite("Shop2"))->paused);
    ASSERT_TRUE(play.click("MiniMenuDlg/MMmainmenu", 10));
    EXPECT_EQ(canvas->screen, Larder4Canvas::mainMenuScreen);
    EXPECT_FALSE(play.showing("Shop2"));

    // Blitz and trophies. With no shop open the blitz menu explains itself
    // after 12 frames, once the page is closed the menu takes presses.
    Larder4Canvas::record().shopCompleted[1] = 0;
    ASSERT_TRUE(play.click("MainMenuDlg/bBlitz"));
    EXPECT_EQ(canvas->screen, Larder4Canvas::blitzMenuScreen);
    play.steps(8);
    EXPECT_FALSE(play.showing("HowToPlayDlg"));
    play.steps(4);
    EXPECT_TRUE(play.showing("HowToPlayDlg/blitzmodetitle"));
    // The menu behind the explanation is dimmed by its dark backdrop.
    EXPECT_TRUE(play.showing("BlitzMode/blackdrop/shade"));
    EXPECT_EQ(Larder4Canvas::record().blitzHelpShown, 1);
    ASSERT_TRUE(play.click("HowToPlayDlg/GSHTPPlay"));
    EXPECT_FALSE(play.showing("HowToPlayDlg"));
    EXPECT_FALSE(play.showing("BlitzMode/blackdrop"));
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
    // Leaving the shop saved Ann's start.
    EXPECT_EQ(Larder4Canvas::record().gameStarted, 1);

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

// The window losing the focus: on the menus the menu music fades out over
// 20 steps and comes back over 8 when the focus returns; in a shop level
// the level pauses, every time it loses the focus.
TEST_F(PlayDisplayTest, LosingTheFocusPausesALevelAndElsewhereTheMenuMusicStepsAside)
{
    Larder4Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::OlderGameDriver play(canvas);
    play.steps(2);
    play.type("Ann");
    play.key(kEnter);
    play.steps(40);
    ASSERT_EQ(canvas->screen, Larder4Canvas::mainMenuScreen);
    window::AudioClip* music = canvas->menuMusic;
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->isPlaying());
    EXPECT_EQ(music->getVolume(), 128);

    canvas->frameActivated(false);
    play.steps(11);
    EXPECT_GT(music->getVolume(), 0);
    play.steps(11);
    EXPECT_EQ(music->getVolume(), 0);
    canvas->frameActivated(true);
    play.steps(9);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->getVolume(), 128);

    ASSERT_TRUE(play.click("MainMenuDlg/buttonstartNEW", 80));
    for (int picture = 0; picture < 3; ++picture) {
        ASSERT_TRUE(play.click("StoryBoard/nextbutton"));
    }
    ASSERT_TRUE(enterStop(play, canvas, 2));
    ASSERT_TRUE(play.click("HowToPlayDlg/GSHTPPlay", 10));
    auto* shop = dynamic_cast<larder4::Larder4Shop*>(canvas->sprite("Shop2"));
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->paused);
    for (int loss = 1; loss <= 2; ++loss) {
        canvas->frameActivated(false);
        play.steps(1);
        EXPECT_TRUE(shop->paused) << loss;
        EXPECT_TRUE(play.showing("Shop2/pauseScreen")) << loss;
        const int32_t stopped = shop->timeLeft;
        canvas->frameActivated(true);
        play.steps(60);
        EXPECT_EQ(shop->timeLeft, stopped) << loss;
        EXPECT_EQ(music->getVolume(), 0) << loss;
        // A press on the pause screen plays on.
        play.clickAt(kEmptyX, kEmptyY, 2);
        EXPECT_FALSE(shop->paused) << loss;
        play.steps(60);
        EXPECT_LT(shop->timeLeft, stopped) << loss;
    }
}

TEST_F(PlayDisplayTest, SavesThatFailAreToldOnceInTheGamesOwnDialogAndPlayGoesOn)
{
    // Nothing can be written to the settings store from now on: where its
    // lock file goes there is a folder (so that this holds for root too).
    const std::filesystem::path store = platform::registryFile(platform::RegistryHive::CurrentUser);
    std::filesystem::remove(store.string() + ".lock");
    std::filesystem::create_directories(store.string() + ".lock");
    testing_support::MessageBoxRecorder boxes;
    Larder4Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::OlderGameDriver play(canvas);
    // The start's failed save shows in front of the first profile's prompt
    // and closes with its button.
    ASSERT_TRUE(play.pumpUntil([&] {
        play.steps(1);
        return play.showing("SaveNoticeDlg");
    }));
    EXPECT_EQ(textOf(canvas, "SaveNoticeDlg", "SaveNoticeHead"), "Your progress could not be saved:");
    EXPECT_EQ(textOf(canvas, "SaveNoticeDlg", "SaveNoticeText"), "Is a directory");
    EXPECT_TRUE(play.showing("ProfilePrompt"));
    ASSERT_TRUE(play.click("SaveNoticeDlg/bSaveNoticeOk"));
    EXPECT_FALSE(play.showing("SaveNoticeDlg"));
    // The profile made (its save fails again, untold), the story begun.
    play.type("Ann");
    play.key(kEnter);
    play.steps(2);
    EXPECT_EQ(canvas->screen, Larder4Canvas::mainMenuScreen);
    ASSERT_TRUE(play.click("MainMenuDlg/buttonstartNEW", 80));
    EXPECT_TRUE(play.showing("StoryBoard"));
    EXPECT_FALSE(play.showing("SaveNoticeDlg"));
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
} // namespace larder4_test
