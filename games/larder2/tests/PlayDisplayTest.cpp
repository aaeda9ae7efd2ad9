// Plays Larder2 on its demo data, headless, its threads on a fake clock:
// the loading bar, the first-profile prompt, the main menu and its start
// sequence, options, instructions, the story, the first shop day served
// from the shops' table, the calendar and a shop opening, a day lost on
// time and replayed, the lockout, profiles, and exit, which saves; then a
// blitz from the main menu, and a second start that keeps the record; the
// last upgrade and the last day from a stored record; a blitz whose time
// goes to the best-times server on the loopback; and, labelled long, the
// whole calendar from a new profile.
#include "games/larder2/Calendar.h"
#include "games/larder2/Larder2Canvas.h"
#include "games/larder2/Larder2Shop.h"
#include "games/larder2/MainMenu.h"
#include "games/larder2/MyFrame.h"
#include "games/larder2/UpgradeMyShop.h"
#include "games/larder_shared/BlitzExchange.h"
#include "games/larder_shared/BlitzTimes.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "games/larder_shared/rules/tests/StoredProfiles.h"
#include "games/larder_shared/tests/GamePlayFixture.h"
#include "games/larder_shared/tests/ShopPlayer.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/User.h"
#include "testing/HttpTestServer.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/OlderGameDriver.h"
#include "testing/ThreadedGameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

using larder2::Larder2Canvas;

namespace {

constexpr int kEnter = 13;
// The longest a step of the game may take while it waits for the server.
constexpr std::chrono::milliseconds kLongestFrame{100};
// Long enough for a step in progress to end: the first after loading
// loads the twelve shops' pictures.
constexpr std::chrono::milliseconds kSettle{500};
// A spot of the scene between four items' places, on none of them.
constexpr int32_t kEmptyX = 75;
constexpr int32_t kEmptyY = 100;

class PlayDisplayTest : public larder_shared::GamePlayFixture<larder2::MyFrame> {
protected:
    PlayDisplayTest() : GamePlayFixture("Larder2") {}

    void SetUp() override
    {
        clock.keepToThisThread();
        GamePlayFixture::SetUp();
    }

    static std::string text(Larder2Canvas* canvas, const char* dialog, const char* child)
    {
        auto* d = dynamic_cast<sprite::DialogSprite*>(canvas->sprite(dialog));
        auto* t = d ? dynamic_cast<sprite::NewFontSprite*>(d->sprite(child)) : nullptr;
        return t ? t->getText().c_str() : "<none>";
    }

    static larder2::Larder2Shop* shop(Larder2Canvas* canvas, const char* name)
    {
        return dynamic_cast<larder2::Larder2Shop*>(canvas->sprite(name));
    }

    static larder_shared::ShopPlayer player(testing_support::CanvasDriver& play, larder2::Larder2Shop* day)
    {
        return larder_shared::ShopPlayer(play, day, larder_shared::readShopLayout(LARDER2_SHOP_TABLES "/items.tsv"));
    }

    // The first start in a fresh home: a profile of that name, the main
    // menu ready.
    static void newProfile(testing_support::ThreadedGameDriver& play, Larder2Canvas* canvas, const char* name)
    {
        int32_t settled = -1;
        while (settled != play.stepsTaken()) {
            settled = play.stepsTaken();
            play.pumpUntil([] { return false; }, kSettle);
        }
        play.type(name);
        play.key(kEnter);
        play.steps(104);
        EXPECT_TRUE(canvas->mainMenu->enabled);
    }

    // Steps until the sprite shows, at most the limit; false then.
    static bool stepUntilShowing(testing_support::ThreadedGameDriver& play, const char* path, int32_t limit)
    {
        for (int32_t i = 0; i < limit && !play.showing(path); ++i)
            play.steps(1);
        return play.showing(path);
    }

    static bool enabled(Larder2Canvas* canvas, const char* dialog, const char* child)
    {
        auto* d = dynamic_cast<sprite::DialogSprite*>(canvas->sprite(dialog));
        sprite::SpriteBase* button = d ? d->sprite(child) : nullptr;
        sprite::ButtonMixin* b = button ? sprite::ButtonMixin::of(button) : nullptr;
        return b && b->state != sprite::ButtonMixin::disabled;
    }

