// Walks Larder4's whole campaign on its demo data, headless, as a new
// player meets it: on a fake clock, with the best-times server on the
// loopback.
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/RoadRules.h"
#include "games/larder4/TrophyRoom.h"
#include "games/larder4/tests/PlayFixture.h"
#include "games/larder_shared/ProfileList.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "games/larder_shared/rules/tests/PlayCounter.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/NumberSprite.h"
#include "oldengine/window/AudioClip.h"
#include "testing/FakeClock.h"
#include "testing/HttpTestServer.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace larder4_test {
namespace {

// A screen point on the stop's picture where no other stop's picture or
// road lies: the map gives a press to the first stop it hits.
std::pair<int32_t, int32_t> pointOnlyOn(larder4::RoadMap* map, int32_t shop)
{
    auto hits = [map](int32_t n, int32_t x, int32_t y) {
        for (const char* prefix : {"RoadShop", "animCommonRoad"}) {
            auto* s = dynamic_cast<sprite::AnimateSprite*>(map->sprite(lang::String(prefix) + n));
            if (s && s->isVisible() && s->hittestImage(x, y))
                return true;
        }
        return false;
    };
    sprite::SpriteBase* picture = map->sprite(lang::String("RoadShop") + shop);
    for (int32_t y = picture->top(); y < picture->top() + picture->height(); y += 2)
        for (int32_t x = picture->left(); x < picture->left() + picture->width(); x += 2) {
            bool alone = hits(shop, x, y);
            for (int32_t n = 1; n <= 16 && alone; ++n)
                alone = n == shop || !hits(n, x, y);
            if (alone)
                return {map->left() + x, map->top() + y};
        }
    return {-1, -1};
}

// Steps until the car stands at the stop and the map takes clicks.
bool untilCarAt(testing_support::OlderGameDriver& play, Larder4Canvas* canvas, int32_t shop)
{
    return play.pumpUntil([&] {
        play.steps(1);
        const larder4::RoadMap* map = canvas->roadMap;
        return map->carShop == shop && map->travelFrames == -1 && !map->inputBlocked;
    });
}

using PlayCounter = larder_shared::PlayCounter<window::AudioClip>;

// The whole campaign as a new player meets it, on a fake clock, with the
// best-times server on the loopback: the archive the game opens is a copy
// of the demo archive whose "QMS_*" addresses name that server.
class CampaignWalkTest : public PlayDisplayTest {
protected:
    void SetUp() override
    {
        clock.keepToThisThread();
        PlayDisplayTest::SetUp();
        if (IsSkipped())
            return;
        serveBestTimesFrom(server, "/larder4/");
    }

    // A counter in place of the sound at the index, by logic frame.
    static PlayCounter* countPlays(Larder4Canvas* canvas, int32_t index)
    {
        return larder_shared::countPlays<window::AudioClip>(canvas, index, [canvas] { return canvas->frameNumber; });
    }

    // The first start in a fresh home: the profile, the story and the map.
    static void newPlayer(testing_support::OlderGameDriver& play, Larder4Canvas* canvas, const char* name)
    {
        play.steps(2);
        play.type(name);
        play.key(kEnter);
        ASSERT_TRUE(play.click("MainMenuDlg/buttonstartNEW", 80));
        for (int picture = 0; picture < 3; ++picture) {
            ASSERT_TRUE(play.click("StoryBoard/nextbutton"));
        }
        ASSERT_EQ(canvas->screen, Larder4Canvas::roadMapScreen);
    }

    // The profile list's row of the name chosen and accepted.
    static void chooseProfile(testing_support::OlderGameDriver& play, Larder4Canvas* canvas, const char* name)
    {
        ASSERT_TRUE(play.click("MainMenuDlg/bchangeprofile", 20));
        auto* list = dynamic_cast<larder_shared::ProfileList*>(canvas->sprite("ProfileList"));
        ASSERT_NE(list, nullptr);
        const auto row = std::find_if(list->rows.names.begin(), list->rows.names.end(),
                                      [name](const lang::String& n) { return n.equals(name); });
        ASSERT_NE(row, list->rows.names.end()) << name;
        ASSERT_TRUE(play.click("ProfileList/bprofilename" + std::to_string(row - list->rows.names.begin() + 1)));
        ASSERT_TRUE(play.click("ProfileList/accept", 20));
        ASSERT_STREQ(canvas->profileName.c_str(), name);
    }

