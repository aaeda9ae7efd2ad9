// Larder played the way a player meets it, on its demo data: a returning
// player at the last calendar day races two blitz games, wins the day and
// reaches the game-over screen; and, labelled long, a new player's whole
// calendar to the game-over screen.
#include "games/larder/BlitzMenu.h"
#include "games/larder/ShopEntry.h"
#include "games/larder/engine/NumberSprite.h"
#include "games/larder/tests/LarderPlay.h"
#include "oldengine/lang/ResourceString.h"

#include <algorithm>
#include <string>
#include <vector>

using larder::LarderCanvas;

namespace {

class LarderWalk : public larder_test::LarderPlay {
protected:
    std::string resourceText(const char* name) { return lang::getResourceString(name).c_str(); }
};

// A returning player whose record the codec wrote: shops 1-11 finished,
// the own shop's first four days won, the calendar at its last day. Two
// blitz games of one shop, the first a best time, the second slower; then
// the last day won by play ends the game, and a restart keeps it all.
TEST_F(LarderWalk, AReturningPlayerRacesTwoBlitzesWinsTheLastDayAndTheGameIsOver)
{
    constexpr int32_t kRaced = 3;
    larder::ProgressRecord saved;
    saved.storySeen = 1;
    saved.hintTutorialSeen = 1;
    saved.blitzDialogSeen = 1;
    saved.pageReached = 11;
    saved.slotReached = 6;
    for (int32_t s = 0; s < larder::ProgressRecord::kShops; ++s) {
        saved.shopOpen[s] = 1;
        saved.shopFinished[s] = s < 11 ? 1 : 0;
        for (int32_t d = 0; d < larder::ProgressRecord::kDays; ++d)
            saved.bestServed[s][d] = s < 11 || d < 4 ? 15 : 0;
    }
    larder_shared::storeReturningProfile("Larder", "Fay", saved);

    start();
    finishLoadingScreen();
    EXPECT_FALSE(visible("ProfilePrompt"));
    EXPECT_EQ(childText("MainMenuDlg", "welcomemessage"), "Welcome,\nFay");
    EXPECT_EQ(canvas->record().shopFinished[10], 1);

    // The first blitz explains itself; every item text is asked once.
    press("MainMenuDlg", "bBlitz");
    ASSERT_TRUE(visible("BlitzMode"));
    EXPECT_FALSE(canvas->blitzMenu->helpPending);
    EXPECT_FALSE(canvas->blitzMenu->sprite("time_3")->isVisible());
    press("BlitzMode", "blitz_3");
    larder::LarderShop* blitz = shopNamed("Shop3");
    ASSERT_TRUE(blitz && blitz->isVisible());
    ASSERT_TRUE(visible("HowToPlayDlg"));
    EXPECT_TRUE(
        dynamic_cast<larder::DialogSprite*>(canvas->sprite("HowToPlayDlg"))->sprite("blitzmodetitle")->isVisible());
    EXPECT_EQ(childText("HowToPlayDlg", "GSHTPText"), resourceText("BlitzShopText"));
    press("HowToPlayDlg", "GSHTPPlay");
    EXPECT_EQ(blitz->day, 0);
    EXPECT_EQ(blitz->customersTotal, int32_t(blitz->itemNames.size()));
    EXPECT_GE(blitz->customersTotal, 30);
    stopSounds({21, 22});
    ASSERT_TRUE(serveUntil(blitz, blitz->customersTotal));
    ASSERT_TRUE(stepUntil([&] { return visible("RoundCompleteDlg"); }, 100));
    const int32_t best = canvas->record().blitzBestTimes[kRaced - 1];
    EXPECT_GT(best, 0);
    EXPECT_TRUE(playing(22));
    EXPECT_FALSE(playing(21));
    EXPECT_EQ(childText("RoundCompleteDlg", "RCText"), resourceText("RCText14"));
    {
        auto* done = dynamic_cast<larder::DialogSprite*>(canvas->sprite("RoundCompleteDlg"));
        EXPECT_TRUE(done->sprite("newrecordtitle")->isVisible());
        EXPECT_FALSE(done->sprite("goodjobtitle")->isVisible());
        EXPECT_FALSE(done->sprite("Star")->isVisible());
    }
    press("RoundCompleteDlg", "RCContinue");
    ASSERT_TRUE(visible("BlitzMode"));
    EXPECT_EQ(canvas->screen, LarderCanvas::blitzMenuScreen);
    EXPECT_EQ(stored("Fay").blitzBestTimes[kRaced - 1], best);
    auto* time = dynamic_cast<larder::NumberSprite*>(canvas->blitzMenu->sprite("time_3"));
    ASSERT_NE(time, nullptr);
    EXPECT_TRUE(time->isVisible());
    EXPECT_EQ(time->getValue(), best / 60 * 100 + best % 60);

    // The second starts at once; its last customer is served only after
    // the best time has passed: no new best.
    press("BlitzMode", "blitz_3");
    ASSERT_TRUE(blitz->isVisible());
    EXPECT_FALSE(visible("HowToPlayDlg"));
    stopSounds({21, 22});
    ASSERT_TRUE(serveUntil(blitz, blitz->customersTotal - 1));
    ASSERT_TRUE(stepUntil([&] { return larder::LarderShop::blitzSeconds(blitz->timeLeft) > best; }, 26 * (best + 2)));
    ASSERT_TRUE(serveUntil(blitz, blitz->customersTotal));
    ASSERT_TRUE(stepUntil([&] { return visible("RoundCompleteDlg"); }, 100));
    EXPECT_TRUE(playing(21));
    EXPECT_FALSE(playing(22));
    EXPECT_EQ(childText("RoundCompleteDlg", "RCText"), resourceText("RCText13"));
    {
        auto* done = dynamic_cast<larder::DialogSprite*>(canvas->sprite("RoundCompleteDlg"));
        EXPECT_FALSE(done->sprite("newrecordtitle")->isVisible());
        EXPECT_TRUE(done->sprite("goodjobtitle")->isVisible());
    }
    press("RoundCompleteDlg", "RCContinue");
    ASSERT_TRUE(visible("BlitzMode"));
    EXPECT_EQ(canvas->record().blitzBestTimes[kRaced - 1], best);
    press("BlitzMode", "BlitzMainMenu_btn");
    ASSERT_TRUE(visible("MainMenuDlg"));

    // The calendar opens at the last day, the own shop's fifth; won by
    // play, it goes to the game-over screen without a result page.
    press("MainMenuDlg", "buttonstartNEW");
    ASSERT_TRUE(stepUntil([&] { return visible("Calendar"); }, 150));
    ASSERT_TRUE(enterReachedDay());
    larder::LarderShop* last = shopNamed("Shop12_5");
    ASSERT_TRUE(last && last->isVisible());
    EXPECT_EQ(last->day, 5);
    stopSounds({13, 21, 22});
    ASSERT_TRUE(winDay(last));
    EXPECT_TRUE(visible("GameOverMan"));
    EXPECT_FALSE(visible("RoundCompleteDlg"));
    EXPECT_TRUE(playing(22));
    EXPECT_TRUE(playing(LarderCanvas::kGameWonSound));
    EXPECT_EQ(canvas->record().bestServed[11][4], 15);
    EXPECT_EQ(canvas->record().shopFinished[11], 1);

    // The button comes last; it leads to the main menu and its message.
    EXPECT_FALSE(enabled("GameOverMan", "GameOverContinue"));
    ASSERT_TRUE(stepUntil([&] { return enabled("GameOverMan", "GameOverContinue"); }, 160));
    press("GameOverMan", "GameOverContinue");
    EXPECT_FALSE(visible("GameOverMan"));
    EXPECT_TRUE(visible("MainMenuDlg"));
    EXPECT_EQ(canvas->screen, LarderCanvas::mainMenuScreen);
    ASSERT_TRUE(visible("ShopUnlockDlg"));
    EXPECT_EQ(childText("ShopUnlockDlg", "SUText"), resourceText("SUText14"));
    press("ShopUnlockDlg", "SUContinue");
    EXPECT_FALSE(visible("ShopUnlockDlg"));
    exitThroughTheMenu();

    const larder::ProgressRecord fay = stored("Fay");
    EXPECT_EQ(fay.shopFinished[11], 1);
    EXPECT_EQ(fay.bestServed[11][4], 15);
    EXPECT_EQ(fay.blitzBestTimes[kRaced - 1], best);

    // A restart greets the player with all of it.
    start();
    EXPECT_EQ(childText("MainMenuDlg", "welcomemessage"), "Welcome,\nFay");
    EXPECT_EQ(canvas->record().shopFinished[11], 1);
    EXPECT_EQ(canvas->record().bestServed[11][4], 15);
    EXPECT_EQ(canvas->record().blitzBestTimes[kRaced - 1], best);
    exitThroughTheMenu();
}

// A new player's whole calendar: every shop day won, every upgrades stage
// visited, to the game-over screen. It plays for long: its suite's name
// gives it the label long, so it runs by `ctest -L long` and CI leaves it
// out.
class LongLarderWalk : public LarderWalk {};

TEST_F(LongLarderWalk, ANewPlayerWinsEveryCalendarDayToTheGameOverScreen)
{
    start();
    finishLoadingScreen();
    typeName("Gil");
    press("MainMenuDlg", "buttonstartNEW");
    ASSERT_TRUE(stepUntil([&] { return visible("StoryBoard"); }, 150));
    for (int page = 0; page < 3; ++page)
        press("StoryBoard", "nextbutton");
    larder::LarderShop* first = shopNamed("Shop1");
    ASSERT_TRUE(stepUntil([&] { return first->isVisible(); }, 300));
    ASSERT_TRUE(winDay(first));

    // Each calendar day as it comes, noted as shop_day.
    std::vector<std::string> days{"1_1"};
    for (int32_t guard = 0; guard < 100 && !visible("GameOverMan"); ++guard) {
        ASSERT_TRUE(visible("Calendar")) << days.back();
        ASSERT_TRUE(enterReachedDay()) << days.back();
        days.push_back(std::to_string(canvas->shop) + "_" + std::to_string(canvas->day));
        if (canvas->shop == larder::kUpgradesShop) {
            ASSERT_TRUE(visible("UpgradeMyShop")) << days.back();
            press("UpgradeMyShop", "UpgradeUpgrade");
            ASSERT_TRUE(stepUntil([&] { return enabled("UpgradeMyShop", "nextbutton"); }, 200)) << days.back();
            press("UpgradeMyShop", "nextbutton");
            continue;
        }
        ASSERT_NE(canvas->currentShop, nullptr) << days.back();
        ASSERT_TRUE(winDay(canvas->currentShop)) << days.back();
    }

    // Six upgrades stages; the own shop's fifth day last.
    EXPECT_EQ(std::count_if(days.begin(), days.end(), [](const std::string& d) { return d.starts_with("13_"); }), 6);
    EXPECT_EQ(days.back(), "12_5");
    ASSERT_TRUE(visible("GameOverMan"));
    const larder::ProgressRecord& r = canvas->record();
    for (int32_t s = 0; s < larder::ProgressRecord::kShops; ++s)
        EXPECT_EQ(r.shopFinished[s], 1) << s + 1;
    ASSERT_TRUE(stepUntil([&] { return enabled("GameOverMan", "GameOverContinue"); }, 160));
    press("GameOverMan", "GameOverContinue");
    EXPECT_EQ(childText("ShopUnlockDlg", "SUText"), resourceText("SUText14"));
    press("ShopUnlockDlg", "SUContinue");
    exitThroughTheMenu();
    EXPECT_EQ(stored("Gil").shopFinished[11], 1);
}

} // namespace