    // A shop day from its opening page past its result, all fifteen
    // served; false when a step of it did not come. The calendar's last day
    // has no result page: the canvas takes over at once.
    static bool winDay(testing_support::ThreadedGameDriver& play, Larder2Canvas* canvas, larder2::Larder2Shop* day)
    {
        if (play.showing("HowToPlayDlg") && !play.click("HowToPlayDlg/GSHTPPlay"))
            return false;
        larder_shared::ShopPlayer serving = player(play, day);
        if (!serving.serve(15))
            return false;
        for (int32_t i = 0; i < 300 && canvas->day != Larder2Canvas::kGameCompleted; ++i) {
            if (play.showing("RoundCompleteDlg"))
                return play.click("RoundCompleteDlg/RCContinue", 4);
            play.steps(1);
        }
        return canvas->day == Larder2Canvas::kGameCompleted;
    }

    // On the calendar: answers the openings it announces, then enters the
    // day reached through the button it offers for it once the marker is
    // there.
    static bool enterReachedDay(testing_support::ThreadedGameDriver& play, Larder2Canvas* canvas)
    {
        for (int32_t step = 0; step < 400; ++step) {
            if (play.showing("ShopUnlockDlg")) {
                play.click("ShopUnlockDlg/SUContinue", 4);
                continue;
            }
            for (const char* button : {"play_button", "upgradebtn"})
                if (play.showing(std::string("Calendar/") + button) && enabled(canvas, "Calendar", button))
                    return play.click(std::string("Calendar/") + button, 4) && canvas->screen == Larder2Canvas::shopDay;
            play.steps(1);
        }
        return false;
    }

    // Chooses the first option of an upgrade row and takes the way on once
    // it shows.
    static bool chooseUpgrade(testing_support::ThreadedGameDriver& play, const std::string& dialog, int32_t row)
    {
        return play.click(dialog + "/upgrade" + std::to_string(row) + "-1")
            && stepUntilShowing(play, (dialog + "/nextbutton").c_str(), 120) && play.click(dialog + "/nextbutton", 4);
    }

    // Leaves through the main menu and waits for the frame to close.
    void exitThroughTheMenu(testing_support::ThreadedGameDriver& play)
    {
        ASSERT_TRUE(play.click("MainMenuDlg/bexit"));
        EXPECT_TRUE(play.pumpUntil([&] { return frame->getFrameWindow() == nullptr; }));
        frame->release();
        frame = nullptr;
    }

    static larder2::ProgressRecord stored(const char* profile)
    {
        return larder_shared::storedProfile<larder2::ProgressRecord>("Larder2", profile);
    }

    testing_support::FakeClock clock;
};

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

    // The render thread steps only when the clock moves. A step the
    // loading's last clock movement started may still be running on a busy
    // machine: let it finish first.
    int32_t settled = -1;
    while (settled != play.stepsTaken()) {
        settled = play.stepsTaken();
        play.pumpUntil([] { return false; }, kSettle);
    }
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

TEST_F(PlayDisplayTest, SavesThatFailAreToldOnceAndPlayGoesOn)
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
    ASSERT_TRUE(play.click("Calendar/menu_button"));
    exitThroughTheMenu(play);

    // Every save failed (the start, the profile, the story seen, the exit):
    // one box told it, with the game's title.
    const std::vector<platform::MessageBoxRequest> shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Your progress could not be saved: Is a directory");
    EXPECT_EQ(shown[0].title, lang::getResourceString("IDS_GAMETITLE").c_str());
}

