// Plays Larder2's whole calendar on its demo data, headless, its threads on
// a fake clock, from a new profile to the final page.
#include "games/larder2/tests/PlayFixture.h"
#include "oldengine/lang/ResourceString.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace larder2_test {
namespace {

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
} // namespace larder2_test
