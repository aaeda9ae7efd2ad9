// Plays Larder2 on its demo data, headless, its threads on a fake clock,
// across restarts: a blitz from the main menu and a second start that keeps
// the record; the last upgrade and the last day from a stored record, and a
// restart that keeps them.
#include "games/larder2/tests/PlayFixture.h"
#include "games/larder_shared/BlitzTimes.h"
#include "oldengine/lang/ResourceString.h"

#include <memory>
#include <string>

namespace larder2_test {
namespace {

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

} // namespace
} // namespace larder2_test
