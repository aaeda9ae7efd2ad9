// Plays Larder on its demo data, headless, its canvas threads on a fake
// clock: the loading screen, the first-profile prompt, the main menu and
// its start sequence, the story, the first shop day with its bursts, the
// calendar, a stored record at the blitz notice, the last day won and the
// game-over screen, profiles, and exit, which saves; and walk (a), a new
// profile's first shop days.
#include "games/larder/BlitzMenu.h"
#include "games/larder/Calendar.h"
#include "games/larder/GameOverMan.h"
#include "games/larder/MainMenu.h"
#include "games/larder/ProfileList.h"
#include "games/larder/RainSprite.h"
#include "games/larder/StoryBoard.h"
#include "games/larder/UpgradeMyShop.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/NumberSprite.h"
#include "games/larder/engine/ParticleSprite.h"
#include "games/larder/tests/LarderPlay.h"
#include "games/larder_shared/rules/tests/PlayCounter.h"
#include "games/larder_shared/rules/tests/UnreadableRecord.h"
#include "oldengine/lang/ResourceString.h"
#include "testing/MessageBoxRecorder.h"

#include <algorithm>
#include <filesystem>

using larder::LarderCanvas;
using larder_test::LarderPlay;

namespace {

TEST_F(LarderPlay, FromTheFirstProfileThroughTheStoryShopAndCalendarToTheLastDayAndExit)
{
    start();
    finishLoadingScreen();
    EXPECT_GT(frame->ticks(), larder::MyFrame::kTicksBeforeStop);

    // No profile yet: the prompt asks for the first one, over a menu whose
    // greeting is empty rather than its sprite name.
    ASSERT_TRUE(visible("ProfilePrompt"));
    EXPECT_TRUE(visible("blackdrop"));
    EXPECT_EQ(childText("MainMenuDlg", "welcomemessage"), "");
    typeName("Ann");
    EXPECT_FALSE(visible("ProfilePrompt"));
    EXPECT_STREQ(canvas->profileName.c_str(), "Ann");
    EXPECT_EQ(childText("MainMenuDlg", "welcomemessage"), "Welcome,\nAnn");
    // No shop is finished: no blitz banner.
    EXPECT_FALSE(play->showing("MainMenuDlg/blitz_banner"));
    EXPECT_EQ(storedBytes("Ann"), larder::ProgressRecord::kStoredSize);

    // Options and instructions open over the menu and close again.
    press("MainMenuDlg", "options_btn");
    EXPECT_TRUE(visible("Options"));
    press("Options", "bOptionsClose");
    EXPECT_FALSE(visible("Options"));
    press("MainMenuDlg", "instructions_btn");
    EXPECT_TRUE(visible("Instructions"));
    press("Instructions", "bInstructionsClose");
    steps(30);
    EXPECT_FALSE(visible("Dim"));

    // The start button's bursts, then the story.
    press("MainMenuDlg", "buttonstartNEW");
    EXPECT_TRUE(canvas->mainMenu->startPressed);
    steps(120);
    ASSERT_TRUE(visible("StoryBoard"));
    for (int page = 0; page < 3; ++page)
        press("StoryBoard", "nextbutton");
    EXPECT_FALSE(visible("StoryBoard"));

    // Shop 1, day 1 opens with the how-to-play page.
    ASSERT_TRUE(visible("Shop1"));
    ASSERT_TRUE(visible("HowToPlayDlg"));
    press("HowToPlayDlg", "GSHTPPlay");
    EXPECT_FALSE(visible("HowToPlayDlg"));

    // The shop's menu button opens the mini menu; its calendar button ends
    // the day without its results.
    press("Shop1", "buttonmenu");
    EXPECT_TRUE(visible("MiniMenuDlg"));
    press("MiniMenuDlg", "MMCalendar");
    EXPECT_FALSE(visible("MiniMenuDlg"));
    EXPECT_FALSE(visible("Shop1"));
    EXPECT_TRUE(visible("Calendar"));
    steps(60);
    press("Calendar", "menu_button");
    EXPECT_TRUE(visible("MainMenuDlg"));
    EXPECT_EQ(storedBytes("Ann"), larder::ProgressRecord::kStoredSize);

    // A record at page 7, slot 2 shows the blitz notice on every opening.
    {
        lang::ObjectLock lock(canvas, true);
        canvas->record().pageReached = 7;
        canvas->record().slotReached = 2;
        for (int s = 0; s < 11; ++s)
            canvas->record().shopOpen[s] = 1;
        canvas->saveProgress();
    }
    command("buttonstart");
    ASSERT_TRUE(visible("Calendar"));
    EXPECT_TRUE(visible("ShopUnlockDlg"));
    EXPECT_EQ(childText("ShopUnlockDlg", "SUText"), "Blitz mode is open: play any shop against the clock!");
    press("ShopUnlockDlg", "SUContinue");
    EXPECT_FALSE(visible("ShopUnlockDlg"));

    // The upgrades screen's visit: its upgrade taken, "nextbutton" ends it.
    command("EnterShop13_2");
    EXPECT_TRUE(visible("UpgradeMyShop"));
    press("UpgradeMyShop", "UpgradeUpgrade");
    ASSERT_TRUE(stepUntil([&] { return enabled("UpgradeMyShop", "nextbutton"); }, 160));
    press("UpgradeMyShop", "nextbutton");
    EXPECT_FALSE(visible("UpgradeMyShop"));
    EXPECT_TRUE(visible("Calendar"));
    // Still at page 7, slot 2: the notice comes again.
    EXPECT_TRUE(visible("ShopUnlockDlg"));
    press("ShopUnlockDlg", "SUContinue");

    // Two pages back from the last, a day before the one reached is chosen,
    // then entered, by its own button.
    press("Calendar", "menu_button");
    {
        lang::ObjectLock lock(canvas, true);
        canvas->record().pageReached = 11;
        canvas->record().slotReached = 6;
        canvas->record().shopOpen[11] = 1;
    }
    command("buttonstart");
    ASSERT_TRUE(stepUntil([&] { return enabled("Calendar", "play_button"); }, 150));
    EXPECT_EQ(canvas->calendar->page, 11);
    press("Calendar", "arrow_left");
    press("Calendar", "arrow_left");
    EXPECT_EQ(canvas->calendar->page, 9);
    ASSERT_TRUE(enabled("Calendar", "buttonshop12_3"));
    press("Calendar", "buttonshop12_3");
    EXPECT_EQ(canvas->calendar->selectedSlot, 3);
    press("Calendar", "buttonshop12_3");
    EXPECT_TRUE(visible("Shop12_3"));
    EXPECT_FALSE(visible("Calendar"));
    press("Shop12_3", "buttonmenu");
    press("MiniMenuDlg", "MMCalendar");
    EXPECT_FALSE(visible("Shop12_3"));

    // Back at the day reached, its play button enters shop 12 day 5; won,
    // as the shop will report it: the game-over screen.
    ASSERT_TRUE(stepUntil([&] { return enabled("Calendar", "play_button"); }, 150));
    EXPECT_EQ(canvas->calendar->selectedSlot, 6);
    press("Calendar", "play_button");
    ASSERT_TRUE(visible("Shop12_5"));
    {
        lang::ObjectLock lock(canvas, true);
        canvas->record().bestServed[11][4] = 10;
        canvas->endShopDay(false);
    }
    EXPECT_TRUE(canvas->soundAt(LarderCanvas::kGameWonSound)->isPlaying());
    EXPECT_TRUE(visible("GameOverMan"));
    EXPECT_EQ(canvas->record().shopFinished[11], 1);
    EXPECT_EQ(canvas->record().pageReached, 11);
    EXPECT_EQ(canvas->calendar->reachedDayButton(), std::string("replaybtn"));
    // The button comes after the text, 150 steps on.
    ASSERT_TRUE(stepUntil([&] { return enabled("GameOverMan", "GameOverContinue"); }, 160));
    press("GameOverMan", "GameOverContinue");
    EXPECT_FALSE(visible("GameOverMan"));
    EXPECT_TRUE(visible("MainMenuDlg"));
    EXPECT_EQ(childText("ShopUnlockDlg", "SUText"), "Every day is served. Blitz mode is open!");
    press("ShopUnlockDlg", "SUContinue");
    EXPECT_FALSE(visible("ShopUnlockDlg"));
    EXPECT_EQ(storedBytes("Ann"), larder::ProgressRecord::kStoredSize);

    // Out of range shop commands are ignored.
    command("EnterShop14_1");
    command("EnterShop13_0");
    EXPECT_EQ(canvas->screen, LarderCanvas::mainMenuScreen);

    // Exit saves; a restart greets the profile.
    exitThroughTheMenu();
    start();
    EXPECT_EQ(childText("MainMenuDlg", "welcomemessage"), "Welcome,\nAnn");
    EXPECT_TRUE(canvas->mainMenu->isVisible());
}

// Walk (a): a new profile plays shop 1's first day to gold through the
// how-to-play page and the hint tutorial, loses a day on time and replays
// it, opens the mini menu, and visits the first upgrades stage.
TEST_F(LarderPlay, ANewProfileWinsItsFirstDayLosesOneOnTimeReplaysItAndSeesTheUpgrades)
{
    start();
    finishLoadingScreen();
    ASSERT_TRUE(visible("ProfilePrompt"));
    typeName("Cy");
    press("MainMenuDlg", "buttonstartNEW");
    steps(120);
    ASSERT_TRUE(visible("StoryBoard"));
    for (int page = 0; page < 3; ++page)
        press("StoryBoard", "nextbutton");

    // Shop 1, day 1: the how-to-play page holds the day.
    larder::LarderShop* shop = shopNamed("Shop1");
    ASSERT_TRUE(shop);
    ASSERT_TRUE(stepUntil([&] { return shop->isVisible(); }, 300))
        << "screen " << canvas->screen << ", story " << visible("StoryBoard");
    ASSERT_TRUE(visible("HowToPlayDlg"));
    EXPECT_TRUE(shop->paused);
    steps(60);
    EXPECT_EQ(shop->customersSpawned, 0);
    EXPECT_TRUE(testing_support::matchesGolden(screen(), QM_GOLDEN_DIR "/shop_day_opening.png", 16));
    press("HowToPlayDlg", "GSHTPPlay");
    EXPECT_FALSE(shop->paused);
    // Only hint 1's place is taken by the tutorial's hint 7 on day 1.
    EXPECT_FALSE(shop->sprite("hint_1")->isVisible());
    EXPECT_TRUE(shop->sprite("hint_7")->isVisible());
    EXPECT_FALSE(shop->sprite("hint_2")->isVisible());
    ASSERT_TRUE(stepUntil([&] { return playing(28); }, 10)) << "shop 1's opening sound";

    // Fifteen served, the tutorial at the eleventh: gold.
    ASSERT_TRUE(serveUntil(shop, 15));
    EXPECT_EQ(tutorials, 1);
    // Early servings sound 15, those while 9 to 13 are served the rising
    // 16, the last ones 17; 19 every time.
    for (const auto& [served, heard] : servingSounds) {
        const int32_t expected = served < 9 ? 15 : served < 14 ? 16 : 17;
        EXPECT_EQ(heard, (std::set<int32_t>{expected, 19})) << served << " served";
    }
    auto clickedWhile = [&](int32_t from, int32_t to) {
        return std::any_of(servingSounds.begin(), servingSounds.end(),
                           [&](const auto& entry) { return entry.first >= from && entry.first <= to; });
    };
    EXPECT_TRUE(clickedWhile(0, 8) && clickedWhile(9, 13) && clickedWhile(14, 14));
    EXPECT_TRUE(shop->dayOver);
    ASSERT_TRUE(stepUntil([&] { return visible("RoundCompleteDlg"); }, 60));
    EXPECT_TRUE(playing(22));
    EXPECT_TRUE(shop->sprite("star15")->isVisible());
    EXPECT_EQ(childText("RoundCompleteDlg", "RCText"), "Shop 1 day done: 15 served, gold medal!");
    {
        auto* done = dynamic_cast<larder::DialogSprite*>(canvas->sprite("RoundCompleteDlg"));
        EXPECT_TRUE(done->sprite("perfecttitle")->isVisible());
        EXPECT_FALSE(done->sprite("goodjobtitle")->isVisible());
    }
    press("RoundCompleteDlg", "RCContinue");
    EXPECT_TRUE(visible("Calendar"));
    EXPECT_FALSE(shop->isVisible());
    {
        const larder::ProgressRecord record = stored("Cy");
        EXPECT_EQ(record.bestServed[0][0], 15);
        EXPECT_EQ(record.hintTutorialSeen, 1);
        EXPECT_EQ(record.hintFound[0][0], 0) << "hint 7 is never kept";
        int32_t sold = 0;
        for (int16_t d : record.itemSoldDay[0])
            sold += d == 1 ? 1 : 0;
        EXPECT_GE(sold, 15);
    }

    // Day 2 runs out of time with nothing served: no result sound, the
    // failure page, and a replay asks the day's recorded requests again.
    stopSounds({21, 22, 23, 47});
    command("EnterShop1_2");
    ASSERT_TRUE(shop->isVisible());
    EXPECT_FALSE(visible("HowToPlayDlg"));
    ASSERT_TRUE(stepUntil([&] { return shop->customersSpawned >= 3; }, 200));
    // Four presses on empty scene within two seconds lock the player out
    // for four seconds, under the no-go pointer.
    for (int32_t i = 0; i < 4; ++i)
        play->clickAt(85, 104, 0);
    EXPECT_TRUE(shop->lockedOut);
    EXPECT_TRUE(playing(48));
    EXPECT_TRUE(shop->sprite("noGoCursor")->isVisible());
    EXPECT_EQ(canvas->getCursor(), larder::Cursor::cursor107);
    ASSERT_TRUE(stepUntil([&] { return !shop->lockedOut; }, 130));
    EXPECT_EQ(canvas->getCursor(), larder::Cursor::arrowCursor);
    // The ticking loops from ten seconds left; a pause stops it, going on
    // loops it again.
    {
        lang::ObjectLock lock(canvas, true);
        shop->timeLeft = 9;
    }
    ASSERT_TRUE(stepUntil([&] { return shop->timeLeft == 8; }, 30));
    EXPECT_FALSE(playing(46)) << "not yet at ten seconds";
    {
        lang::ObjectLock lock(canvas, true);
        shop->timeLeft = 11;
    }
    ASSERT_TRUE(stepUntil([&] { return shop->timeLeft == 8; }, 90));
    EXPECT_TRUE(playing(46));
    press("Shop1", "buttonmenu");
    EXPECT_FALSE(playing(46));
    press("MiniMenuDlg", "MMContinue");
    EXPECT_TRUE(playing(46));
    ASSERT_TRUE(stepUntil([&] { return visible("RoundFailDlg"); }, 300));
    EXPECT_FALSE(playing(46));
    EXPECT_TRUE(playing(47));
    EXPECT_TRUE(playing(23));
    EXPECT_FALSE(playing(21));
    EXPECT_FALSE(playing(22));
    EXPECT_EQ(childText("RoundFailDlg", "RFText"), "Only 0 served. Ten make a day.");
    press("RoundFailDlg", "RFReplay");
    EXPECT_FALSE(visible("RoundFailDlg"));
    EXPECT_TRUE(shop->replayActive);
    EXPECT_GE(shop->replayListCount, 3);
    EXPECT_EQ(shop->timeLeft, 300);

    // The mini menu pauses the day and goes on with it.
    press("Shop1", "buttonmenu");
    EXPECT_TRUE(visible("MiniMenuDlg"));
    EXPECT_TRUE(shop->paused);
    EXPECT_TRUE(shop->sprite("pauseScreen")->isVisible());
    const int32_t clock = shop->timeLeft;
    steps(60);
    EXPECT_EQ(shop->timeLeft, clock);
    press("MiniMenuDlg", "MMContinue");
    EXPECT_FALSE(visible("MiniMenuDlg"));
    EXPECT_FALSE(shop->paused);
    press("Shop1", "buttonmenu");
    press("MiniMenuDlg", "MMCalendar");
    EXPECT_TRUE(visible("Calendar"));

    // The first upgrades stage: "nextbutton" stays hidden and disabled
    // until the stage's upgrade is taken, so a press where it stands leaves
    // the screen up over the calendar.
    command("EnterShop13_1");
    EXPECT_TRUE(visible("UpgradeMyShop"));
    steps(40);
    press("UpgradeMyShop", "nextbutton");
    EXPECT_TRUE(visible("UpgradeMyShop"));
    EXPECT_TRUE(visible("Calendar"));
    EXPECT_EQ(stored("Cy").bestServed[0][0], 15);
}

TEST_F(LarderPlay, AStoredValueTooShortToLoadIsKeptAsideBeforeTheFreshRecordIsSaved)
{
    {
        sprite::User user;
        user.open("Larder");
        user.setString("MRUHSNAME", "Bo");
        larder_shared_test::storeUnreadableRecord(user, "Bo");
    }
    start();
    // The one byte is not a record: the profile starts fresh.
    EXPECT_EQ(canvas->record().pageReached, 1);
    lang::String chosen = "profilechosenBo";
    canvas->profileList->rows.selectedName = "Bo";
    command(chosen.c_str());
    sprite::User user;
    user.open("Larder");
    larder_shared_test::expectKeptAside(user, "Bo");
    EXPECT_EQ(storedBytes("Bo"), larder::ProgressRecord::kStoredSize);
    // The player is told, in the game's own dialog, where it was kept.
    ASSERT_TRUE(stepUntil([&] { return visible("SaveNoticeDlg"); }, 10));
    EXPECT_EQ(childText("SaveNoticeDlg", "SaveNoticeHead"), "Damaged progress of Bo kept aside:");
    EXPECT_EQ(childText("SaveNoticeDlg", "SaveNoticeText"), "Bo\\userdata.bad");
    press("SaveNoticeDlg", "bSaveNoticeOk");
    EXPECT_FALSE(visible("SaveNoticeDlg"));
}

// With the settings folder read-only: the failed save is told once, in the
// game's own dialog; the name given is asked once and stays for the run.
TEST_F(LarderPlay, ReadOnlySettingsTellTheFailureOnceAndKeepThePlayerForTheRun)
{
    // Where the store's lock file goes there is a folder (so that this holds
    // for root too).
    const std::filesystem::path lock = platform::registryFile(platform::RegistryHive::CurrentUser).string() + ".lock";
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock);
    testing_support::MessageBoxRecorder boxes;
    start();
    ASSERT_TRUE(stepUntil([&] { return visible("SaveNoticeDlg"); }, 10));
    EXPECT_EQ(childText("SaveNoticeDlg", "SaveNoticeHead"), "Your progress could not be saved:");
    EXPECT_EQ(childText("SaveNoticeDlg", "SaveNoticeText"), "Is a directory");
    press("SaveNoticeDlg", "bSaveNoticeOk");
    EXPECT_FALSE(visible("SaveNoticeDlg"));
    ASSERT_TRUE(visible("ProfilePrompt"));
    typeName("Ann");
    EXPECT_EQ(childText("MainMenuDlg", "welcomemessage"), "Welcome,\nAnn");
    // The menu comes back (from the calendar): Ann is greeted, not asked for.
    for (int i = 0; i < 2; ++i) {
        command("menu_button");
        steps(2);
        EXPECT_FALSE(visible("ProfilePrompt"));
        EXPECT_STREQ(canvas->profileName.c_str(), "Ann");
        EXPECT_EQ(childText("MainMenuDlg", "welcomemessage"), "Welcome,\nAnn");
    }
    EXPECT_FALSE(visible("SaveNoticeDlg"));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(LarderPlay, ThePlayerListCentresEachNameOnItsRowAndShowsNoEmptyRow)
{
    {
        sprite::User user;
        user.open("Larder");
        user.setString("MRUHSNAME", "Bo");
    }
    start();
    press("MainMenuDlg", "bchangeprofile");
    ASSERT_TRUE(visible("ProfileList"));
    larder::NewFontSprite* text = canvas->profileList->rowTexts[0];
    auto* row = static_cast<larder::Sprite*>(canvas->profileList->sprite("bprofilename1"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(text->getText().c_str(), "Bo");
    EXPECT_EQ(text->getX(), row->getX() + row->getWidth() / 2);
    // The rows' text template is not drawn: it would show its sprite name.
    EXPECT_FALSE(play->showing("ProfileList/message"));
    // One player: the four rows below hers stand empty, so they are not drawn.
    EXPECT_TRUE(play->showing("ProfileList/bprofilename1"));
    for (const char* empty : {"ProfileList/bprofilename2", "ProfileList/bprofilename5"})
        EXPECT_FALSE(play->showing(empty)) << empty;
}

TEST_F(LarderPlay, TheGameOverScreenRevealsItsTextThenItsButtonUnderOneShower)
{
    start();
    typeName("Di");
    auto* screen = dynamic_cast<larder::GameOverMan*>(canvas->sprite("GameOverMan"));
    ASSERT_NE(screen, nullptr);
    // Showers on the screen (a removed child leaves at the next step).
    auto showers = [&] {
        lang::ObjectLock lock(canvas, true);
        int32_t count = 0;
        for (int32_t i = 0; i < screen->childCount(); ++i) {
            larder::Sprite* child = screen->childAt(i); // a reference for us
            count += child->isInstanceOf("RainSprite") && child->isVisible() ? 1 : 0;
            child->release();
        }
        return count;
    };
    {
        // The confetti falls the same way on every run.
        lang::ObjectLock lock(canvas, true);
        larder::RainSprite::random().setSeed(7);
        screen->setVisible(true);
        screen->setVisible(true);
    }
    // A second showing replaces the first shower.
    EXPECT_EQ(showers(), 1);
    larder::AudioClip* reveal = canvas->soundAt(larder::GameOverMan::kRevealSound);
    ASSERT_NE(reveal, nullptr);
    steps(70);
    EXPECT_FALSE(screen->sprite("textBox7")->isVisible());
    EXPECT_FALSE(enabled("GameOverMan", "GameOverContinue"));
    ASSERT_TRUE(stepUntil([&] { return screen->sprite("textBox7")->isVisible(); }, 10));
    EXPECT_TRUE(reveal->isPlaying());
    steps(70);
    EXPECT_FALSE(enabled("GameOverMan", "GameOverContinue"));
    ASSERT_TRUE(stepUntil([&] { return enabled("GameOverMan", "GameOverContinue"); }, 10));
    steps(10);
    EXPECT_TRUE(testing_support::matchesGolden(this->screen(), QM_GOLDEN_DIR "/game_over.png", 16));
    {
        lang::ObjectLock lock(canvas, true);
        screen->setVisible(false);
    }
    EXPECT_EQ(showers(), 0);
    EXPECT_EQ(screen->confetti, nullptr);
}

TEST_F(LarderPlay, TheBlitzMenuExplainsItselfUntilAShopIsFinishedThenShowsBestTimesOrStars)
{
    start();
    typeName("Cy");
    auto* menu = canvas->blitzMenu;
    ASSERT_NE(menu, nullptr);
    auto button = [&](int32_t n) {
        return dynamic_cast<larder::ButtonSprite*>(menu->sprite(lang::String("blitz_") + n));
    };
    // A new profile: nothing can be raced, the explanation follows.
    command("bBlitz");
    ASSERT_TRUE(visible("BlitzMode"));
    EXPECT_TRUE(menu->helpPending);
    EXPECT_EQ(canvas->record().blitzDialogSeen, 1);
    ASSERT_NE(button(1), nullptr);
    EXPECT_EQ(button(1)->getState(), larder::ButtonSprite::disabled);
    EXPECT_EQ(button(1)->getFrame(), larder::BlitzMenu::kDisabledFrame);
    steps(13);
    EXPECT_TRUE(visible("HowToPlayDlg"));
    // The menu's own dark backdrop stands behind the explanation.
    larder::Sprite* backdrop = menu->sprite("blackdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->isVisible());
    // A pending explanation holds back the shop buttons.
    lang::String out;
    EXPECT_EQ(menu->takeCommand("blitz_1", out), 0);
    command("GSHTPPlay");
    EXPECT_FALSE(visible("HowToPlayDlg"));
    EXPECT_FALSE(backdrop->isVisible());

    {
        lang::ObjectLock lock(canvas, true);
        larder::ProgressRecord& r = canvas->record();
        r.storySeen = 1;
        r.shopOpen[2] = r.shopFinished[2] = 1;
        r.blitzBestTimes[2] = 95;
        r.shopOpen[3] = r.shopFinished[3] = 1;
        r.bestServed[3][3] = 15;
        r.bestServed[3][0] = 11;
    }
    command("BlitzMainMenu_btn");
    command("bBlitz");
    EXPECT_FALSE(menu->helpPending);
    // Shop 1 is open but not finished: reached, after the story.
    EXPECT_EQ(button(1)->getFrame(), larder::BlitzMenu::kReachedFrame);
    EXPECT_EQ(button(3)->getState(), larder::ButtonSprite::up);
    auto* time = dynamic_cast<larder::NumberSprite*>(menu->sprite("time_3"));
    ASSERT_NE(time, nullptr);
    EXPECT_TRUE(time->isVisible());
    EXPECT_EQ(time->getValue(), 135); // 1:35
    EXPECT_TRUE(menu->sprite("BestTime_3")->isVisible());
    EXPECT_FALSE(menu->sprite("star_3_1")->isVisible());
    // Shop 4 has no time: its day stars.
    EXPECT_FALSE(menu->sprite("time_4")->isVisible());
    auto star = [&](const char* name) { return dynamic_cast<larder::AnimateSprite*>(menu->sprite(name)); };
    EXPECT_TRUE(star("star_4_4")->isVisible());
    EXPECT_EQ(star("star_4_4")->getFrame(), 3);
    EXPECT_EQ(star("star_4_1")->getFrame(), 1);
    EXPECT_EQ(star("star_4_6")->getFrame(), 0);
    steps(2);
    EXPECT_TRUE(testing_support::matchesGolden(screen(), QM_GOLDEN_DIR "/blitz_menu.png", 16));

    // A shop outside the twelve gives no command and leaves the menu up.
    EXPECT_EQ(menu->takeCommand("blitz_13", out), 0);
    EXPECT_TRUE(visible("BlitzMode"));
    EXPECT_EQ(menu->takeCommand("blitz_3", out), 1);
    EXPECT_STREQ(out.c_str(), "EnterShop3_0");
    EXPECT_FALSE(visible("BlitzMode"));
}

TEST_F(LarderPlay, TheUpgradesScreenShowsItsStageTakesItsUpgradeAndStoresNothing)
{
    start();
    typeName("Ed");
    ASSERT_TRUE(stepUntil([&] { return !visible("blackdrop") && !visible("ProfilePrompt"); }, 50));
    auto* screen = dynamic_cast<larder::UpgradeMyShop*>(canvas->sprite("UpgradeMyShop"));
    ASSERT_NE(screen, nullptr);
    // Stage 4's check mark stands at numbers 6 and 7.
    EXPECT_EQ(screen->checkX[3], 620);
    EXPECT_EQ(screen->checkY[3], 210);
    const std::vector<uint8_t> before = canvas->record().encode();
    for (const auto& [stage, shown] : {std::pair{1, 0}, std::pair{6, 5}}) {
        SCOPED_TRACE(stage);
        {
            lang::ObjectLock lock(canvas, true);
            canvas->mainMenu->setVisible(false);
        }
        command((lang::String("EnterShop13_") + stage).c_str());
        steps(2);
        int32_t pictures = 0;
        for (int32_t n = 1; n <= 6; ++n)
            pictures += screen->sprite(lang::String("Upgrade") + n)->isVisible() ? 1 : 0;
        EXPECT_EQ(pictures, shown);
        EXPECT_TRUE(screen->sprite(lang::String("textBox") + stage)->isVisible());
        EXPECT_FALSE(enabled("UpgradeMyShop", "nextbutton"));
    }
    EXPECT_TRUE(testing_support::matchesGolden(this->screen(), QM_GOLDEN_DIR "/upgrades_stage6.png", 16));
    // Stage 6's upgrade: sound 39, the picture fades in over 60 steps, the
    // list 20 steps later, the check 24 after (sound 51), the button 18 on.
    press("UpgradeMyShop", "UpgradeUpgrade");
    EXPECT_TRUE(canvas->soundAt(larder::UpgradeMyShop::kLastStageSound)->isPlaying());
    EXPECT_FALSE(screen->sprite("UpgradeUpgrade")->isVisible());
    ASSERT_NE(screen->upgradePicture, nullptr);
    steps(95);
    EXPECT_FALSE(screen->sprite("upgrade_checkmark")->isVisible());
    ASSERT_TRUE(stepUntil([&] { return screen->sprite("upgrade_checkmark")->isVisible(); }, 10));
    EXPECT_TRUE(canvas->soundAt(larder::UpgradeMyShop::kCheckSound)->isPlaying());
    EXPECT_FALSE(enabled("UpgradeMyShop", "nextbutton"));
    ASSERT_TRUE(stepUntil([&] { return enabled("UpgradeMyShop", "nextbutton"); }, 25));
    EXPECT_EQ(canvas->record().encode(), before);
}

// A player whose story and first day are behind them, the main menu up.
class ReturningPlayer : public LarderPlay {
protected:
    void SetUp() override
    {
        LarderPlay::SetUp();
        if (IsSkipped())
            return;
        larder::ProgressRecord saved;
        saved.storySeen = 1;
        saved.hintTutorialSeen = 1;
        saved.blitzIntroSeen = 1;
        saved.shopFinished[1] = 1;
        saved.shopOpen[1] = 1;
        larder_shared::storeReturningProfile("Larder", "Hal", saved);
        start();
        finishLoadingScreen();
    }

    using PlayCounter = larder_shared::PlayCounter<larder::AudioClip>;
    PlayCounter* countPlays(int32_t sound)
    {
        lang::ObjectLock lock(canvas, true);
        return larder_shared::countPlays<larder::AudioClip>(canvas, sound, [this] { return canvas->getFrameNumber(); });
    }
};

// Time runs out while the day's last item flies to the fifteenth
// customer: the time-up ends the day, and the serving that completes the
// customer on arrival ends it no second time.
TEST_F(ReturningPlayer, TimeRunningOutWhileTheLastItemFliesEndsTheDayOnce)
{
    PlayCounter* gold = countPlays(22);
    PlayCounter* timeUp = countPlays(47);
    command("EnterShop1_2");
    larder::LarderShop* shop = shopNamed("Shop1");
    ASSERT_TRUE(shop && shop->isVisible());
    ASSERT_TRUE(serveUntil(shop, larder::LarderShop::kDayCustomers - 1));
    // The last customer's copies, the clock's last second starting with the
    // click on the last of them.
    bool lastClicked = false;
    for (int32_t i = 0; i < 400 && !lastClicked; ++i) {
        larder::Customer* last = nullptr;
        {
            lang::ObjectLock lock(canvas, true);
            for (larder::Customer* customer : shop->customers)
                if (customer && customer->toFind > 0)
                    last = customer;
        }
        int32_t x = 0, y = 0;
        if (!last || !wantedItem(shop, x, y)) {
            steps(1);
            continue;
        }
        if (last->toFind == 1) {
            lang::ObjectLock lock(canvas, true);
            shop->timeLeft = 1;
            shop->frameInSecond = 0;
            lastClicked = true;
        }
        play->clickAt(x, y, 0);
    }
    ASSERT_TRUE(lastClicked);
    EXPECT_FALSE(shop->dayOver);
    ASSERT_TRUE(stepUntil([&] { return visible("RoundCompleteDlg"); }, 100));
    EXPECT_EQ(shop->timeLeft, 0);
    EXPECT_EQ(shop->customersServed, larder::LarderShop::kDayCustomers);
    EXPECT_EQ(timeUp->playedAt.size(), 1u);
    EXPECT_EQ(gold->playedAt.size(), 1u);
    // Past the time a second end would come.
    steps(60);
    EXPECT_EQ(gold->playedAt.size(), 1u);
    press("RoundCompleteDlg", "RCContinue");
    EXPECT_TRUE(visible("Calendar"));
    steps(60);
    EXPECT_FALSE(visible("RoundCompleteDlg"));
    EXPECT_EQ(stored("Hal").bestServed[0][1], larder::LarderShop::kDayCustomers);
}

// A blitz of 84 seconds and 12 steps against the stored best: an equal
// best stays, with sound 21 and "RCText13"; a slower one gives way, with
// sound 22 and "RCText14". The blitz result has no star.
TEST_F(ReturningPlayer, ABlitzResultIsANewBestOnlyWhenItBeatsTheStoredTime)
{
    struct Case {
        int32_t best;
        int32_t sound;
        const char* text;
    };
    press("MainMenuDlg", "bBlitz");
    for (const Case& c : {Case{84, 21, "RCText13"}, Case{85, 22, "RCText14"}}) {
        SCOPED_TRACE(c.best);
        press("BlitzMode", "blitz_2");
        larder::LarderShop* blitz = shopNamed("Shop2");
        ASSERT_TRUE(blitz && blitz->isVisible());
        EXPECT_FALSE(visible("HowToPlayDlg"));
        stopSounds({21, 22});
        {
            lang::ObjectLock lock(canvas, true);
            canvas->record().blitzBestTimes[1] = c.best;
            blitz->timeLeft = larder::LarderShop::kBlitzClock - 84;
            blitz->frameInSecond = 12;
            blitz->endDay(false);
        }
        ASSERT_TRUE(visible("RoundCompleteDlg"));
        EXPECT_EQ(canvas->record().blitzBestTimes[1], 84);
        EXPECT_TRUE(playing(c.sound));
        EXPECT_FALSE(playing(c.sound == 21 ? 22 : 21));
        EXPECT_EQ(childText("RoundCompleteDlg", "RCText"), lang::getResourceString(c.text).c_str());
        auto* done = dynamic_cast<larder::DialogSprite*>(canvas->sprite("RoundCompleteDlg"));
        EXPECT_EQ(done->sprite("newrecordtitle")->isVisible(), c.sound == 22);
        EXPECT_EQ(done->sprite("goodjobtitle")->isVisible(), c.sound == 21);
        EXPECT_FALSE(done->sprite("Star")->isVisible());
        press("RoundCompleteDlg", "RCContinue");
        EXPECT_EQ(canvas->screen, LarderCanvas::blitzMenuScreen);
        EXPECT_TRUE(visible("BlitzMode"));
    }
}

// Losing the focus on the main menu fades its music out, and the focus
// back fades it in again. In a shop day the next logic step pauses the day
// instead, and the day waits for a click on its pause picture.
TEST_F(ReturningPlayer, LosingTheFocusFadesTheMenusMusicAndPausesAShopDay)
{
    // A shop is finished: the menu shows the blitz banner.
    EXPECT_TRUE(play->showing("MainMenuDlg/blitz_banner"));
    larder::AudioClip* music = canvas->music;
    ASSERT_TRUE(music && music->isPlaying());
    ASSERT_EQ(music->getVolume(), LarderCanvas::kDefaultMusicVolume);

    focus(false);
    EXPECT_TRUE(stepUntil([&] { return music->getVolume() == 0; }, 20));
    EXPECT_EQ(canvas->screen, LarderCanvas::mainMenuScreen);
    focus(true);
    EXPECT_TRUE(stepUntil([&] { return music->getVolume() == LarderCanvas::kDefaultMusicVolume; }, 20));
    EXPECT_TRUE(music->isPlaying());

    command("EnterShop1_2");
    larder::LarderShop* shop = shopNamed("Shop1");
    ASSERT_TRUE(shop && shop->isVisible());
    steps(5);
    ASSERT_FALSE(shop->paused);
    focus(false);
    steps(1);
    EXPECT_EQ(canvas->screen, LarderCanvas::shopPaused);
    EXPECT_TRUE(shop->paused);
    EXPECT_TRUE(shop->sprite("pauseScreen")->isVisible());
    focus(true);
    steps(5);
    EXPECT_TRUE(shop->paused);
    press("Shop1", "pauseScreen");
    EXPECT_FALSE(shop->paused);
    EXPECT_EQ(canvas->screen, LarderCanvas::shopDay);
}

} // namespace
