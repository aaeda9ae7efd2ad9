// Larder2's canvas on a small manifest: its command table, blitz times, the
// main menu's start sequence and clouds, and deactivation.
#include "games/larder2/Larder2Shop.h"
#include "games/larder2/MainMenu.h"
#include "games/larder2/MyFrame.h"
#include "games/larder2/UpgradeMyShop.h"
#include "games/larder2/tests/GameFixture.h"
#include "games/larder_shared/BlitzExchange.h"
#include "games/larder_shared/BlitzTimes.h"
#include "games/larder_shared/SharedGame.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "games/larder_shared/rules/tests/UnreadableRecord.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/User.h"

namespace {

using larder2::Larder2Canvas;

class CanvasTest : public larder2_test::GameFixture {
protected:
    void SetUp() override { load(); }

    larder2::Larder2Shop* shop(const char* name) { return dynamic_cast<larder2::Larder2Shop*>(canvas->sprite(name)); }
    // A completion notice from a sprite to the listener.
    static void complete(window::Receiver* to, const char* command)
    {
        auto* text = new lang::String(command);
        window::Event e(nullptr, window::Event::command, text);
        text->release();
        to->receive(&e);
    }
};

TEST_F(CanvasTest, EnterShopCommandsStartTheirDayOrAreIgnored)
{
    struct Case {
        const char* command;
        const char* dialog; // the screen shown, or none
        int32_t shop;
        int32_t day;
        bool upgradeMode;
    };
    const Case cases[] = {
        {"EnterShop3_2", "Shop3", 3, 2, false},
        {"EnterShop14_4", "Shop12", 14, 4, true},
        {"EnterShop13_1", "UpgradeMyShop", 13, 1, false},
        {"EnterShop7_0", nullptr, 7, 0, false}, // a blitz game; the data has no Shop7
        {"EnterShop15_1", nullptr, 11, 1, false},
        {"EnterShop3_9", nullptr, 11, 1, false},
        {"EnterShop_1", nullptr, 11, 1, false},
        {"EnterShop12_0", "Shop12", 12, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        canvas->shop = 11;
        canvas->day = 1;
        for (const char* name : {"Shop3", "Shop12", "UpgradeMyShop"})
            canvas->sprite(name)->setVisible(false);
        canvas->handleAction(nullptr, c.command);
        EXPECT_EQ(canvas->shop, c.shop);
        EXPECT_EQ(canvas->day, c.day);
        if (c.dialog) {
            EXPECT_TRUE(canvas->sprite(c.dialog)->isVisible());
        }
        if (c.dialog && std::string(c.dialog).starts_with("Shop")) {
            EXPECT_EQ(shop(c.dialog)->day, c.day);
            EXPECT_EQ(shop(c.dialog)->upgradeMode, c.upgradeMode);
            EXPECT_EQ(shop(c.dialog)->shopNumber, c.upgradeMode ? 12 : c.shop);
        }
    }
}

TEST_F(CanvasTest, CommandsCompareWithoutCaseExceptTheProfileButton)
{
    canvas->handleAction(nullptr, "BBLITZ");
    EXPECT_EQ(canvas->screen, Larder2Canvas::blitzMenuScreen);
    canvas->handleAction(nullptr, "BChangeProfile");
    EXPECT_FALSE(canvas->sprite("ProfileList")->isVisible());
    canvas->handleAction(nullptr, "bchangeprofile");
    EXPECT_TRUE(canvas->sprite("ProfileList")->isVisible());
}

TEST_F(CanvasTest, SubmittingAnEmptyNameDoesNothingNotEvenTheClick)
{
    const lang::String before = canvas->profileName;
    canvas->sounds.clear();
    canvas->handleAction(nullptr, "bsubmitprofile");
    EXPECT_TRUE(canvas->sounds.empty());
    EXPECT_STREQ(canvas->profileName.c_str(), before.c_str());
}

TEST_F(CanvasTest, BlitzTimesKeepTheirOrderAndTellAFirstPlace)
{
    int32_t* row = canvas->record().blitzTimes[4];
    row[0] = 100;
    row[1] = 200;
    EXPECT_FALSE(canvas->addBlitzTime(5, 150));
    EXPECT_EQ(row[1], 150);
    EXPECT_TRUE(canvas->addBlitzTime(5, 50));
    EXPECT_EQ(row[0], 50);
    EXPECT_FALSE(canvas->addBlitzTime(0, 10));
    EXPECT_FALSE(canvas->addBlitzTime(13, 10));
}

TEST_F(CanvasTest, TheBestTimesScreenShowsItsListOverTheBlitzMenu)
{
    ASSERT_NE(canvas->blitzTimes, nullptr);
    canvas->setScreen(Larder2Canvas::bestTimesScreen);
    EXPECT_TRUE(canvas->blitzMenu->isVisible());
    EXPECT_TRUE(canvas->blitzTimes->isVisible());
    EXPECT_FALSE(canvas->blitzTimes->online);
}

TEST_F(CanvasTest, BestTimesFallBackToShopElevenAndDropEntriesOfLevelsPastTwelve)
{
    larder_shared::BlitzTimes* times = canvas->blitzTimes;
    ASSERT_NE(times, nullptr);
    // Shop 3 open and finished; shop 5 open only.
    canvas->record().shopOpen[2] = 1;
    canvas->record().shopFinished[2] = 1;
    canvas->record().shopOpen[4] = 1;
    struct Case {
        int32_t asked;
        int32_t selected;
    };
    for (const Case& c : {Case{3, 3}, Case{13, 11}, Case{0, 11}, Case{5, 11}, Case{-1, 11}, Case{11, 11}}) {
        times->selectShop(c.asked, false);
        EXPECT_EQ(times->shop, c.selected) << c.asked;
    }

    // Entries of levels 0 and 13 are dropped, one without a level listed.
    const auto list = larder_shared::BlitzExchange::readReply(
        R"(<list><entry name="a" level="13"/><entry name="b" level="12"/><entry name="c" level="0"/>)"
        R"(<entry name="d" level="1"/><entry name="e"/></list>)",
        *larder_shared::SharedGame::table().blitz);
    ASSERT_TRUE(list);
    std::vector<std::string> names;
    for (const larder_shared::BlitzScore& e : list->entries)
        names.push_back(e.name.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"b", "d", "e"}));
}