    // From the bonus round's opening page to its last item.
    static larder4::Larder4Shop* winBonusRound(testing_support::OlderGameDriver& play, Larder4Canvas* canvas,
                                               int32_t level)
    {
        const std::string name = "Shop" + std::to_string(level);
        EXPECT_TRUE(play.pumpUntil([&] {
            play.steps(1);
            return play.showing("BonusRoundDlg");
        })) << level;
        EXPECT_TRUE(play.click("BonusRoundDlg/BonusDialogPlayGame", 20)) << level;
        auto* shop = dynamic_cast<larder4::Larder4Shop*>(canvas->sprite(name.c_str()));
        EXPECT_TRUE(shop && play.showing(name)) << level;
        if (shop) {
            playBonusRound(play, shop, level);
            EXPECT_EQ(shop->customersRemaining, 0) << level;
        }
        return shop;
    }

    // Steps until the trip-complete dialog shows, then 95 more, noting the
    // frame each part first shows at (counted from the dialog's frame).
    static std::map<std::string, int32_t> tripCompleteFrames(testing_support::OlderGameDriver& play,
                                                             larder4::RoadMap* map)
    {
        std::map<std::string, int32_t> shownAt;
        for (int32_t step = 0; step < 3000 && !map->sprite("tripcomplete_dialog")->isVisible(); ++step)
            play.steps(1);
        if (!map->sprite("tripcomplete_dialog")->isVisible())
            return shownAt;
        for (int32_t frame = 1; frame <= 95; ++frame) {
            play.steps(1);
            for (const char* part : {"texttrip", "textcomplete", "checkmarksign", "checkmark", "tripcompletemileage",
                                     "TopTripCompleteFont", "mileage_trophies", "clicktocontinue"})
                if (map->sprite(part)->isVisible() && !shownAt.count(part))
                    shownAt[part] = frame;
        }
        return shownAt;
    }

    // A record whose positions before the one given are finished and whose
    // stops on it are all done: its bonus round is next.
    static larder4::ProgressRecord bonusNext(const larder4::RoadRules& road, int32_t position)
    {
        larder4::ProgressRecord r;
        r.gameStarted = 1;
        r.howToPlayShown = 1;
        for (int32_t p = 1; p <= position; ++p) {
            for (int32_t k = 0; k < larder4::RoadRules::kStops; ++k)
                if (const int32_t stop = road.stop(p, k))
                    r.stopDone[p - 1][stop - 1] = 1;
            r.positionDone[p - 1] = p < position ? 1 : 0;
        }
        r.position = position;
        r.furthestPosition = position;
        r.tripStartPosition = position;
        r.odometerMiles = road.milesUpTo(position - 1);
        return r;
    }

