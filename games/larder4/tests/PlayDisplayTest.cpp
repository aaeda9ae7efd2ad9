// Plays Larder4 on its demo data, headless: the first-profile prompt, the
// main menu and every screen it reaches, the profile dialogs, exit, and a
// second start in the same home that greets the last profile; then the
// shop levels, served from the shops' tables the way a player would.
#include "games/larder4/Customer.h"
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/Larder4Shop.h"
#include "games/larder4/MyFrame.h"
#include "games/larder4/ShopItemSprite.h"
#include "games/larder_shared/ProfileStore.h"
#include "games/larder_shared/tests/GamePlayFixture.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/User.h"
#include "testing/OlderGameDriver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

using larder4::Larder4Canvas;

namespace {

constexpr int kEnter = 13;
// A spot of the play area between two shelves' items.
constexpr int32_t kEmptyX = 405;
constexpr int32_t kEmptyY = 140;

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
    for (int picture = 0; picture < 3; ++picture)
        ASSERT_TRUE(play.click("StoryBoard/nextbutton"));
    EXPECT_FALSE(play.showing("StoryBoard"));
    EXPECT_EQ(canvas->screen, Larder4Canvas::roadMapScreen);
    EXPECT_TRUE(play.showing("RoadMap"));

    // Into the first shop and back to the menu.
    ASSERT_TRUE(play.click("RoadMap/EnterShop2_1", 10));
    EXPECT_EQ(canvas->screen, Larder4Canvas::level);
    EXPECT_TRUE(play.showing("Shop2"));
    ASSERT_TRUE(play.click("Shop2/MMmainmenu"));
    EXPECT_EQ(canvas->screen, Larder4Canvas::mainMenuScreen);
    EXPECT_FALSE(play.showing("Shop2"));

    // Blitz and trophies.
    ASSERT_TRUE(play.click("MainMenuDlg/bBlitz"));
    EXPECT_EQ(canvas->screen, Larder4Canvas::blitzMenuScreen);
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
    for (int picture = 0; picture < 3; ++picture)
        ASSERT_TRUE(play.click("StoryBoard/nextbutton"));
    ASSERT_EQ(canvas->screen, Larder4Canvas::roadMapScreen);

    // Shop 2, first visit: every customer served, three stars.
    ASSERT_TRUE(play.click("RoadMap/EnterShop2_1", 10));
    auto* shop2 = dynamic_cast<larder4::Larder4Shop*>(canvas->sprite("Shop2"));
    ASSERT_NE(shop2, nullptr);
    ASSERT_TRUE(play.showing("Shop2"));
    ShopPlayer serving2(play, shop2, 2);
    ASSERT_TRUE(serving2.serve(15));
    ASSERT_TRUE(play.pumpUntil([&] {
        play.steps(1);
        return play.showing("RoundCompleteDlg");
    }));
    EXPECT_EQ(shop2->customersServed, 15);
    EXPECT_TRUE(play.showing("RoundCompleteDlg/perfecttitle"));
    EXPECT_EQ(textOf(canvas, "RoundCompleteDlg", "RCText"), "Perfect! All 15 customers served.");
    EXPECT_EQ(Larder4Canvas::record().roundScores[1][0], 15);
    ASSERT_TRUE(play.click("RoundCompleteDlg/MMRoadmap"));
    EXPECT_EQ(canvas->screen, Larder4Canvas::roadMapScreen);
    EXPECT_FALSE(play.showing("Shop2"));

    // Shop 1: a lockout, a pause, nine served and the clock runs out.
    ASSERT_TRUE(play.click("RoadMap/EnterShop1_1", 10));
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
    ASSERT_TRUE(play.click("RoadMap/RoadMapBackButton", 20));
    ASSERT_TRUE(play.click("MainMenuDlg/bBlitz", 20));
    ASSERT_TRUE(play.click("BlitzMode/EnterShop2_0", 10));
    ASSERT_TRUE(play.showing("Shop2"));
    EXPECT_EQ(shop2->customersGoal, 18);
    ShopPlayer racing(play, shop2, 2);
    ASSERT_TRUE(racing.serve(18));
    ASSERT_TRUE(play.pumpUntil([&] {
        play.steps(1);
        return play.showing("RoundCompleteDlg");
    }));
    EXPECT_NE(Larder4Canvas::record().blitzTimes[1][0], -1);
    EXPECT_TRUE(play.showing("RoundCompleteDlg/newrecordtitle"));
    ASSERT_TRUE(play.click("RoundCompleteDlg/RCSubmit"));
    EXPECT_EQ(canvas->screen, Larder4Canvas::bestTimesScreen);
    const int32_t bestTime = Larder4Canvas::record().blitzTimes[1][0];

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

} // namespace