TEST_F(PlayDisplayTest, ABlitzFromTheMainMenuAndARestartThatKeepsTheRecord)
{
    Larder2Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    {
        testing_support::ThreadedGameDriver play(std::make_unique<testing_support::Canvas3Driven>(canvas), clock);
        newProfile(play, canvas, "Ann");

        // The first blitz shows its how-to page; every item text is asked
        // once, each for all its copies.
        ASSERT_TRUE(play.click("MainMenuDlg/bBlitz"));
        EXPECT_EQ(canvas->screen, Larder2Canvas::blitzMenuScreen);
        // A new profile has finished only shop 11.
        EXPECT_TRUE(enabled(canvas, "BlitzMode", "blitz_11"));
        EXPECT_FALSE(enabled(canvas, "BlitzMode", "blitz_1"));
        ASSERT_TRUE(play.click("BlitzMode/blitz_11", 4));
        larder2::Larder2Shop* blitz = shop(canvas, "Shop11");
        ASSERT_TRUE(play.showing("Shop11"));
        EXPECT_TRUE(play.showing("HowToPlayDlg/blitzmodetitle"));
        EXPECT_EQ(text(canvas, "HowToPlayDlg", "GSHTPText"), "Find every item once, as fast as you can.");
        EXPECT_EQ(canvas->record().blitzIntroSeen, 1);
        ASSERT_TRUE(play.click("HowToPlayDlg/GSHTPPlay"));
        EXPECT_EQ(blitz->customersTotal, 80);
        larder_shared::ShopPlayer player80 = player(play, blitz);
        ASSERT_TRUE(player80.serve(80));
        ASSERT_TRUE(stepUntilShowing(play, "RoundCompleteDlg", 200));
        EXPECT_TRUE(play.showing("RoundCompleteDlg/newrecordtitle"));
        EXPECT_EQ(text(canvas, "RoundCompleteDlg", "RCText"), "Blitz done: a new best time!");
        const int32_t best = canvas->record().blitzTimes[10][0];
        EXPECT_GT(best, 0);
        ASSERT_TRUE(play.click("RoundCompleteDlg/RCSubmit", 4));
        EXPECT_EQ(canvas->screen, Larder2Canvas::bestTimesScreen);
        // A blitz under a minute is not sent: the local list shows.
        EXPECT_FALSE(canvas->blitzTimes->online);
        // Nothing listens where the demo data's addresses point: the online
        // list is empty at once, and the game goes on.
        const int32_t before = play.stepsTaken();
        ASSERT_TRUE(play.click("BlitzMode/BlitzTimes/btn_timeGlobal", 4));
        EXPECT_TRUE(canvas->blitzTimes->online);
        EXPECT_TRUE(canvas->blitzTimes->entries.empty());
        EXPECT_GE(play.stepsTaken(), before + 4);
        ASSERT_TRUE(play.click("BlitzMode/BlitzTimes/btn_timeMenu", 4));
        EXPECT_FALSE(play.showing("BlitzMode/BlitzTimes"));

        // The second blitz starts at once; its menu leaves for the blitz
        // menu.
        ASSERT_TRUE(play.click("BlitzMode/blitz_11", 4));
        EXPECT_FALSE(play.showing("HowToPlayDlg"));
        EXPECT_FALSE(blitz->paused);
        ASSERT_TRUE(play.click("Shop11/buttonmenu"));
        EXPECT_TRUE(play.showing("MiniMenuDlg/MMblitzbtn"));
        EXPECT_FALSE(play.showing("MiniMenuDlg/MMCalendar"));
        ASSERT_TRUE(play.click("MiniMenuDlg/MMblitzbtn", 4));
        EXPECT_EQ(canvas->screen, Larder2Canvas::blitzMenuScreen);
        EXPECT_EQ(canvas->record().blitzTimes[10][0], best);
        ASSERT_TRUE(play.click("BlitzMode/BlitzMainMenu_btn"));
        ASSERT_TRUE(play.click("MainMenuDlg/bexit"));
        EXPECT_TRUE(play.pumpUntil([&] { return frame->getFrameWindow() == nullptr; }));
    }
    frame->release();

    // A second start greets Ann with her record.
    canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::ThreadedGameDriver again(std::make_unique<testing_support::Canvas3Driven>(canvas), clock);
    again.steps(104);
    EXPECT_EQ(text(canvas, "MainMenuDlg", "welcomemessage"), "Welcome, Ann");
    EXPECT_GT(canvas->record().blitzTimes[10][0], 0);
    EXPECT_EQ(canvas->record().blitzIntroSeen, 1);
    ASSERT_TRUE(again.click("MainMenuDlg/bexit"));
    EXPECT_TRUE(again.pumpUntil([&] { return frame->getFrameWindow() == nullptr; }));
    frame->release();
    frame = nullptr;
}