TEST_F(CanvasTest, ButtonstartArrives25StepsAfterTheSecondBurst)
{
    auto* menu = dynamic_cast<larder2::MainMenu*>(canvas->sprite("MainMenuDlg"));
    ASSERT_NE(menu, nullptr);
    menu->setVisible(true);
    canvas->commands.clear();
    complete(menu, "finishburst2");
    for (int32_t step = 1; step <= 25; ++step) {
        EXPECT_TRUE(canvas->commands.empty()) << step;
        steps(1);
    }
    ASSERT_EQ(canvas->commands.size(), 1u);
    EXPECT_EQ(canvas->commands[0], "buttonstart");
}

TEST_F(CanvasTest, TheBigCloudsArrivalRestartsBothCloudsFromTheRight)
{
    auto* menu = dynamic_cast<larder2::MainMenu*>(canvas->sprite("MainMenuDlg"));
    ASSERT_NE(menu, nullptr);
    sprite::SpriteBase* big = menu->sprite("big_cloud");
    sprite::SpriteBase* little = menu->sprite("little_cloud");
    // The first showing (the welcome) starts them inside the screen.
    EXPECT_EQ(big->x(), 132);
    EXPECT_EQ(little->x(), 500);
    steps(100);
    EXPECT_LT(big->x(), 132);
    EXPECT_LT(little->x(), 500);
    complete(menu, "resetClouds");
    EXPECT_EQ(big->x(), 800);
    EXPECT_EQ(little->x(), 1168);
}

// The options over a shop day silence its music and bring back the same
// music when they close: a blitz game's own (61), else the day's (60); over
// a menu screen neither comes back.
TEST_F(CanvasTest, ClosingTheOptionsBringsBackTheMusicOfTheScreenBelow)
{
    struct Case {
        const char* enter; // nullptr: the calendar
        int32_t music;     // looped again on closing, -1 none of the two
    };
    for (const Case& c : {Case{"EnterShop3_1", 60}, Case{"EnterShop3_0", 61}, Case{nullptr, -1}}) {
        SCOPED_TRACE(c.enter ? c.enter : "calendar");
        if (c.enter)
            canvas->handleAction(nullptr, c.enter);
        else
            canvas->setScreen(Larder2Canvas::calendarScreen);
        canvas->stops.clear();
        canvas->loops.clear();
        canvas->handleAction(nullptr, c.enter ? "MMOptions" : "options_btn");
        if (c.enter) {
            EXPECT_EQ(canvas->stops, (std::vector<int32_t>{c.music}));
        }
        canvas->handleAction(nullptr, "bOptionsClose");
        EXPECT_EQ(canvas->loops, c.enter ? std::vector<int32_t>{c.music} : std::vector<int32_t>{});
    }
}

// The window's focus changes reach the canvas through its frame.
TEST_F(CanvasTest, DeactivationPausesAShopDayButOnlyFadesMenuMusic)
{
    auto* frame = new larder2::MyFrame;
    canvas->addRef();
    frame->canvas = canvas;
    canvas->handleAction(nullptr, "EnterShop3_1");
    ASSERT_EQ(canvas->screen, Larder2Canvas::shopDay);
    frame->onActivate(false);
    steps(1);
    EXPECT_EQ(canvas->screen, Larder2Canvas::shopPaused);
    EXPECT_TRUE(shop("Shop3")->paused);
    EXPECT_FALSE(canvas->audioPaused);

    canvas->setScreen(Larder2Canvas::calendarScreen);
    frame->onActivate(false);
    steps(1);
    EXPECT_EQ(canvas->screen, Larder2Canvas::calendarScreen);
    EXPECT_FALSE(canvas->audioPaused);

    // Back before the next step: nothing is paused.
    frame->onActivate(false);
    frame->onActivate(true);
    EXPECT_FALSE(canvas->audioPaused);
    frame->release();
}

// The greeted profile's stored record cannot be read: the game starts it
// afresh, with the stored bytes kept aside before the fresh record takes
// their place (a later save would otherwise write over them).
class UnreadableRecordTest : public larder2_test::GameFixture {};

TEST_F(UnreadableRecordTest, TheGreetedProfilesUnreadableRecordIsKeptAsideBeforeItIsSaved)
{
    user->open("Larder2");
    larder_shared_test::storeUnreadableRecord(*user, "Ann");
    load();
    EXPECT_STREQ(canvas->profileName.c_str(), "Ann");
    larder_shared_test::expectKeptAside(*user, "Ann");
    larder2::ProgressRecord saved;
    EXPECT_TRUE(larder_shared::ProfileStore(user).load("Ann", saved));
}

} // namespace
