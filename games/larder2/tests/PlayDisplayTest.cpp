// Plays Larder2 on its demo data, headless, its threads on a fake clock:
// the loading bar, the first-profile prompt, the main menu and its start
// sequence, options, instructions, the story, the first shop day, the
// calendar and a shop opening, profiles, and exit, which saves.
#include "games/larder2/Calendar.h"
#include "games/larder2/Larder2Canvas.h"
#include "games/larder2/Larder2Shop.h"
#include "games/larder2/MainMenu.h"
#include "games/larder2/MyFrame.h"
#include "games/larder_shared/ProfileStore.h"
#include "games/larder_shared/tests/GamePlayFixture.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/User.h"
#include "testing/ThreadedGameDriver.h"

#include <gtest/gtest.h>

#include <chrono>

using larder2::Larder2Canvas;

namespace {

constexpr int kEnter = 13;

class PlayDisplayTest : public larder_shared::GamePlayFixture<larder2::MyFrame> {
protected:
    PlayDisplayTest() : GamePlayFixture("Larder2") {}

    void SetUp() override
    {
        clock.keepToThisThread();
        GamePlayFixture::SetUp();
    }

    static std::string text(Larder2Canvas* canvas, const char* dialog, const char* child)
    {
        auto* d = dynamic_cast<sprite::DialogSprite*>(canvas->sprite(dialog));
        auto* t = d ? dynamic_cast<sprite::NewFontSprite*>(d->sprite(child)) : nullptr;
        return t ? t->getText().c_str() : "<none>";
    }

    static bool enabled(Larder2Canvas* canvas, const char* dialog, const char* child)
    {
        auto* d = dynamic_cast<sprite::DialogSprite*>(canvas->sprite(dialog));
        sprite::SpriteBase* button = d ? d->sprite(child) : nullptr;
        sprite::ButtonMixin* b = button ? sprite::ButtonMixin::of(button) : nullptr;
        return b && b->state != sprite::ButtonMixin::disabled;
    }

    testing_support::FakeClock clock;
};

TEST_F(PlayDisplayTest, FromTheFirstProfileThroughTheStoryAndTheCalendarToExit)
{
    Larder2Canvas* canvas = start();
    ASSERT_TRUE(canvas->running);
    // The loading bar reached its end.
    EXPECT_GT(canvas->itemCount.load(), 0);
    EXPECT_EQ(canvas->progress.load(), canvas->itemCount.load());
    testing_support::ThreadedGameDriver play(canvas, clock);

    // The render thread steps only when the clock moves. A step the
    // loading's last clock movement started may still be running on a busy
    // machine: let it finish first.
    int32_t settled = -1;
    while (settled != play.stepsTaken()) {
        settled = play.stepsTaken();
        play.pumpUntil([] { return false; }, std::chrono::milliseconds(100));
    }
    const int32_t before = play.stepsTaken();
    play.pumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(play.stepsTaken(), before);
    play.steps(2);
    EXPECT_EQ(play.stepsTaken(), before + 2);

    EXPECT_TRUE(play.showing("ProfilePrompt"));
    EXPECT_FALSE(play.showing("ProfilePrompt/bcanceladdprofile"));
    play.type("Ann");
    play.key(kEnter);
    play.steps(2);
    EXPECT_FALSE(play.showing("ProfilePrompt"));
    EXPECT_EQ(canvas->screen, Larder2Canvas::mainMenuScreen);
    EXPECT_EQ(text(canvas, "MainMenuDlg", "welcomemessage"), "Welcome, Ann");

    // The first menu waits for the fake loading bar to fade.
    EXPECT_FALSE(canvas->mainMenu->enabled);
    play.steps(102);
    EXPECT_TRUE(canvas->mainMenu->enabled);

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

    // Start: two bursts, 25 steps, then the story.
    ASSERT_TRUE(play.click("MainMenuDlg/buttonstartNEW", 20));
    EXPECT_FALSE(canvas->mainMenu->enabled);
    EXPECT_FALSE(play.showing("StoryBoard"));
    int waited = 0;
    while (!play.showing("StoryBoard") && waited < 100) {
        play.steps(1);
        ++waited;
    }
    ASSERT_TRUE(play.showing("StoryBoard"));
    EXPECT_EQ(canvas->record().storySeen, 1);
    // Only the next button turns the page.
    ASSERT_TRUE(play.click("StoryBoard/bg"));
    EXPECT_TRUE(play.showing("StoryBoard"));
    for (int picture = 0; picture < 3; ++picture)
        ASSERT_TRUE(play.click("StoryBoard/nextbutton"));
    EXPECT_FALSE(play.showing("StoryBoard"));

    // The first shop day, then the calendar.
    EXPECT_EQ(canvas->screen, Larder2Canvas::shopDay);
    EXPECT_TRUE(play.showing("Shop11"));
    EXPECT_EQ(text(canvas, "Shop11", "label"), "Shop 11, day 1, normal");
    ASSERT_TRUE(play.click("Shop11/MMCalendar", 30));
    EXPECT_EQ(canvas->screen, Larder2Canvas::calendarScreen);
    EXPECT_TRUE(play.showing("Calendar"));
    EXPECT_TRUE(play.showing("Calendar/play_button"));
    EXPECT_TRUE(enabled(canvas, "Calendar", "play_button"));

    // The day reached again, won this time: the calendar moves on and
    // announces shop 1 a second later.
    ASSERT_TRUE(play.click("Calendar/play_button", 4));
    EXPECT_TRUE(play.showing("Shop11"));
    {
        lang::ObjectLock hold(canvas, true);
        canvas->record().bestServed[10][0] = 12;
        canvas->endShopDay(false);
    }
    EXPECT_EQ(canvas->record().slotReached, 1);
    play.steps(30);
    EXPECT_TRUE(play.showing("ShopUnlockDlg"));
    EXPECT_EQ(text(canvas, "ShopUnlockDlg", "SUText"), "Shop 1 is open from today.");
    ASSERT_TRUE(play.click("ShopUnlockDlg/SUContinue", 60));
    EXPECT_FALSE(play.showing("ShopUnlockDlg"));
    EXPECT_EQ(canvas->record().shopOpen[0], 1);
    EXPECT_EQ(canvas->record().markerSlot, 1);
    ASSERT_TRUE(play.click("Calendar/buttonshop1_1", 4));
    EXPECT_TRUE(play.showing("Shop1"));
    EXPECT_EQ(text(canvas, "Shop1", "label"), "Shop 1, day 1, normal");
    ASSERT_TRUE(play.click("Shop1/MMCalendar", 30));
    ASSERT_TRUE(play.click("Calendar/menu_button"));
    EXPECT_EQ(canvas->screen, Larder2Canvas::mainMenuScreen);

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
    EXPECT_EQ(canvas->record().slotReached, 1);

    // Leaving through the menu saves the record and stops both threads.
    canvas->record().hintsOwned = 7;
    ASSERT_TRUE(play.click("MainMenuDlg/bexit"));
    EXPECT_TRUE(play.pumpUntil([&] { return frame->getFrameWindow() == nullptr; }));
    frame->release();
    frame = nullptr;
    auto* stored = new sprite::User;
    stored->open("Larder2");
    EXPECT_EQ(stored->getInt("NORMALEXIT", -1), 1);
    larder2::ProgressRecord ann;
    EXPECT_TRUE(larder_shared::ProfileStore(stored).load("Ann", ann));
    EXPECT_EQ(ann.hintsOwned, 7);
    EXPECT_EQ(ann.storySeen, 1);
    EXPECT_EQ(ann.slotReached, 1);
    stored->release();
}

} // namespace