// A player at the calendar's last upgrade, from a record the codec wrote:
// upgrades 0-9 chosen, every shop but the own one finished. The upgrade of
// shop 12's last day is chosen and stored, the day is won, the final page
// follows and the menu says every day is served; a restart keeps it all.
TEST_F(PlayDisplayTest, TheLastUpgradeAndTheLastDayEndTheCalendarAndARestartKeepsIt)
{
    larder2::ProgressRecord saved;
    saved.storySeen = 1;
    saved.hintTutorialSeen = 1;
    saved.pageReached = 10;
    saved.slotReached = 6;
    saved.markerPage = 10;
    saved.markerSlot = 6;
    for (uint8_t& open : saved.shopOpen)
        open = 1;
    for (int32_t s = 0; s < 11; ++s) {
        saved.shopFinished[s] = 1;
        for (int16_t& best : saved.bestServed[s])
            best = 15;
    }
    for (int32_t d = 0; d < 4; ++d)
        saved.bestServed[11][d] = 15;
    for (int32_t u = 0; u < 10; ++u)
        saved.upgradeChoices[u] = int16_t(u % 3 + 1);
    larder_shared::storeReturningProfile("Larder2", "Cy", saved);

    Larder2Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    {
        testing_support::ThreadedGameDriver play(std::make_unique<testing_support::Canvas3Driven>(canvas), clock);
        play.steps(104);
        EXPECT_EQ(text(canvas, "MainMenuDlg", "welcomemessage"), "Welcome, Cy");
        ASSERT_TRUE(play.click("MainMenuDlg/buttonstartNEW", 20));
        ASSERT_TRUE(stepUntilShowing(play, "Calendar", 100));
        EXPECT_TRUE(play.showing("Calendar/buttonshop14_5"));

        // Shop 12 in upgrade mode for its fifth day: the last upgrade.
        ASSERT_TRUE(enterReachedDay(play, canvas));
        EXPECT_EQ(canvas->shop, Larder2Canvas::kUpgradeModeShop);
        larder2::Larder2Shop* own = shop(canvas, "Shop12");
        ASSERT_TRUE(play.showing("Shop12"));
        EXPECT_TRUE(own->upgradeMode);
        EXPECT_TRUE(play.showing("Shop12/upgrade11-1"));
        ASSERT_TRUE(play.click("Shop12/upgrade11-2"));
        EXPECT_EQ(canvas->record().upgradeChoices[10], 2);
        ASSERT_TRUE(stepUntilShowing(play, "Shop12/nextbutton", 120));
        ASSERT_TRUE(play.click("Shop12/nextbutton", 4));

        // The same day, played: won, it finishes the own shop.
        EXPECT_EQ(canvas->shop, 12);
        EXPECT_EQ(canvas->day, 5);
        EXPECT_FALSE(own->upgradeMode);
        ASSERT_TRUE(winDay(play, canvas, own));
        EXPECT_EQ(canvas->record().bestServed[11][4], 15);
        EXPECT_EQ(canvas->record().shopFinished[11], 1);

        // The final page: no list, the congratulation; its text, then its
        // way on.
        EXPECT_EQ(canvas->day, Larder2Canvas::kGameCompleted);
        EXPECT_TRUE(play.showing("UpgradeMyShop/congrats_overlay"));
        EXPECT_FALSE(play.showing("UpgradeMyShop/upgrade_list"));
        EXPECT_FALSE(play.showing("UpgradeMyShop/nextbutton"));
        ASSERT_TRUE(stepUntilShowing(play, "UpgradeMyShop/txtboxfinal", 100));
        ASSERT_TRUE(stepUntilShowing(play, "UpgradeMyShop/nextbutton", 100));
        ASSERT_TRUE(play.click("UpgradeMyShop/nextbutton", 4));
        EXPECT_EQ(canvas->screen, Larder2Canvas::mainMenuScreen);
        EXPECT_TRUE(play.showing("ShopUnlockDlg"));
        EXPECT_EQ(text(canvas, "ShopUnlockDlg", "SUText"), lang::getResourceString("SUText14").c_str());
        ASSERT_TRUE(play.click("ShopUnlockDlg/SUContinue", 4));
        EXPECT_FALSE(play.showing("ShopUnlockDlg"));
        exitThroughTheMenu(play);
    }

    const larder2::ProgressRecord cy = stored("Cy");
    EXPECT_EQ(cy.upgradeChoices[10], 2);
    EXPECT_EQ(cy.shopFinished[11], 1);
    EXPECT_EQ(cy.bestServed[11][4], 15);
    for (int32_t u = 0; u < 10; ++u)
        EXPECT_EQ(cy.upgradeChoices[u], saved.upgradeChoices[u]) << u;

    canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::ThreadedGameDriver again(std::make_unique<testing_support::Canvas3Driven>(canvas), clock);
    again.steps(104);
    EXPECT_EQ(text(canvas, "MainMenuDlg", "welcomemessage"), "Welcome, Cy");
    EXPECT_EQ(canvas->record().shopFinished[11], 1);
    EXPECT_EQ(canvas->record().upgradeChoices[10], 2);
    exitThroughTheMenu(again);
}

