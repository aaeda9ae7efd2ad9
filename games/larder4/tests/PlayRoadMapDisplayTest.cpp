// Plays Larder4's road map on its demo data, headless: the four kinds of
// bonus round won from the map, the trip's end and paging between trips,
// and the trophy room that lights what was earned.
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/TrophyRoom.h"
#include "games/larder4/tests/PlayFixture.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace larder4_test {
namespace {

TEST_F(PlayDisplayTest, TheFourBonusKindsAreWonFromTheRoadMap)
{
    Larder4Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::OlderGameDriver play(canvas);
    ASSERT_TRUE(startNewGame(play));
    larder4::ProgressRecord& r = Larder4Canvas::record();
    larder4::RoadMap* map = canvas->roadMap;
    for (const auto& [position, level] : std::vector<std::pair<int32_t, int32_t>>{{1, 17}, {2, 21}, {3, 25}, {4, 29}}) {
        const std::string name = "Shop" + std::to_string(level);
        // The position's stops done: the map offers its bonus round once the
        // shop pictures have closed.
        for (int32_t k = 0; k < 7; ++k)
            if (const int32_t stop = map->rules().stop(position, k))
                r.stopDone[position - 1][stop - 1] = 1;
        canvas->switchScreen(Larder4Canvas::roadMapScreen);
        ASSERT_TRUE(untilMapReady(play, canvas)) << level;
        play.steps(40);
        ASSERT_TRUE(play.click("RoadMap/btnplay", 10)) << level;
        ASSERT_TRUE(play.showing("BonusRoundDlg")) << level;
        ASSERT_TRUE(play.click("BonusRoundDlg/BonusDialogPlayGame", 20)) << level;
        auto* shop = dynamic_cast<larder4::Larder4Shop*>(canvas->sprite(name.c_str()));
        ASSERT_NE(shop, nullptr);
        ASSERT_TRUE(play.showing(name)) << level;
        EXPECT_FALSE(shop->paused) << level;

        playBonusRound(play, shop, level);
        EXPECT_EQ(r.fireflyJarFound[level - 1], 1) << level;
        EXPECT_EQ(shop->customersRemaining, 0) << level;
        ASSERT_TRUE(play.pumpUntil([&] {
            play.steps(1);
            return canvas->screen == Larder4Canvas::roadMapScreen && play.showing("RoadMap/clicktocontinue")
                && !map->inputBlocked;
        })) << level;
        EXPECT_EQ(r.positionDone[position - 1], 1) << level;
        if (position == 1) {
            // The first trip's text, wrapped, the invitation to revisit, the
            // odometer at the first position's miles and no trophy yet.
            auto* text = dynamic_cast<sprite::NewFontSprite*>(map->sprite("TopTripCompleteFont"));
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->wrapWidth, 700);
            EXPECT_EQ(std::string(text->getText().c_str()).rfind("You finished the trip through the market", 0), 0u);
            EXPECT_TRUE(play.showing("RoadMap/revisittrips"));
            EXPECT_EQ(r.odometerMiles, map->rules().mileage(1));
            EXPECT_FALSE(play.showing("RoadMap/mileage_trophies"));
        }
        ASSERT_TRUE(play.click("RoadMap/clicktocontinue", 2)) << level;
        EXPECT_EQ(r.position, position + 1) << level;
        if (position == 1) {
            // The odometer glows; paging back offers the first bonus round
            // again with its best time, and paging on returns.
            EXPECT_TRUE(play.showing("RoadMap/glow_odometer"));
            ASSERT_TRUE(untilMapReady(play, canvas));
            ASSERT_TRUE(play.click("RoadMap/btn_left", 20));
            EXPECT_EQ(r.position, 1);
            EXPECT_TRUE(play.showing("RoadMap/Trailer"));
            EXPECT_TRUE(play.showing("RoadMap/BestTimeTrailer"));
            ASSERT_TRUE(untilMapReady(play, canvas));
            ASSERT_TRUE(play.click("RoadMap/btn_right", 20));
            EXPECT_EQ(r.position, 2);
            EXPECT_FALSE(play.showing("RoadMap/Trailer"));
        }
    }
    EXPECT_EQ(r.trophies[10], 1); // three positions behind
    ASSERT_TRUE(untilMapReady(play, canvas));
    ASSERT_TRUE(play.click("RoadMap/btnback", 20));