    testing_support::FakeClock clock;
    testing_support::HttpTestServer server{{.maxConnections = 64, .lifetimeMs = 30 * 60 * 1000}};
};

TEST_F(CampaignWalkTest, ANewPlayerFinishesTheFirstTripRacesCollectsTrophiesAndTheLastTripEndsTheGame)
{
    Larder4Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::OlderGameDriver play(canvas);
    newPlayer(play, canvas, "Ann");
    larder4::ProgressRecord& r = Larder4Canvas::record();
    larder4::RoadMap* map = canvas->roadMap;
    ASSERT_NE(map, nullptr);

    // The car drives to shop 2; a click where it stands enters; all 15
    // served.
    ASSERT_TRUE(untilCarAt(play, canvas, 2));
    ASSERT_TRUE(play.click("RoadMap/RoadShop2", 10));
    ASSERT_EQ(canvas->screen, Larder4Canvas::level);
    auto* shop2 = dynamic_cast<larder4::Larder4Shop*>(canvas->sprite("Shop2"));
    ASSERT_NE(shop2, nullptr);
    ASSERT_TRUE(play.click("HowToPlayDlg/GSHTPPlay", 10));
    larder_shared::ShopPlayer serving2 = shopPlayer(play, shop2, 2);
    ASSERT_TRUE(serving2.serve(15));
    std::vector<int32_t> trophies;
    ASSERT_TRUE(untilResult(play, canvas, trophies));
    EXPECT_EQ(shop2->customersServed, 15);
    ASSERT_TRUE(play.click("RoundCompleteDlg/MMRoadmap"));
    ASSERT_EQ(canvas->screen, Larder4Canvas::roadMapScreen);

    // The car goes on to shop 1. A single click on shop 2 only drives it
    // back; a double click on shop 1 enters that shop from there.
    ASSERT_TRUE(untilCarAt(play, canvas, 1));
    const auto [shop2X, shop2Y] = pointOnlyOn(map, 2);
    ASSERT_GE(shop2X, 0);
    play.clickAt(shop2X, shop2Y, 1);
    EXPECT_EQ(canvas->screen, Larder4Canvas::roadMapScreen);
    EXPECT_GT(map->travelFrames, 0);
    ASSERT_TRUE(untilCarAt(play, canvas, 2));
    ASSERT_TRUE(play.click("RoadMap/RoadShop1", 10, 2));
    ASSERT_EQ(canvas->screen, Larder4Canvas::level);
    auto* shop1 = dynamic_cast<larder4::Larder4Shop*>(canvas->sprite("Shop1"));
    ASSERT_NE(shop1, nullptr);
    ASSERT_TRUE(play.showing("Shop1"));
    if (play.showing("HowToPlayDlg")) {
        ASSERT_TRUE(play.click("HowToPlayDlg/GSHTPPlay", 10));
    }
    larder_shared::ShopPlayer serving1 = shopPlayer(play, shop1, 1);
    ASSERT_TRUE(serving1.serve(15));
    ASSERT_TRUE(untilResult(play, canvas, trophies));
    EXPECT_EQ(r.roundScores[0][0], 15);

    // The trip's stops are done: the result offers the bonus round.
    ASSERT_TRUE(play.showing("RoundCompleteDlg/RCContinue"));
    ASSERT_TRUE(play.click("RoundCompleteDlg/RCContinue", 2));
    ASSERT_NE(winBonusRound(play, canvas, 17), nullptr);
    const std::vector<uint8_t> trophiesBefore(std::begin(r.trophies), std::end(r.trophies));

    // The trip-complete steps, each at its frame; the odometer at the first
    // position's miles, the trip's text wrapped at 700 pixels, the
    // invitation to revisit, and no trophy.
    const std::map<std::string, int32_t> shownAt = tripCompleteFrames(play, map);
    const std::map<std::string, int32_t> steps{
        {"texttrip", 1},        {"textcomplete", 24},        {"checkmarksign", 35},
        {"checkmark", 45},      {"tripcompletemileage", 50}, {"TopTripCompleteFont", 60},
        {"clicktocontinue", 90}};
    EXPECT_EQ(shownAt, steps);
    EXPECT_EQ(r.positionDone[0], 1);
    EXPECT_EQ(r.odometerMiles, map->rules().mileage(1));
    auto* rolled = dynamic_cast<sprite::NumberSprite*>(map->sprite("numtripcomplete"));
    ASSERT_NE(rolled, nullptr);
    play.steps(60);
    EXPECT_EQ(rolled->getDisplayValue(), map->rules().mileage(1));
    auto* text = dynamic_cast<sprite::NewFontSprite*>(map->sprite("TopTripCompleteFont"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->wrapWidth, 700);
    std::string lines = text->getText().c_str();
    EXPECT_NE(lines.find('\n'), std::string::npos);
    std::replace(lines.begin(), lines.end(), '\n', ' ');
    EXPECT_EQ(lines, lang::getResourceString("COMPLETE_TRIP_1").c_str());
    EXPECT_LE(text->width(), 700);
    EXPECT_TRUE(play.showing("RoadMap/revisittrips"));
    EXPECT_FALSE(play.showing("RoadMap/mileage_trophies"));
    EXPECT_EQ(std::vector<uint8_t>(std::begin(r.trophies), std::end(r.trophies)), trophiesBefore);

    // A click: the odometer glows on position 2. Paging left offers the
    // first bonus round again with its best time; paging right comes back.
    ASSERT_TRUE(play.click("RoadMap/clicktocontinue", 2));
    EXPECT_FALSE(canvas->tripCompletePending);
    EXPECT_EQ(r.position, 2);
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

    // The blitz menu: shop 2's stars from its visits, shop 1 reached but
    // not completed.
    ASSERT_TRUE(untilMapReady(play, canvas));
    ASSERT_TRUE(play.click("RoadMap/btnback", 20));
    ASSERT_TRUE(play.click("MainMenuDlg/bBlitz", 20));
    auto* menu = dynamic_cast<sprite::DialogSprite*>(canvas->sprite("BlitzMode"));
    ASSERT_NE(menu, nullptr);
    std::vector<int32_t> stars;
    for (int visit = 1; visit <= 5; ++visit)
        stars.push_back(frameOf(menu, "star_2_" + std::to_string(visit)));
    EXPECT_EQ(stars, (std::vector<int32_t>{3, 0, 0, 0, 0}));
    EXPECT_EQ(frameOf(menu, "blitz_1"), 2);
    EXPECT_FALSE(sprite::ButtonMixin::of(menu->sprite("blitz_1"))->isEnabled());

    // A blitz of shop 2 over a minute.
    ASSERT_TRUE(play.click("BlitzMode/blitz_2", 10));
    ASSERT_TRUE(play.click("HowToPlayDlg/GSHTPPlay", 10));
    larder_shared::ShopPlayer racing = shopPlayer(play, shop2, 2);
    ASSERT_TRUE(racing.serve(17));
    play.steps(26 * 62);
    ASSERT_TRUE(racing.serve(18));
    ASSERT_TRUE(untilResult(play, canvas, trophies));
    const int32_t bestTime = r.blitzTimes[1][0];
    EXPECT_GT(bestTime, 600);
    const int32_t score = 300000 - bestTime;

    // The server answers the submission with the shop's list, the new time
    // second.
    server.answer("/larder4/submit",
                  testing_support::HttpReply::ok("<list><entry name=\"Zed\" score=\"" + std::to_string(score + 10)
                                                     + "\" level=\"2\"/><entry name=\"Ann\" score=\""
                                                     + std::to_string(score)
                                                     + "\" level=\"2\"/><highlight>2</highlight></list>",
                                                 "text/xml"));
    ASSERT_TRUE(play.click("RoundCompleteDlg/RCSubmit"));
    ASSERT_EQ(canvas->screen, Larder4Canvas::bestTimesScreen);
    larder_shared::BlitzTimes* times = canvas->blitzTimes;
    ASSERT_TRUE(play.showing("BlitzMode/BlitzTimes"));
    ASSERT_TRUE(untilAnswered(play, times));

    // The server got the name, the token and the score.
    const std::vector<testing_support::HttpRequestRecord> asked = server.requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].path, "/larder4/submit");
    const std::string& query = asked[0].query;
    const std::string head = "shop=2&name=Ann&score=";
    ASSERT_EQ(query.rfind(head, 0), 0u) << query;
    const size_t tokenEnd = query.find("&s=");
    ASSERT_NE(tokenEnd, std::string::npos) << query;
    const std::string token = query.substr(head.size(), tokenEnd - head.size());
    EXPECT_EQ(query.substr(tokenEnd + 3), std::to_string(score));
    const int32_t digits = std::atoi(token.substr(0, 3).c_str());
    EXPECT_EQ(token, larder_shared::BlitzExchange::scoreToken("Ann", "LRD4", 2, score, digits));
    EXPECT_TRUE(times->exchange->pendingSubmitUrl.empty());