// Larder2's blitz against the best-times server on the loopback.
class BestTimesServerTest : public PlayDisplayTest {
protected:
    void SetUp() override
    {
        PlayDisplayTest::SetUp();
        if (IsSkipped())
            return;
        serveBestTimesFrom(server, "/larder2/");
    }

    static void setTimeout(Larder2Canvas* canvas, larder_shared::BlitzTimes* times, uint32_t ms)
    {
        lang::ObjectLock hold(canvas, true);
        times->exchange->listTimeoutMs = ms;
    }

    struct Waited {
        bool answered = false;
        std::chrono::milliseconds longestStep{0};
        int32_t steps = 0;
    };
    // Does the action, then steps the game while the best-times dialog
    // waits for the server: whether it stopped waiting, the longest a step
    // (or the action) took, and the steps taken meanwhile.
    static Waited untilAnswered(testing_support::ThreadedGameDriver& play, Larder2Canvas* canvas,
                                larder_shared::BlitzTimes* times, const std::function<void()>& action)
    {
        using Clock = std::chrono::steady_clock;
        Waited waited;
        auto timed = [&waited](const std::function<void()>& work) {
            const auto begin = Clock::now();
            work();
            waited.longestStep = std::max(
                waited.longestStep, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin));
        };
        auto waiting = [canvas, times] {
            lang::ObjectLock hold(canvas, true);
            return times->waiting();
        };
        timed(action);
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (waiting() && Clock::now() < end) {
            timed([&play] { play.steps(1); });
            ++waited.steps;
        }
        waited.answered = !waiting();
        return waited;
    }

    testing_support::HttpTestServer server{{.maxConnections = 64, .lifetimeMs = 30 * 60 * 1000}};
};

