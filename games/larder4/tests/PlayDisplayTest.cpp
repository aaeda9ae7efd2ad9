// Plays Larder4 on its demo data, headless: the first-profile prompt, the
// main menu and every screen it reaches, the profile dialogs, exit, and a
// second start in the same home that greets the last profile; then the
// shop levels, served from the shops' tables the way a player would.
#include "games/larder4/Customer.h"
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/Larder4Shop.h"
#include "games/larder4/MyFrame.h"
#include "games/larder4/RoadMap.h"
#include "games/larder4/ShopItemSprite.h"
#include "games/larder4/TrophyRoom.h"
#include "games/larder_shared/BlitzTimes.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "games/larder_shared/tests/GamePlayFixture.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/User.h"
#include "testing/OlderGameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

using larder4::Larder4Canvas;

namespace {

constexpr int kEnter = 13;
// A spot of the play area between two shelves' items, where no
// collectible lies.
constexpr int32_t kEmptyX = 275;
constexpr int32_t kEmptyY = 260;

// A shop's table: each item text with the centres of its copies.
using ShopTable = std::map<std::string, std::vector<std::pair<int32_t, int32_t>>>;

ShopTable readShopTable(int shop)
{
    ShopTable table;
    std::ifstream in(std::string(LARDER4_SHOP_TABLES) + "/shop" + std::to_string(shop) + ".tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string number, text, shape, colour, copy;
        std::getline(fields, number, '\t');
        std::getline(fields, text, '\t');
        std::getline(fields, shape, '\t');
        std::getline(fields, colour, '\t');
        while (std::getline(fields, copy, '\t')) {
            std::istringstream point(copy);
            int32_t x = 0, y = 0;
            point >> x >> y;
            table[text].emplace_back(x, y);
        }
    }
    return table;
}

// Plays a shop level from its table: for each customer that still wants
// something, the centres of the visible copies of its item are clicked.
class ShopPlayer {
public:
    ShopPlayer(testing_support::OlderGameDriver& driver, larder4::Larder4Shop* level, int shop)
        : play(driver), shop(level), table(readShopTable(shop))
    {
    }

    // Serves customers until the count of them was given everything or
    // the steps run out; false then.
    bool serve(int32_t customers, int32_t limit = 3000)
    {
        for (int32_t step = 0; step < limit && completed < customers; ++step) {
            // The hint tutorial points at the first hint; its page follows.
            if (shop->hintTutorialActive && shop->sprite("hint_1")->isVisible())
                play.click(std::string(shop->name.c_str()) + "/hint_1", 30);
            if (play.showing("HintsDlg"))
                play.click("HintsDlg/HContinue");
            for (larder4::Customer* customer : shop->customers)
                if (customer && customer->active == 1 && customer->toFind > 0 && completed < customers)
                    serveOne(customer);
            play.steps(1);
        }
        return completed >= customers;
    }

    int32_t completed = 0;

private:
    void serveOne(larder4::Customer* customer)
    {
        const auto copies = table.find(larder4::Customer::getName(*customer).c_str());
        ASSERT_NE(copies, table.end()) << larder4::Customer::getName(*customer).c_str();
        for (const auto& [x, y] : copies->second) {
            if (customer->toFind == 0)
                break;
            if (!visibleCopyAt(x, y))
                continue;
            play.clickAt(x, y, 0);
            if (customer->toFind == 0)
                ++completed;
        }
    }

    bool visibleCopyAt(int32_t x, int32_t y)
    {
        for (int32_t i = 0; i < shop->childCount(); ++i) {
            sprite::SpriteBase* child = shop->childAt(i);
            const bool hit = dynamic_cast<larder4::ShopItemSprite*>(child) && child->isVisible()
                && !child->completionCommand && child->left() + child->width() / 2 == x
                && child->top() + child->height() / 2 == y;
            child->release();
            if (hit)
                return true;
        }
        return false;
    }

    testing_support::OlderGameDriver& play;
    larder4::Larder4Shop* shop;
    ShopTable table;
};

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

// Steps until the road map takes clicks and no drive runs.
bool untilMapReady(testing_support::OlderGameDriver& play, Larder4Canvas* canvas)
{
    return play.pumpUntil([&] {
        play.steps(1);
        return canvas->roadMap->travelFrames == -1 && !canvas->roadMap->inputBlocked;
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
    ShopPlayer serving2(play, shop2, 2);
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
    ShopPlayer serving1(play, shop1, 1);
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
    ShopPlayer racing(play, shop2, 2);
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
    ShopPlayer serving(play, shop, 2);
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

        const auto [jarX, jarY] = centre(shop->sprite("fireflyjar"));
        play.clickAt(jarX, jarY, 30);
        EXPECT_EQ(r.fireflyJarFound[level - 1], 1) << level;

        const bool pieces = level == 17 || level == 29;
        for (int k = level == 21 ? 1 : 0; k <= (level == 21 ? 10 : 9); ++k) {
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

} // namespace