    // The online list from the reply, the new time lit; then the local list,
    // the new time lit there too.
    EXPECT_TRUE(times->online);
    ASSERT_EQ(times->entries.size(), 2u);
    EXPECT_STREQ(times->entries[1].name.c_str(), "Ann");
    EXPECT_EQ(times->highlightRow, 1);
    clickChild(play, times, "btn_timeLocal");
    EXPECT_FALSE(times->online);
    ASSERT_FALSE(times->entries.empty());
    EXPECT_EQ(times->entries[0].time, bestTime);
    EXPECT_EQ(times->highlightRow, 0);
    clickChild(play, times, "btn_timeMenu");
    ASSERT_TRUE(play.click("BlitzMode/BlitzMainMenu_btn", 20));

    // The trophy room lights the trophies earned so far, 18 frames apart,
    // each with sound 9.
    std::vector<int32_t> earned;
    for (int32_t n = 1; n <= 16; ++n)
        if (r.trophies[n - 1] && !r.trophiesShown[n - 1])
            earned.push_back(n);
    ASSERT_GE(earned.size(), 2u);
    PlayCounter* trophySound = countPlays(canvas, 9);
    larder4::TrophyRoom* room = canvas->trophyRoom;
    auto trophy = [&](int32_t n) { return room->sprite(lang::String("trophy_") + n); };
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(play.centreOf("MainMenuDlg/btn_trophy1", x, y));
    play.clickAt(x, y, 0);
    ASSERT_TRUE(play.showing("TrophyRoom"));
    std::vector<int32_t> litAt;
    for (int32_t frame = 1; frame <= 18 * int32_t(earned.size() + 2); ++frame) {
        play.steps(1);
        for (size_t k = litAt.size(); k < earned.size() && trophy(earned[k])->alphaBalance() == 128; ++k)
            litAt.push_back(canvas->frameNumber);
    }
    ASSERT_EQ(litAt.size(), earned.size());
    ASSERT_EQ(trophySound->playedAt.size(), earned.size());
    for (size_t k = 0; k < earned.size(); ++k) {
        EXPECT_EQ(litAt[k] - trophySound->playedAt[k], 18) << earned[k];
        if (k > 0) {
            EXPECT_EQ(litAt[k] - litAt[k - 1], 18) << earned[k];
        }
    }