    // The trophy room lights the trophies earned so far one after another,
    // 18 frames apart; a second visit shows them lit at once. One more
    // trophy stands in the record beside the mileage trophy.
    r.trophies[5] = 1;
    std::vector<int32_t> earned;
    for (int32_t n = 1; n <= 16; ++n)
        if (r.trophies[n - 1] && !r.trophiesShown[n - 1])
            earned.push_back(n);
    ASSERT_GE(earned.size(), 2u);
    larder4::TrophyRoom* room = canvas->trophyRoom;
    auto trophy = [&](int32_t n) { return room->sprite(lang::String("trophy_") + n); };
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(play.centreOf("MainMenuDlg/btn_trophy1", x, y));
    play.clickAt(x, y, 0);
    ASSERT_TRUE(play.showing("TrophyRoom"));
    std::map<int32_t, int32_t> litAt;
    for (int32_t frame = 1; frame <= 18 * int32_t(earned.size() + 2); ++frame) {
        play.steps(1);
        for (int32_t n : earned)
            if (trophy(n)->alphaBalance() == 128 && !litAt.count(n))
                litAt[n] = frame;
    }
    ASSERT_EQ(litAt.size(), earned.size());
    for (size_t k = 1; k < earned.size(); ++k)
        EXPECT_EQ(litAt[earned[k]] - litAt[earned[k - 1]], 18) << earned[k];
    ASSERT_TRUE(play.click("TrophyRoom/TrophyMainMenu_btn", 30));
    EXPECT_EQ(canvas->screen, Larder4Canvas::mainMenuScreen);
    // Under a new reveal the first trophy would still be fading in.
    ASSERT_TRUE(play.click("MainMenuDlg/btn_trophy1", 30));
    ASSERT_TRUE(play.showing("TrophyRoom"));
    for (int32_t n : earned)
        EXPECT_EQ(trophy(n)->alphaBalance(), 128) << n;
    ASSERT_TRUE(play.click("TrophyRoom/TrophyMainMenu_btn", 30));
    EXPECT_EQ(canvas->screen, Larder4Canvas::mainMenuScreen);
    EXPECT_FALSE(play.showing("TrophyRoom"));
    exitThroughTheMenu(play);
}

// The demo's third trip stops at shops 5, 6 and 2: shop 2 comes back on its
// second visit, and the level plays it as such, so what it serves counts
// for the second visit's star.
TEST_F(PlayDisplayTest, AShopOnALaterTripIsPlayedAsThatVisit)
{
    Larder4Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::OlderGameDriver play(canvas);
    ASSERT_TRUE(startNewGame(play));
    larder4::ProgressRecord& r = Larder4Canvas::record();
    larder4::RoadMap* map = canvas->roadMap;
    ASSERT_EQ(map->rules().stop(3, 2), 2);
    for (int32_t position = 1; position <= 2; ++position) {
        for (int32_t k = 0; k < 7; ++k)
            if (const int32_t stop = map->rules().stop(position, k))
                r.stopDone[position - 1][stop - 1] = 1;
        r.positionDone[position - 1] = 1;
    }
    // The first trips' tutorials were seen there.
    for (uint8_t* seen : {&r.howToPlayShown, &r.hintTutorialShown, &r.thermometerTutorialShown,
                          &r.squirrelTutorialShown, &r.magnetTutorialShown})
        *seen = 1;
    r.stopDone[2][4] = 1;
    r.stopDone[2][5] = 1;
    r.position = 3;
    r.furthestPosition = 3;
    r.tripStartPosition = 3;
    canvas->switchScreen(Larder4Canvas::roadMapScreen);
    ASSERT_TRUE(enterStop(play, canvas, 2));
    auto* shop2 = dynamic_cast<larder4::Larder4Shop*>(canvas->sprite("Shop2"));
    ASSERT_NE(shop2, nullptr);
    EXPECT_EQ(shop2->visit(), 2);

    larder_shared::ShopPlayer serving = shopPlayer(play, shop2, 2);
    ASSERT_TRUE(serving.serve(10));
    // The last items are still flying to their customers.
    play.steps(50);
    EXPECT_GE(shop2->customersServed, 10);
    EXPECT_EQ(r.roundScores[1][1], shop2->customersServed);
    EXPECT_EQ(r.roundScores[1][0], 0);
    ASSERT_TRUE(play.click("Shop2/buttonmenu"));
    ASSERT_TRUE(play.click("MiniMenuDlg/MMmainmenu", 20));
    exitThroughTheMenu(play);
}

} // namespace
} // namespace larder4_test