TEST_F(BestTimesServerTest, ABlitzTimeGoesToTheServerAndBothListsLightIt)
{
    Larder2Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::ThreadedGameDriver play(std::make_unique<testing_support::Canvas3Driven>(canvas), clock);
    newProfile(play, canvas, "Ann Lee");
    larder_shared::BlitzTimes* times = canvas->blitzTimes;
    ASSERT_NE(times, nullptr);

    // A server that answers nothing holds no step: the render thread goes
    // on, each step in the time of a frame, while the request waits out its
    // time-out (shortened here); then the online list is empty.
    server.answer("/larder2/times", testing_support::HttpReply::stalling(20000));
    setTimeout(canvas, times, 2000);
    ASSERT_TRUE(play.click("MainMenuDlg/bBlitz"));
    ASSERT_TRUE(play.click("BlitzMode/btn_besttimes", 4));
    ASSERT_TRUE(play.showing("BlitzMode/BlitzTimes"));
    const Waited waited = untilAnswered(play, canvas, times, [&] {
        ASSERT_TRUE(play.click("BlitzMode/BlitzTimes/btn_timeGlobal", 1));
    });
    EXPECT_TRUE(waited.answered);
    EXPECT_LT(waited.longestStep, kLongestFrame);
    EXPECT_GE(waited.steps, 10);
    EXPECT_TRUE(times->online);
    EXPECT_TRUE(times->entries.empty());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].query, "shop=11");
    setTimeout(canvas, times, larder_shared::BlitzExchange::kListTimeoutMs);
    ASSERT_TRUE(play.click("BlitzMode/BlitzTimes/btn_timeMenu", 4));

    // A blitz of shop 11 over a minute.
    ASSERT_TRUE(play.click("BlitzMode/blitz_11", 4));
    larder2::Larder2Shop* blitz = shop(canvas, "Shop11");
    ASSERT_TRUE(play.click("HowToPlayDlg/GSHTPPlay"));
    larder_shared::ShopPlayer racing = player(play, blitz);
    ASSERT_TRUE(racing.serve(40));
    play.steps(26 * 62);
    ASSERT_TRUE(racing.serve(80));
    ASSERT_TRUE(stepUntilShowing(play, "RoundCompleteDlg", 200));
    const int32_t best = canvas->record().blitzTimes[10][0];
    ASSERT_GT(best, 600);
    const int32_t score = larder_shared::BlitzExchange::kScoreBase - best;

    // The server answers the submission with the shop's list, the new
    // time second.
    server.answer("/larder2/submit",
                  testing_support::HttpReply::ok("<list><entry name=\"Zed\" score=\"" + std::to_string(score + 10)
                                                     + "\" level=\"11\"/><entry name=\"Ann Lee\" score=\""
                                                     + std::to_string(score)
                                                     + "\" level=\"11\"/><highlight>2</highlight></list>",
                                                 "text/xml"));
    ASSERT_TRUE(play.click("RoundCompleteDlg/RCSubmit", 4));
    EXPECT_EQ(canvas->screen, Larder2Canvas::bestTimesScreen);
    ASSERT_TRUE(play.showing("BlitzMode/BlitzTimes"));
    EXPECT_TRUE(untilAnswered(play, canvas, times, [] {}).answered);

    // The shop, the name escaped, the token with Larder2's tag, the score.
    const std::vector<testing_support::HttpRequestRecord> asked2 = server.requests();
    ASSERT_EQ(asked2.size(), 2u);
    EXPECT_EQ(asked2[1].path, "/larder2/submit");
    const std::string& query = asked2[1].query;
    const std::string head = "shop=11&name=Ann%20Lee&score=";
    ASSERT_EQ(query.rfind(head, 0), 0u) << query;
    const size_t tokenEnd = query.find("&s=");
    ASSERT_NE(tokenEnd, std::string::npos) << query;
    const std::string token = query.substr(head.size(), tokenEnd - head.size());
    EXPECT_EQ(query.substr(tokenEnd + 3), std::to_string(score));
    const int32_t digits = std::atoi(token.substr(0, 3).c_str());
    EXPECT_EQ(token, larder_shared::BlitzExchange::scoreToken("Ann Lee", "LRD2", 11, score, digits));

    // The online list from the reply, the new time lit.
    EXPECT_TRUE(times->online);
    ASSERT_EQ(times->entries.size(), 2u);
    EXPECT_STREQ(times->entries[1].name.c_str(), "Ann Lee");
    EXPECT_EQ(times->highlightRow, 1);

    // The local list of two profiles, the new time lit there too.
    larder2::ProgressRecord bo;
    bo.blitzTimes[10][0] = best - 5;
    larder_shared::ProfileStore(canvas->user).add("Bo");
    ASSERT_TRUE(larder_shared::ProfileStore(canvas->user).save("Bo", bo));
    ASSERT_TRUE(play.click("BlitzMode/BlitzTimes/btn_timeLocal", 4));
    EXPECT_FALSE(times->online);
    ASSERT_EQ(times->entries.size(), 2u);
    EXPECT_STREQ(times->entries[0].name.c_str(), "Bo");
    EXPECT_STREQ(times->entries[1].name.c_str(), "Ann Lee");
    EXPECT_EQ(times->entries[1].time, best);
    EXPECT_EQ(times->highlightRow, 1);
    ASSERT_TRUE(play.click("BlitzMode/BlitzTimes/btn_timeMenu", 4));
    ASSERT_TRUE(play.click("BlitzMode/BlitzMainMenu_btn"));
    exitThroughTheMenu(play);
    EXPECT_EQ(stored("Ann Lee").blitzTimes[10][0], best);
}