    // The pointer over a trophy names it in the bubble; off every trophy
    // the bubble goes.
    auto* bubble = dynamic_cast<sprite::AnimateSprite*>(room->sprite("itrophyinfobubble"));
    ASSERT_NE(bubble, nullptr);
    for (int32_t n : earned) {
        sprite::SpriteBase* t = trophy(n);
        play.moveTo(room->left() + t->left() + t->width() / 2, room->top() + t->top() + t->height() / 2);
        EXPECT_TRUE(bubble->isVisible()) << n;
        EXPECT_EQ(bubble->currentFrame, n - 1);
        EXPECT_EQ(frameOf(room, "trophy_" + std::to_string(n)), 1) << n;
    }
    play.moveTo(room->left() + 2, room->top() + 2);
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_EQ(frameOf(room, "trophy_" + std::to_string(earned[0])), 0);

    // A second visit reveals nothing.
    ASSERT_TRUE(play.click("TrophyRoom/TrophyMainMenu_btn", 30));
    ASSERT_TRUE(play.click("MainMenuDlg/btn_trophy1", 30));
    for (int32_t n : earned)
        EXPECT_EQ(trophy(n)->alphaBalance(), 128) << n;
    play.steps(60);
    EXPECT_EQ(trophySound->playedAt.size(), earned.size());
    ASSERT_TRUE(play.click("TrophyRoom/TrophyMainMenu_btn", 30));

    // Stored records: one with positions 1-2 finished wins position 3's
    // bonus round and earns trophy 11; one on position 16 ends the game.
    const larder4::RoadRules road = map->rules();
    larder_shared::ProfileStore(canvas->user).add("Cy");
    larder_shared::ProfileStore(canvas->user).save("Cy", bonusNext(road, 3));
    larder_shared::ProfileStore(canvas->user).add("Di");
    larder_shared::ProfileStore(canvas->user).save("Di", bonusNext(road, 16));

    chooseProfile(play, canvas, "Cy");
    ASSERT_TRUE(play.click("MainMenuDlg/buttonstartNEW", 80));
    ASSERT_NE(winBonusRound(play, canvas, canvas->positionShop(3)), nullptr);
    const std::map<std::string, int32_t> thirdTrip = tripCompleteFrames(play, map);
    EXPECT_EQ(thirdTrip.count("mileage_trophies"), 1u);
    EXPECT_EQ(Larder4Canvas::record().trophies[10], 1);
    EXPECT_EQ(frameOf(map, "mileage_trophies"), 0);
    EXPECT_EQ(Larder4Canvas::record().odometerMiles, road.milesUpTo(3));
    ASSERT_TRUE(play.click("RoadMap/clicktocontinue", 2));
    EXPECT_TRUE(play.showing("RoadMap/glow_odometer"));
    ASSERT_TRUE(untilMapReady(play, canvas));
    ASSERT_TRUE(play.click("RoadMap/btnback", 20));

