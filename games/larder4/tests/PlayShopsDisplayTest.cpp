// Plays Larder4's shop levels on its demo data, headless, served from the
// shops' tables the way a player would: levels won, lost and raced, shop
// 2's aids, collectibles and trophies, and every shop's scenery.
#include "games/larder4/Customer.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/ShopItemSprite.h"
#include "games/larder4/tests/PlayFixture.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/window/Event.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace larder4_test {
namespace {

// A pointer move straight to the level, as the canvas passes it on.
void movePointer(larder4::Larder4Shop* shop, int32_t x, int32_t y)
{
    window::Event e(shop, shop, window::Event::mouseMoved);
    e.x = x;
    e.y = y;
    shop->mouseMoved(&e);
}

TEST_F(PlayDisplayTest, ShopsAreWonLostAndRacedAndTheRecordSurvivesARestart)
{
    Larder4Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::OlderGameDriver play(canvas);
    ASSERT_TRUE(startNewGame(play));
    ASSERT_EQ(canvas->screen, Larder4Canvas::roadMapScreen);

    // Shop 2, first visit: every customer served, three stars; its
    // trophies first.
    ASSERT_TRUE(enterStop(play, canvas, 2));
    auto* shop2 = dynamic_cast<larder4::Larder4Shop*>(canvas->sprite("Shop2"));
    ASSERT_NE(shop2, nullptr);
    ASSERT_TRUE(play.showing("Shop2"));
    ASSERT_TRUE(play.click("HowToPlayDlg/GSHTPPlay", 10));
    larder_shared::ShopPlayer serving2 = shopPlayer(play, shop2, 2);
    ASSERT_TRUE(serving2.serve(15));
    std::vector<int32_t> trophies;
    ASSERT_TRUE(untilResult(play, canvas, trophies));
    EXPECT_EQ(trophies, (std::vector<int32_t>{4, 6}));
    EXPECT_EQ(shop2->customersServed, 15);
    EXPECT_TRUE(play.showing("RoundCompleteDlg/perfecttitle"));
    EXPECT_EQ(textOf(canvas, "RoundCompleteDlg", "RCText"), "Perfect! All 15 customers served.");
    EXPECT_EQ(Larder4Canvas::record().roundScores[1][0], 15);
    ASSERT_TRUE(play.click("RoundCompleteDlg/MMRoadmap"));
    EXPECT_EQ(canvas->screen, Larder4Canvas::roadMapScreen);
    EXPECT_FALSE(play.showing("Shop2"));

    // Shop 1: a lockout, a pause, nine served and the clock runs out.
    ASSERT_TRUE(enterStop(play, canvas, 1));
    auto* shop1 = dynamic_cast<larder4::Larder4Shop*>(canvas->sprite("Shop1"));
    ASSERT_NE(shop1, nullptr);
    ASSERT_TRUE(play.showing("Shop1"));
    for (int click = 0; click < 4; ++click)
        play.clickAt(kEmptyX, kEmptyY, 8);
    EXPECT_TRUE(shop1->lockedOut);
    EXPECT_TRUE(play.showing("Shop1/noGoCursor"));
    play.steps(110);
    EXPECT_FALSE(shop1->lockedOut);
    play.key('p');
    const int32_t stopped = shop1->timeLeft;
    play.steps(100);
    EXPECT_EQ(shop1->timeLeft, stopped);
    EXPECT_TRUE(play.showing("Shop1/pauseScreen"));
    play.key('p');
    EXPECT_FALSE(play.showing("Shop1/pauseScreen"));
    larder_shared::ShopPlayer serving1 = shopPlayer(play, shop1, 1);
    ASSERT_TRUE(serving1.serve(9));
    play.steps(26 * shop1->timeLeft + 100);
    EXPECT_EQ(shop1->customersServed, 9);
    ASSERT_TRUE(play.showing("RoundFailDlg"));
    EXPECT_EQ(textOf(canvas, "RoundFailDlg", "RFText"), "Only 9 customers served. Try again!");
    ASSERT_TRUE(play.click("RoundFailDlg/MMRoadmapfail"));
    EXPECT_EQ(canvas->screen, Larder4Canvas::roadMapScreen);
    EXPECT_FALSE(play.showing("RoundFailDlg"));

    // A blitz of shop 2: every item once, a first best time.
    ASSERT_TRUE(untilMapReady(play, canvas));
    ASSERT_TRUE(play.click("RoadMap/btnback", 20));
    ASSERT_TRUE(play.click("MainMenuDlg/bBlitz", 20));
    // Shop 2's stars show its visits' results; shop 1, reached but not
    // completed, stays closed with its own picture.
    auto* menu = dynamic_cast<sprite::DialogSprite*>(canvas->sprite("BlitzMode"));
    ASSERT_NE(menu, nullptr);
    std::vector<int32_t> stars;
    for (int visit = 1; visit <= 5; ++visit)
        stars.push_back(frameOf(menu, "star_2_" + std::to_string(visit)));
    EXPECT_EQ(stars, (std::vector<int32_t>{3, 0, 0, 0, 0}));
    EXPECT_EQ(frameOf(menu, "blitz_1"), 2);
    EXPECT_FALSE(sprite::ButtonMixin::of(menu->sprite("blitz_1"))->isEnabled());
    ASSERT_TRUE(play.click("BlitzMode/blitz_2", 10));
    ASSERT_TRUE(play.showing("Shop2"));
    // The first blitz explains itself once.
    ASSERT_TRUE(play.showing("HowToPlayDlg/blitzmodetitle"));
    ASSERT_TRUE(play.click("HowToPlayDlg/GSHTPPlay", 10));
    EXPECT_EQ(shop2->customersGoal, 18);
    larder_shared::ShopPlayer racing = shopPlayer(play, shop2, 2);
    // The last customer waits until the blitz has run over a minute.
    ASSERT_TRUE(racing.serve(17));
    play.steps(26 * 62);
    ASSERT_TRUE(racing.serve(18));
    std::vector<int32_t> blitzTrophies;
    ASSERT_TRUE(untilResult(play, canvas, blitzTrophies));
    // A blitz under three minutes.
    EXPECT_EQ(blitzTrophies, (std::vector<int32_t>{2}));
    EXPECT_NE(Larder4Canvas::record().blitzTimes[1][0], -1);
    EXPECT_TRUE(play.showing("RoundCompleteDlg/newrecordtitle"));
    ASSERT_TRUE(play.click("RoundCompleteDlg/RCSubmit"));
    EXPECT_EQ(canvas->screen, Larder4Canvas::bestTimesScreen);
    const int32_t bestTime = Larder4Canvas::record().blitzTimes[1][0];
    EXPECT_GT(bestTime, 600);
    // The time went to the server, which does not answer: the submission is
    // kept and the online list stays empty.
    larder_shared::BlitzTimes* times = canvas->blitzTimes;
    ASSERT_TRUE(play.showing("BlitzMode/BlitzTimes"));
    ASSERT_TRUE(untilAnswered(play, times));
    EXPECT_TRUE(times->online);
    EXPECT_TRUE(times->entries.empty());
    const std::string pending = times->exchange->pendingSubmitUrl;
    EXPECT_NE(pending.find("shop=2&name=Ann&score="), std::string::npos) << pending;
    EXPECT_NE(pending.find("&s=" + std::to_string(300000 - bestTime)), std::string::npos) << pending;
    // The local list lights the new time.
    clickChild(play, times, "btn_timeLocal");
    EXPECT_FALSE(times->online);
    ASSERT_FALSE(times->entries.empty());
    EXPECT_EQ(times->entries[0].time, bestTime);
    EXPECT_EQ(times->highlightRow, 0);
    clickChild(play, times, "btn_timeMenu");
    EXPECT_FALSE(play.showing("BlitzMode/BlitzTimes"));

    ASSERT_TRUE(play.click("BlitzMode/BlitzMainMenu_btn", 20));
    exitThroughTheMenu(play);

    // A restart keeps the shop's best score and the blitz time.
    canvas = start();
    ASSERT_TRUE(canvas->running);
    EXPECT_EQ(Larder4Canvas::record().roundScores[1][0], 15);
    EXPECT_EQ(Larder4Canvas::record().blitzTimes[1][0], bestTime);
    testing_support::OlderGameDriver again(canvas);
    again.steps(2);
    exitThroughTheMenu(again);
}

TEST_F(PlayDisplayTest, ShopTwosAidsCollectiblesAndTrophyChain)
{
    Larder4Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::OlderGameDriver play(canvas);
    ASSERT_TRUE(startNewGame(play));
    // Every licence plate is found but shop 2's.
    larder4::ProgressRecord& r = Larder4Canvas::record();
    std::fill_n(r.licencePlateFound, 16, uint8_t(1));
    r.licencePlateFound[1] = 0;

    ASSERT_TRUE(enterStop(play, canvas, 2));
    auto* shop = dynamic_cast<larder4::Larder4Shop*>(canvas->sprite("Shop2"));
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(play.click("HowToPlayDlg/GSHTPPlay", 10));
    ASSERT_TRUE(play.pumpUntil([&] {
        play.steps(1);
        return shop->customersSpawned >= 5 && shop->customers[4] && shop->customers[4]->active == 1;
    }));

    // The hint button: every customer shows its hint.
    EXPECT_EQ(r.hintsHeld, 3);
    ASSERT_TRUE(play.click("Shop2/buttonhint"));
    EXPECT_EQ(r.hintsHeld, 2);
    for (larder4::Customer* c : shop->customers)
        if (c) {
            EXPECT_EQ(c->thoughtBubble->currentFrame, larder4::Customer::kHintFrame);
        }

    // A hint collectible.
    const auto [hintX, hintY] = centre(shop->sprite("hint_1"));
    play.clickAt(hintX, hintY, 30);
    EXPECT_EQ(r.hintFound[1][0], 1);
    EXPECT_EQ(r.hintsHeld, 3);
    if (play.showing("HintsDlg")) {
        ASSERT_TRUE(play.click("HintsDlg/HContinue"));
    }

    // The thermometer, its tutorial once, and 8 on a wanted copy.
    const auto [thermX, thermY] = centre(shop->sprite("therm_1"));
    play.clickAt(thermX, thermY, 15);
    EXPECT_EQ(r.thermometerFound[1][0], 1);
    EXPECT_EQ(r.thermometerTutorialShown, 1);
    ASSERT_TRUE(play.showing("HintsDlg/thermometertitle"));
    ASSERT_TRUE(play.click("HintsDlg/HContinue"));
    larder4::Customer* warm = nullptr;
    for (larder4::Customer* c : shop->customers)
        if (c && c->thermometerOn && c->toFind > 0)
            warm = c;
    ASSERT_NE(warm, nullptr);
    sprite::SpriteBase* wanted = nullptr;
    for (larder_shared::SpriteRec* rec : shop->itemNamed(larder4::Customer::getName(*warm))->sprites)
        if (rec->sprite->isVisible())
            wanted = rec->sprite;
    ASSERT_NE(wanted, nullptr);
    const auto [wantedX, wantedY] = centre(wanted);
    movePointer(shop, wantedX, wantedY);
    EXPECT_EQ(warm->thoughtBubble->currentFrame, 8);
    const auto [therm2X, therm2Y] = centre(shop->sprite("therm_2"));
    play.clickAt(therm2X, therm2Y, 15);
    EXPECT_FALSE(play.showing("HintsDlg"));

    // The magnet and its tutorial; a press at the wanted item serves it.
    const auto [magnetX, magnetY] = centre(shop->sprite("magnet"));
    play.clickAt(magnetX, magnetY, 4);
    EXPECT_TRUE(shop->magnetActive);
    EXPECT_EQ(r.magnetFound[1], 1);
    ASSERT_TRUE(play.showing("HintsDlg/magnetstitle"));
    ASSERT_TRUE(play.click("HintsDlg/HContinue"));
    const int32_t toFind = warm->toFind;
    play.clickAt(wanted->left() + wanted->width() / 2, wanted->top() + 2, 2);
    EXPECT_EQ(warm->toFind, toFind - 1);
    EXPECT_EQ(shop->magnetUses, 1);

    // The plate flashes trophy 15; the squirrels are stored.
    const auto [plateX, plateY] = centre(shop->sprite("license"));
    play.clickAt(plateX, plateY, 4);
    EXPECT_EQ(r.licencePlateFound[1], 1);
    if (play.showing("HintsDlg")) {
        ASSERT_TRUE(play.click("HintsDlg/HContinue"));
    }
    for (int n = 1; n <= 3; ++n) {
        const auto [x, y] = centre(shop->sprite(lang::String("squirrel_") + n));
        play.clickAt(x, y, 4);
        EXPECT_EQ(r.squirrelFound[1][n - 1], 1) << n;
    }
    play.steps(30);
    EXPECT_FALSE(play.showing("HintsDlg"));

    // A fast perfect level: trophies 4, 15 and 6, then the result; the
    // customers served with the hint and the thermometer flashed trophies 3
    // and 0, which come in their places of the order.
    larder_shared::ShopPlayer serving = shopPlayer(play, shop, 2);
    ASSERT_TRUE(serving.serve(15 - shop->customersServed));
    std::vector<int32_t> trophies;
    ASSERT_TRUE(untilResult(play, canvas, trophies));
    std::vector<int32_t> expected{4, 15, 6};
    if (shop->oneHintTrophyShown)
        expected.insert(expected.begin() + 1, 3);
    if (shop->thermometerTrophyShown)
        expected.insert(expected.end() - 2, 0);
    EXPECT_EQ(trophies, expected);

    // Shop 2 again: its intro does not come back.
    ASSERT_TRUE(play.click("RoundCompleteDlg/MMRoadmap", 10));
    ASSERT_TRUE(enterStop(play, canvas, 2));
    EXPECT_FALSE(play.showing("HowToPlayDlg"));
    EXPECT_FALSE(shop->paused);
    ASSERT_TRUE(play.click("Shop2/buttonmenu", 10));
    ASSERT_TRUE(play.click("MiniMenuDlg/MMmainmenu", 10));
    exitThroughTheMenu(play);
}

TEST_F(PlayDisplayTest, EveryShopShowsItsSceneryInABlitzMinute)
{
    Larder4Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::OlderGameDriver play(canvas);
    play.steps(2);
    play.type("Ann");
    play.key(kEnter);
    // What shows each shop's scenery; shop 15 has only its sound, 12 none.
    const std::map<int, std::vector<const char*>> scenery{
        {2, {"grass"}},
        {3, {"cruiseship"}},
        {4, {"alamolightning", "alamolightningreverse"}},
        {5, {"marqueelights"}},
        {6, {"dinoeyes", "dinonostrilsmoke"}},
        {7, {"water1"}},
        {8, {"closecloud", "farcloud"}},
        {9, {"mousefar", "mouseclose"}},
        {10, {"blimp"}},
        {11, {"geiser"}},
        {13, {"thrownfish"}},
        {14, {"barrelfloating", "guitarfloating"}},
        {16, {"train"}},
    };
    for (int n = 1; n <= 16; ++n) {
        canvas->handleAction(canvas, lang::String("EnterShop") + n + "_0");
        play.steps(10);
        if (play.showing("HowToPlayDlg")) {
            ASSERT_TRUE(play.click("HowToPlayDlg/GSHTPPlay", 10));
        }
        auto* shop = dynamic_cast<larder4::Larder4Shop*>(canvas->sprite((lang::String("Shop") + n).c_str()));
        ASSERT_NE(shop, nullptr);
        // A scenery sprite is seen once it shows after being hidden, or
        // shows another frame or place than at first.
        struct Look {
            bool wasHidden = false;
            int32_t frame = 0;
            int32_t x = 0;
        };
        std::map<std::string, Look> first;
        const auto names = scenery.find(n);
        auto frameOf = [](sprite::SpriteBase* s) {
            auto* animated = dynamic_cast<sprite::AnimateSprite*>(s);
            return animated ? animated->currentFrame : 0;
        };
        if (names != scenery.end())
            for (const char* name : names->second)
                if (sprite::SpriteBase* s = shop->sprite(name))
                    first[name] = {!s->isVisible(), frameOf(s), s->x()};
        bool seen = false;
        for (int step = 0; step < 60 * 26 && !seen; ++step) {
            play.steps(1);
            seen = (n == 1 && shop->confetti && shop->timeLeft < 30000) || (n == 5 && shop->scenery.marqueeRunning);
            for (auto& [name, look] : first) {
                sprite::SpriteBase* s = shop->sprite(name.c_str());
                if (!s->isVisible())
                    look.wasHidden = true;
                else if (look.wasHidden || frameOf(s) != look.frame || s->x() != look.x)
                    seen = true;
            }
        }
        if (n != 12 && n != 15) {
            EXPECT_TRUE(seen) << n;
        }
    }
    canvas->handleAction(canvas, "MMmainmenu");
    play.steps(10);
    exitThroughTheMenu(play);
}

} // namespace
} // namespace larder4_test