TEST_F(BestTimesServerTest, TheGameClosesAtOnceWhileARequestHangs)
{
    Larder2Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::ThreadedGameDriver play(std::make_unique<testing_support::Canvas3Driven>(canvas), clock);
    newProfile(play, canvas, "Ann");
    server.answer("/larder2/times", testing_support::HttpReply::stalling(60000));
    ASSERT_TRUE(play.click("MainMenuDlg/bBlitz"));
    ASSERT_TRUE(play.click("BlitzMode/btn_besttimes", 4));
    ASSERT_TRUE(play.click("BlitzMode/BlitzTimes/btn_timeGlobal", 4));
    for (int32_t i = 0; i < 200 && server.requests().empty(); ++i)
        play.steps(1);
    ASSERT_EQ(server.requests().size(), 1u);

    // The window closes with the best times showing: the request is
    // cancelled and its thread joined as the game goes, long before the
    // request's own time-out.
    const auto begin = std::chrono::steady_clock::now();
    frame->close();
    EXPECT_TRUE(play.pumpUntil([&] { return frame->getFrameWindow() == nullptr; }));
    frame->release();
    frame = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - begin,
              std::chrono::milliseconds(larder_shared::BlitzExchange::kListTimeoutMs / 2));
}

// The whole calendar as a new player meets it: every shop day won, every
// upgrade chosen, to the final page. It plays for long: its suite's name
// gives it the label long, so it runs by `ctest -L long` and CI leaves it
// out.
class LongCalendarWalk : public PlayDisplayTest {};

TEST_F(LongCalendarWalk, ANewProfilePlaysEveryDayToTheFinalPage)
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
    ASSERT_TRUE(play.click("Shop11/hint_7"));
    ASSERT_TRUE(stepUntilShowing(play, "HintsDlg", 40));
    ASSERT_TRUE(play.click("HintsDlg/HContinue"));
    ASSERT_TRUE(winDay(play, canvas, shop(canvas, "Shop11")));

    // Each calendar day as it comes, noted as shop_day.
    std::vector<std::string> days{"11_1"};
    auto note = [&] { days.push_back(std::to_string(canvas->shop) + "_" + std::to_string(canvas->day)); };
    for (int32_t guard = 0; guard < 100 && canvas->screen == Larder2Canvas::calendarScreen; ++guard) {
        ASSERT_TRUE(enterReachedDay(play, canvas)) << days.back();
        note();
        if (canvas->shop == Larder2Canvas::kUpgradesShop) {
            ASSERT_TRUE(chooseUpgrade(play, "UpgradeMyShop", canvas->day)) << days.back();
            continue;
        }
        if (canvas->shop == Larder2Canvas::kUpgradeModeShop) {
            ASSERT_TRUE(chooseUpgrade(play, "Shop12", canvas->day + 6)) << days.back();
            note();
        }
        ASSERT_NE(canvas->currentShop, nullptr) << days.back();
        ASSERT_TRUE(winDay(play, canvas, canvas->currentShop)) << days.back();
    }

    // Shop 13 six times, each of shop 14's days followed by shop 12's of
    // that day; the final page, then the menu's last word.
    EXPECT_EQ(std::count_if(days.begin(), days.end(), [](const std::string& d) { return d.starts_with("13_"); }), 6);
    for (size_t i = 0; i < days.size(); ++i)
        if (days[i].starts_with("14_")) {
            ASSERT_LT(i + 1, days.size());
            EXPECT_EQ(days[i + 1], "12_" + days[i].substr(3));
        }
    EXPECT_EQ(days.back(), "12_5");
    EXPECT_EQ(canvas->day, Larder2Canvas::kGameCompleted);
    ASSERT_TRUE(stepUntilShowing(play, "UpgradeMyShop/nextbutton", 200));
    ASSERT_TRUE(play.click("UpgradeMyShop/nextbutton", 4));
    EXPECT_EQ(text(canvas, "ShopUnlockDlg", "SUText"), lang::getResourceString("SUText14").c_str());
    const larder2::ProgressRecord& r = canvas->record();
    for (int32_t s = 0; s < larder2::ProgressRecord::kShops; ++s)
        EXPECT_EQ(r.shopFinished[s], 1) << s + 1;
    for (int32_t u = 0; u < larder2::ProgressRecord::kUpgrades; ++u)
        EXPECT_EQ(r.upgradeChoices[u], 1) << u;
    ASSERT_TRUE(play.click("ShopUnlockDlg/SUContinue", 4));
    exitThroughTheMenu(play);
}

} // namespace