    chooseProfile(play, canvas, "Di");
    ASSERT_TRUE(play.click("MainMenuDlg/buttonstartNEW", 80));
    ASSERT_EQ(canvas->positionShop(16), 19);
    PlayCounter* completeSound = countPlays(canvas, 74);
    ASSERT_NE(winBonusRound(play, canvas, 19), nullptr);
    // The last trip won ends the game: the game-complete screen comes in
    // place of the trip's steps.
    ASSERT_TRUE(play.pumpUntil([&] {
        play.steps(1);
        return play.showing("congratulationsdialog") && play.showing("nextbtnfmgamecomplete");
    }));
    larder4::ProgressRecord& last = Larder4Canvas::record();
    EXPECT_EQ(last.positionDone[15], 1);
    EXPECT_EQ(last.gameCompleted, 1);
    EXPECT_EQ(last.completionShown, 1);
    EXPECT_EQ(completeSound->playedAt.size(), 1u);
    EXPECT_FALSE(map->sprite("tripcomplete_dialog")->isVisible());
    // Its next button leads to the menu, which congratulates once.
    ASSERT_TRUE(play.click("nextbtnfmgamecomplete", 20));
    EXPECT_EQ(canvas->screen, Larder4Canvas::mainMenuScreen);
    EXPECT_FALSE(play.showing("congratulationsdialog"));
    ASSERT_TRUE(play.showing("HintsDlg/TutorialTextFont"));
    EXPECT_EQ(textOf(canvas, "HintsDlg", "TutorialTextFont"), lang::getResourceString("END_GAME_CONGRATS").c_str());
    EXPECT_EQ(last.endCongratsShown, 1);
    ASSERT_TRUE(play.click("HintsDlg/HContinue", 10));
    EXPECT_FALSE(play.showing("HintsDlg"));
    ASSERT_TRUE(play.click("MainMenuDlg/buttonstartNEW", 80));
    ASSERT_TRUE(untilMapReady(play, canvas));
    EXPECT_FALSE(play.showing("congratulationsdialog"));
    ASSERT_TRUE(play.click("RoadMap/btnback", 20));
    EXPECT_EQ(canvas->screen, Larder4Canvas::mainMenuScreen);
    EXPECT_FALSE(play.showing("HintsDlg"));
    exitThroughTheMenu(play);

    // A restart keeps all: the last profile's finished game, and what the
    // others won.
    canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::OlderGameDriver again(canvas);
    again.steps(2);
    EXPECT_STREQ(canvas->profileName.c_str(), "Di");
    EXPECT_EQ(Larder4Canvas::record().gameCompleted, 1);
    EXPECT_EQ(Larder4Canvas::record().endCongratsShown, 1);
    EXPECT_FALSE(again.showing("HintsDlg"));
    sprite::User* stored = store();
    larder4::ProgressRecord ann;
    ASSERT_TRUE(larder_shared::ProfileStore(stored).load("Ann", ann));
    EXPECT_EQ(ann.positionDone[0], 1);
    EXPECT_EQ(ann.odometerMiles, road.mileage(1));
    EXPECT_EQ(ann.blitzTimes[1][0], bestTime);
    EXPECT_EQ(ann.roundScores[1][0], 15);
    for (int32_t n : earned)
        EXPECT_EQ(ann.trophiesShown[n - 1], 1) << n;
    larder4::ProgressRecord cy;
    ASSERT_TRUE(larder_shared::ProfileStore(stored).load("Cy", cy));
    EXPECT_EQ(cy.trophies[10], 1);
    EXPECT_EQ(cy.positionDone[2], 1);
    stored->release();
    exitThroughTheMenu(again);
}

} // namespace
} // namespace larder4_test
