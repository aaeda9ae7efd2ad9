// Plays Larder4 on its demo data, headless: the first-profile prompt, the
// main menu and every screen it reaches, the profile dialogs, exit, and a
// second start in the same home that greets the last profile; then the
// shop levels, served from the shops' tables the way a player would; and
// the whole campaign walked from a new profile, with the best-times server
// on the loopback.
#include "games/larder4/Customer.h"
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/Larder4Shop.h"
#include "games/larder4/MyFrame.h"
#include "games/larder4/RoadMap.h"
#include "games/larder4/ShopItemSprite.h"
#include "games/larder4/TrophyRoom.h"
#include "games/larder_shared/BlitzTimes.h"
#include "games/larder_shared/ProfileList.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "games/larder_shared/rules/tests/PlayCounter.h"
#include "games/larder_shared/tests/GamePlayFixture.h"
#include "games/larder_shared/tests/ShopPlayer.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/NumberSprite.h"
#include "oldengine/sprite/User.h"
#include "oldengine/window/AudioClip.h"
#include "testing/FakeClock.h"
#include "testing/HttpTestServer.h"
#include "testing/OlderGameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using larder4::Larder4Canvas;

namespace {

constexpr int kEnter = 13;
// A spot of the play area between two shelves' items, where no
// collectible lies.
constexpr int32_t kEmptyX = 275;
constexpr int32_t kEmptyY = 260;

// Serves a shop from its table, answering the hint tutorial's pointer and
// page as they come.
larder_shared::ShopPlayer shopPlayer(testing_support::OlderGameDriver& play, larder4::Larder4Shop* shop, int n)
{
    larder_shared::ShopPlayer player(
        play, shop, larder_shared::readShopLayout(LARDER4_SHOP_TABLES "/shop" + std::to_string(n) + ".tsv"));
    player.eachStep = [&play, shop] {
        if (shop->hintTutorialActive && shop->sprite("hint_1")->isVisible())
            play.click(std::string(shop->name.c_str()) + "/hint_1", 30);
        if (play.showing("HintsDlg"))
            play.click("HintsDlg/HContinue");
    };
    return player;
}

// The centre of a level's child, on the screen.
std::pair<int32_t, int32_t> centre(sprite::SpriteBase* s)
{
    return {s->left() + s->width() / 2, s->top() + s->height() / 2};
}

// A pointer move straight to the level, as the canvas passes it on.
void movePointer(larder4::Larder4Shop* shop, int32_t x, int32_t y)
{
    window::Event e(shop, shop, window::Event::mouseMoved);
    e.x = x;
    e.y = y;
    shop->mouseMoved(&e);
}

// The trophy the trophy dialog presents.
int32_t presentedTrophy(Larder4Canvas* canvas)
{
    auto* pictures = dynamic_cast<sprite::AnimateSprite*>(canvas->shopUnlockDialog->sprite("newtrophys"));
    return pictures ? pictures->currentFrame : -1;
}

// Steps until the level's result shows, noting and closing the trophies
// presented before it.
bool untilResult(testing_support::OlderGameDriver& play, Larder4Canvas* canvas, std::vector<int32_t>& trophies)
{
    return play.pumpUntil([&] {
        play.steps(1);
        if (play.showing("ShopUnlockDlg")) {
            trophies.push_back(presentedTrophy(canvas));
            play.click("ShopUnlockDlg/SUContinue");
        }
        return play.showing("RoundCompleteDlg");
    });
}

// Plays the bonus round of the level from its start to its last item: the
// firefly jar, then each item clicked, or each piece dropped on its place.
void playBonusRound(testing_support::OlderGameDriver& play, larder4::Larder4Shop* shop, int32_t level)
{
    const auto [jarX, jarY] = centre(shop->sprite("fireflyjar"));
    play.clickAt(jarX, jarY, 30);
    // Build (17-20) and move (29-32) rounds take pieces; find rounds
    // (21-24) number their items from 1.
    const bool pieces = level <= 20 || level >= 29;
    const int32_t first = level >= 21 && level <= 24 ? 1 : 0;
    for (int32_t k = first; k <= first + 9; ++k) {
        const lang::String item = lang::String("item_") + k;
        if (pieces) {
            const auto [px, py] = centre(shop->sprite(item + "_piece"));
            const auto [ox, oy] = centre(shop->sprite(item));
            play.clickAt(px, py, 2);
            play.clickAt(ox, oy, 2);
        } else {
            const auto [x, y] = centre(shop->sprite(item));
            play.clickAt(x, y, 2);
        }
    }
}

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

// Steps until the road map takes clicks and no drive runs.
bool untilMapReady(testing_support::OlderGameDriver& play, Larder4Canvas* canvas)
{
    return play.pumpUntil([&] {
        play.steps(1);
        return canvas->roadMap->travelFrames == -1 && !canvas->roadMap->inputBlocked;
    });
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

// Enters a stop of the road map: a click where the car stands, a double
// click elsewhere.
bool enterStop(testing_support::OlderGameDriver& play, Larder4Canvas* canvas, int32_t shop)
{
    if (!untilMapReady(play, canvas))
        return false;
    const int32_t clicks = canvas->roadMap->carShop == shop ? 1 : 2;
    return play.click("RoadMap/RoadShop" + std::to_string(shop), 10, clicks) && canvas->screen == Larder4Canvas::level;
}

// A click on the child of a dialog inside another.
void clickChild(testing_support::OlderGameDriver& play, sprite::DialogSprite* dialog, const char* child)
{
    sprite::SpriteBase* s = dialog->sprite(child);
    ASSERT_NE(s, nullptr) << child;
    play.clickAt(dialog->left() + s->left() + s->width() / 2, dialog->top() + s->top() + s->height() / 2, 4);
}

// Steps the game while the best-times dialog waits for the server: its
// requests run beside the steps.
bool untilAnswered(testing_support::OlderGameDriver& play, larder_shared::BlitzTimes* times)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (times->waiting()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        play.steps(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int32_t frameOf(sprite::DialogSprite* dialog, const std::string& child)
{
    auto* s = dynamic_cast<sprite::AnimateSprite*>(dialog->sprite(child.c_str()));
    return s ? s->currentFrame : -1;
}

std::string textOf(Larder4Canvas* canvas, const char* dialog, const char* child)
{
    auto* d = dynamic_cast<sprite::DialogSprite*>(canvas->sprite(dialog));
    auto* text = d ? dynamic_cast<sprite::NewFontSprite*>(d->sprite(child)) : nullptr;
    return text ? text->getText().c_str() : "";
}

class PlayDisplayTest : public larder_shared::GamePlayFixture<larder4::MyFrame> {
protected:
    PlayDisplayTest() : GamePlayFixture("Larder4") {}

    void exitThroughTheMenu(testing_support::OlderGameDriver& play)
    {
        ASSERT_TRUE(play.click("MainMenuDlg/bexit"));
        EXPECT_TRUE(play.pumpUntil([&] { return frame->getFrameWindow() == nullptr; }));
        frame->release();
        frame = nullptr;
    }

    static sprite::User* store()
    {
        auto* user = new sprite::User;
        user->open("Larder4");
        return user;
    }
};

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
    ASSERT_TRUE(play.click("Shop2/MMmainmenu"));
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

TEST_F(PlayDisplayTest, ShopsAreWonLostAndRacedAndTheRecordSurvivesARestart)
{
    Larder4Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::OlderGameDriver play(canvas);
    play.steps(2);
    play.type("Ann");
    play.key(kEnter);
    ASSERT_TRUE(play.click("MainMenuDlg/buttonstartNEW", 80));
    for (int picture = 0; picture < 3; ++picture) {
        ASSERT_TRUE(play.click("StoryBoard/nextbutton"));
    }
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
    play.steps(2);
    play.type("Ann");
    play.key(kEnter);
    ASSERT_TRUE(play.click("MainMenuDlg/buttonstartNEW", 80));
    for (int picture = 0; picture < 3; ++picture) {
        ASSERT_TRUE(play.click("StoryBoard/nextbutton"));
    }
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
    ASSERT_TRUE(play.click("Shop2/MMmainmenu", 10));
    exitThroughTheMenu(play);
}

TEST_F(PlayDisplayTest, TheFourBonusKindsAreWonFromTheRoadMap)
{
    Larder4Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    testing_support::OlderGameDriver play(canvas);
    play.steps(2);
    play.type("Ann");
    play.key(kEnter);
    ASSERT_TRUE(play.click("MainMenuDlg/buttonstartNEW", 80));
    for (int picture = 0; picture < 3; ++picture) {
        ASSERT_TRUE(play.click("StoryBoard/nextbutton"));
    }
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
