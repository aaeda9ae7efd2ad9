// Plays Larder2 on its demo data, headless, its threads on a fake clock, as
// a new player first meets it: the loading bar, the first-profile prompt,
// the main menu and its start sequence, options, instructions, the story,
// the first shop day served from the shops' table, the calendar and a shop
// opening, a day lost on time and replayed, the lockout, profiles, and
// exit, which saves; the first day's hints and sparkles; saves that fail;
// and the graphics error box's texts.
#include "games/larder2/tests/PlayFixture.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/User.h"
#include "testing/MessageBoxRecorder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace larder2_test {
namespace {

// The box that ends the game when its graphics cannot start, be restored
// or make a swap chain shows the archive's texts, not their keys.
TEST_F(PlayDisplayTest, TheGraphicsErrorBoxHasItsTexts)
{
    for (const char* key : {"IDS_DXERR_TITLE", "IDS_DXERR_NODLL", "IDS_DXERR_SWAP", "IDS_DXERR_RESTART"})
        EXPECT_FALSE(lang::getResourceString(key).isEmpty()) << key;
}

TEST_F(PlayDisplayTest, FromTheFirstProfileThroughTheStoryAndTheCalendarToExit)
{
    Larder2Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    // The loading bar reached its end.
    EXPECT_GT(canvas->itemCount.load(), 0);
    EXPECT_EQ(canvas->progress.load(), canvas->itemCount.load());
    testing_support::ThreadedGameDriver play(std::make_unique<testing_support::Canvas3Driven>(canvas), clock);

    // Once it rests, the render thread steps only when the clock moves.
    larder_shared::waitForTheRenderThreadToRest(play);
    const int32_t before = play.stepsTaken();
    play.pumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(play.stepsTaken(), before);
    play.steps(2);
    EXPECT_EQ(play.stepsTaken(), before + 2);

    EXPECT_TRUE(play.showing("ProfilePrompt"));
    EXPECT_FALSE(play.showing("ProfilePrompt/bcanceladdprofile"));
    play.type("Ann");
    play.key(kEnter);
    play.steps(2);
    EXPECT_FALSE(play.showing("ProfilePrompt"));
    EXPECT_EQ(canvas->screen, Larder2Canvas::mainMenuScreen);
    EXPECT_EQ(text(canvas, "MainMenuDlg", "welcomemessage"), "Welcome, Ann");

    // The first menu waits for the fake loading bar to fade.
    EXPECT_FALSE(canvas->mainMenu->enabled);
    play.steps(102);
    EXPECT_TRUE(canvas->mainMenu->enabled);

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

    // Start: two bursts, 25 steps, then the story.
    ASSERT_TRUE(play.click("MainMenuDlg/buttonstartNEW", 20));
    EXPECT_FALSE(canvas->mainMenu->enabled);
    EXPECT_FALSE(play.showing("StoryBoard"));
    int waited = 0;
    while (!play.showing("StoryBoard") && waited < 100) {
        play.steps(1);
        ++waited;
    }
    ASSERT_TRUE(play.showing("StoryBoard"));
    EXPECT_EQ(canvas->record().storySeen, 1);
    // Only the next button turns the page.
    ASSERT_TRUE(play.click("StoryBoard/bg"));
    EXPECT_TRUE(play.showing("StoryBoard"));
    for (int picture = 0; picture < 3; ++picture)
        ASSERT_TRUE(play.click("StoryBoard/nextbutton"));
    EXPECT_FALSE(play.showing("StoryBoard"));

    // The first shop day opens on its how-to page; served from the table
    // it is won with gold.
    EXPECT_EQ(canvas->screen, Larder2Canvas::shopDay);
    ASSERT_TRUE(play.showing("Shop11"));
    EXPECT_TRUE(play.showing("HowToPlayDlg"));
    EXPECT_FALSE(play.showing("HowToPlayDlg/blitzmodetitle"));
    EXPECT_EQ(text(canvas, "HowToPlayDlg", "GSHTPText"), "Click the items your customers ask for.");
    ASSERT_TRUE(play.click("HowToPlayDlg/GSHTPPlay"));
    larder2::Larder2Shop* shop11 = shop(canvas, "Shop11");
    EXPECT_FALSE(shop11->paused);
    // A press on the tutorial's own hint teaches hints at once.
    ASSERT_TRUE(play.click("Shop11/hint_7"));
    ASSERT_TRUE(stepUntilShowing(play, "HintsDlg", 40));
    ASSERT_TRUE(play.click("HintsDlg/HContinue"));
    larder_shared::ShopPlayer firstDay = player(play, shop11);
    ASSERT_TRUE(firstDay.serve(15));
    ASSERT_TRUE(stepUntilShowing(play, "RoundCompleteDlg", 200));
    EXPECT_TRUE(play.showing("RoundCompleteDlg/perfecttitle"));
    EXPECT_EQ(text(canvas, "RoundCompleteDlg", "RCText"), "Shop 11 day done: 15 served, gold medal!");
    EXPECT_EQ(canvas->record().bestServed[10][0], 15);
    ASSERT_TRUE(play.click("RoundCompleteDlg/RCContinue", 4));
    EXPECT_EQ(canvas->screen, Larder2Canvas::calendarScreen);
    EXPECT_TRUE(play.showing("Calendar"));

    // The calendar moves on and announces shop 1 a second later.
    EXPECT_EQ(canvas->record().slotReached, 1);
    play.steps(30);
    EXPECT_TRUE(play.showing("ShopUnlockDlg"));
    EXPECT_EQ(text(canvas, "ShopUnlockDlg", "SUText"), "Shop 1 is open from today.");
    ASSERT_TRUE(play.click("ShopUnlockDlg/SUContinue", 60));
    EXPECT_FALSE(play.showing("ShopUnlockDlg"));
    EXPECT_EQ(canvas->record().shopOpen[0], 1);
    EXPECT_EQ(canvas->record().markerSlot, 1);

    // Shop 1's day starts at once; nine served, then the time runs out.
    ASSERT_TRUE(play.click("Calendar/buttonshop1_1", 4));
    ASSERT_TRUE(play.showing("Shop1"));
    EXPECT_FALSE(play.showing("HowToPlayDlg"));
    larder2::Larder2Shop* shop1 = shop(canvas, "Shop1");
    larder_shared::ShopPlayer lostDay = player(play, shop1);
    ASSERT_TRUE(lostDay.serve(9));
    {
        // The clock's last seconds: the warning shows at 15.
        lang::ObjectLock hold(canvas, true);
        shop1->timeLeft = 16;
    }
    ASSERT_TRUE(stepUntilShowing(play, "Shop1/lowtime", 30));
    ASSERT_TRUE(stepUntilShowing(play, "RoundFailDlg", 15 * 26 + 60));
    EXPECT_EQ(shop1->timeLeft, 0);
    EXPECT_EQ(text(canvas, "RoundFailDlg", "RFText"), "Only 9 served. Ten make a day.");
    EXPECT_EQ(canvas->record().bestServed[0][0], 9);
    std::set<int32_t> asked;
    for (int16_t name : canvas->record().plannedNames[0][0])
        if (name >= 0)
            asked.insert(name);
    EXPECT_GE(asked.size(), 14u);

    // The replay asks the recorded items again.
    ASSERT_TRUE(play.click("RoundFailDlg/RFReplay"));
    EXPECT_FALSE(play.showing("RoundFailDlg"));
    EXPECT_TRUE(shop1->replayActive);
    EXPECT_EQ(shop1->replayListCount, int32_t(asked.size()));
    larder_shared::ShopPlayer replay = player(play, shop1);
    ASSERT_TRUE(replay.serve(3));
    // Only the customers before the last recorded ones choose freely.
    int32_t free = 0;
    for (larder2::Customer* c : replay.waiting()) {
        const lang::String name = larder2::Customer::getName(*c);
        const auto at = std::find_if(shop1->itemNames.begin(), shop1->itemNames.end(),
                                     [&name](const lang::String& known) { return known.equals(name); });
        free += asked.count(int32_t(at - shop1->itemNames.begin())) ? 0 : 1;
    }
    EXPECT_LE(free, 15 - int32_t(asked.size()));

    // Four wrong clicks within two seconds lock the player out for four.
    for (int32_t i = 0; i < 4; ++i)
        play.clickAt(kEmptyX, kEmptyY, 0);
    EXPECT_TRUE(shop1->lockedOut);
    EXPECT_TRUE(play.showing("Shop1/noGoCursor"));
    const int32_t servedBefore = shop1->customersServed;
    replay.serve(replay.completed + 1, 1);
    EXPECT_EQ(shop1->customersServed, servedBefore);
    play.steps(100);
    EXPECT_FALSE(shop1->lockedOut);
    EXPECT_FALSE(play.showing("Shop1/noGoCursor"));

    // The day's menu leaves for the calendar.
    ASSERT_TRUE(play.click("Shop1/buttonmenu"));
    EXPECT_TRUE(shop1->paused);
    EXPECT_TRUE(play.showing("MiniMenuDlg/MMCalendar"));
    EXPECT_FALSE(play.showing("MiniMenuDlg/MMblitzbtn"));
    ASSERT_TRUE(play.click("MiniMenuDlg/MMCalendar", 4));
    EXPECT_EQ(canvas->screen, Larder2Canvas::calendarScreen);
    EXPECT_FALSE(play.showing("Shop1"));
    ASSERT_TRUE(play.click("Calendar/menu_button"));
    EXPECT_EQ(canvas->screen, Larder2Canvas::mainMenuScreen);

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
    EXPECT_EQ(canvas->record().slotReached, 1);

    // Leaving through the menu saves the record and stops both threads.
    canvas->record().hintsOwned = 7;
    ASSERT_TRUE(play.click("MainMenuDlg/bexit"));
    EXPECT_TRUE(play.pumpUntil([&] { return frame->getFrameWindow() == nullptr; }));
    frame->release();
    frame = nullptr;
    auto* stored = new sprite::User;
    stored->open("Larder2");
    EXPECT_EQ(stored->getInt("NORMALEXIT", -1), 1);
    larder2::ProgressRecord ann;
    EXPECT_TRUE(larder_shared::ProfileStore(stored).load("Ann", ann));
    EXPECT_EQ(ann.hintsOwned, 7);
    EXPECT_EQ(ann.storySeen, 1);
    EXPECT_EQ(ann.slotReached, 1);
    stored->release();
}

TEST_F(PlayDisplayTest, ANewProfilesFirstDayTeachesHintsAndSparklesForTheIdle)
{
    Larder2Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::ThreadedGameDriver play(std::make_unique<testing_support::Canvas3Driven>(canvas), clock);
    newProfile(play, canvas, "Ann");
    ASSERT_TRUE(play.click("MainMenuDlg/buttonstartNEW", 20));
    ASSERT_TRUE(stepUntilShowing(play, "StoryBoard", 100));
    for (int picture = 0; picture < 3; ++picture)
        ASSERT_TRUE(play.click("StoryBoard/nextbutton"));
    ASSERT_TRUE(play.click("HowToPlayDlg/GSHTPPlay"));
    larder2::Larder2Shop* shop11 = shop(canvas, "Shop11");
    EXPECT_TRUE(play.showing("Shop11/hint_7"));
    EXPECT_FALSE(play.showing("Shop11/hint_1"));

    // 43 idle seconds start the hint tutorial: the day stands until its own
    // hint arrives, the hints page shows, and its button sparkles hint 1.
    const int32_t stock = canvas->record().hintsOwned;
    play.steps(43 * 26 + 30);
    ASSERT_TRUE(shop11->hintTutorialActive);
    EXPECT_TRUE(play.showing("Shop11/hint_popup_bubble"));
    const int32_t heldAt = shop11->timeLeft;
    play.steps(60);
    EXPECT_EQ(shop11->timeLeft, heldAt);
    ASSERT_TRUE(play.click("Shop11/hint_7"));
    ASSERT_TRUE(stepUntilShowing(play, "HintsDlg", 40));
    EXPECT_FALSE(shop11->hintTutorialActive);
    EXPECT_EQ(canvas->record().hintTutorialSeen, 1);
    ASSERT_TRUE(play.click("HintsDlg/HContinue"));
    EXPECT_FALSE(play.showing("HintsDlg"));
    EXPECT_TRUE(play.showing("Shop11/Twinkles"));
    ASSERT_TRUE(play.click("Shop11/hint_1"));
    play.steps(30);
    EXPECT_EQ(canvas->record().hintFound[10][0], 1);
    EXPECT_EQ(canvas->record().hintsOwned, stock + 2);

    // The hint button spends one; idle, the player gets a sparkle after 43
    // seconds, then after 17.
    ASSERT_TRUE(play.click("Shop11/buttonhint"));
    EXPECT_EQ(shop11->hintsUsed, 1);
    EXPECT_EQ(canvas->record().hintsOwned, stock + 1);
    larder_shared::ShopPlayer firstDay = player(play, shop11);
    ASSERT_TRUE(firstDay.serve(1));
    const int32_t sparkles = shop11->autoHints;
    play.steps(43 * 26 + 26);
    EXPECT_EQ(shop11->autoHints, sparkles + 1);
    play.steps(17 * 26);
    EXPECT_EQ(shop11->autoHints, sparkles + 2);
    ASSERT_TRUE(firstDay.serve(15));
    ASSERT_TRUE(stepUntilShowing(play, "RoundCompleteDlg", 200));
    EXPECT_TRUE(play.showing("RoundCompleteDlg/perfecttitle"));
    ASSERT_TRUE(play.click("RoundCompleteDlg/RCContinue", 4));
    play.steps(30);
    ASSERT_TRUE(play.click("ShopUnlockDlg/SUContinue", 60));
    ASSERT_TRUE(play.click("Calendar/menu_button"));
    ASSERT_TRUE(play.click("MainMenuDlg/bexit"));
    EXPECT_TRUE(play.pumpUntil([&] { return frame->getFrameWindow() == nullptr; }));
    frame->release();
    frame = nullptr;
    // Both of the tutorial's flags were stored.
    const larder2::ProgressRecord ann = stored("Ann");
    EXPECT_EQ(ann.hintTutorialSeen, 1);
    EXPECT_EQ(ann.hintFound[10][0], 1);
}

TEST_F(PlayDisplayTest, SavesThatFailAreToldOnceInTheGamesOwnDialogAndPlayGoesOn)
{
    // Nothing can be written to the settings store from now on: where its
    // lock file goes there is a folder (so that this holds for root too).
    const std::filesystem::path store = platform::registryFile(platform::RegistryHive::CurrentUser);
    std::filesystem::remove(store.string() + ".lock");
    std::filesystem::create_directory(store.string() + ".lock");
    testing_support::MessageBoxRecorder boxes;
    Larder2Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::ThreadedGameDriver play(std::make_unique<testing_support::Canvas3Driven>(canvas), clock);
    // The start's failed save waited for the game to run, and shows in
    // front of the first profile's prompt.
    ASSERT_TRUE(stepUntilShowing(play, "SaveNoticeDlg", 10));
    EXPECT_EQ(text(canvas, "SaveNoticeDlg", "SaveNoticeHead"), "Your progress could not be saved:");
    EXPECT_EQ(text(canvas, "SaveNoticeDlg", "SaveNoticeText"), "Is a directory");
    EXPECT_TRUE(play.showing("ProfilePrompt"));
    ASSERT_TRUE(play.click("SaveNoticeDlg/bSaveNoticeOk"));
    EXPECT_FALSE(play.showing("SaveNoticeDlg"));
    newProfile(play, canvas, "Ann");
    ASSERT_TRUE(play.click("MainMenuDlg/buttonstartNEW", 20));
    ASSERT_TRUE(stepUntilShowing(play, "StoryBoard", 100));
    for (int picture = 0; picture < 3; ++picture)
        ASSERT_TRUE(play.click("StoryBoard/nextbutton"));
    // The first day played to its end, the calendar, the menu, the exit.
    ASSERT_TRUE(play.click("HowToPlayDlg/GSHTPPlay"));
    ASSERT_TRUE(play.click("Shop11/hint_7"));
    ASSERT_TRUE(stepUntilShowing(play, "HintsDlg", 40));
    ASSERT_TRUE(play.click("HintsDlg/HContinue"));
    ASSERT_TRUE(player(play, shop(canvas, "Shop11")).serve(15));
    ASSERT_TRUE(stepUntilShowing(play, "RoundCompleteDlg", 200));
    ASSERT_TRUE(play.click("RoundCompleteDlg/RCContinue", 4));
    EXPECT_EQ(canvas->record().storySeen, 1);
    EXPECT_EQ(canvas->record().bestServed[10][0], 15);
    play.steps(30);
    ASSERT_TRUE(play.click("ShopUnlockDlg/SUContinue", 60));
    // Every later save failed too (the profile, the story seen): told once.
    EXPECT_FALSE(play.showing("SaveNoticeDlg"));
    ASSERT_TRUE(play.click("Calendar/menu_button"));
    exitThroughTheMenu(play);
    // No system box, which would have held the window's thread.
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
} // namespace larder2_test
