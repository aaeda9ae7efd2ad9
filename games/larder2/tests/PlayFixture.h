#pragma once
// Larder2 played on its demo data, headless, its threads on a fake clock:
// the fixture that starts the game in a home of its own, and the steps its
// walks share (a new profile, a shop day won from the shops' table, the
// calendar's reached day entered, an upgrade chosen, exit, the stored
// record).
#include "games/larder2/Larder2Canvas.h"
#include "games/larder2/Larder2Shop.h"
#include "games/larder2/MainMenu.h"
#include "games/larder2/MyFrame.h"
#include "games/larder2/ProgressRecord.h"
#include "games/larder_shared/rules/tests/StoredProfiles.h"
#include "games/larder_shared/tests/GamePlayFixture.h"
#include "games/larder_shared/tests/ShopPlayer.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "testing/FakeClock.h"
#include "testing/OlderGameDriver.h"
#include "testing/ThreadedGameDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace larder2_test {

using larder2::Larder2Canvas;

constexpr int kEnter = 13;
// The longest a step of the game may take while it waits for the server: a
// step that waited for it would last the request's time-out (two seconds or
// more), while a loaded machine running the sanitized build can take a few
// frames' time over an ordinary step.
constexpr std::chrono::milliseconds kLongestFrame{400};
// A spot of the scene between four items' places, on none of them.
constexpr int32_t kEmptyX = 75;
constexpr int32_t kEmptyY = 100;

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

    static larder2::Larder2Shop* shop(Larder2Canvas* canvas, const char* name)
    {
        return dynamic_cast<larder2::Larder2Shop*>(canvas->sprite(name));
    }

    static larder_shared::ShopPlayer player(testing_support::CanvasDriver& play, larder2::Larder2Shop* day)
    {
        return larder_shared::ShopPlayer(play, day, larder_shared::readShopLayout(LARDER2_SHOP_TABLES "/items.tsv"));
    }

    // The first start in a fresh home: a profile of that name, the main
    // menu ready.
    static void newProfile(testing_support::ThreadedGameDriver& play, Larder2Canvas* canvas, const char* name)
    {
        larder_shared::waitForTheRenderThreadToRest(play);
        play.type(name);
        play.key(kEnter);
        play.steps(104);
        EXPECT_TRUE(canvas->mainMenu->enabled);
    }

    // Steps until the sprite shows, at most the limit; false then.
    static bool stepUntilShowing(testing_support::ThreadedGameDriver& play, const char* path, int32_t limit)
    {
        for (int32_t i = 0; i < limit && !play.showing(path); ++i)
            play.steps(1);
        return play.showing(path);
    }

    static bool enabled(Larder2Canvas* canvas, const char* dialog, const char* child)
    {
        auto* d = dynamic_cast<sprite::DialogSprite*>(canvas->sprite(dialog));
        sprite::SpriteBase* button = d ? d->sprite(child) : nullptr;
        sprite::ButtonMixin* b = button ? sprite::ButtonMixin::of(button) : nullptr;
        return b && b->state != sprite::ButtonMixin::disabled;
    }

    // A shop day from its opening page past its result, all fifteen
    // served; false when a step of it did not come. The calendar's last day
    // has no result page: the canvas takes over at once.
    static bool winDay(testing_support::ThreadedGameDriver& play, Larder2Canvas* canvas, larder2::Larder2Shop* day)
    {
        if (play.showing("HowToPlayDlg") && !play.click("HowToPlayDlg/GSHTPPlay"))
            return false;
        larder_shared::ShopPlayer serving = player(play, day);
        if (!serving.serve(15))
            return false;
        for (int32_t i = 0; i < 300 && canvas->day != Larder2Canvas::kGameCompleted; ++i) {
            if (play.showing("RoundCompleteDlg"))
                return play.click("RoundCompleteDlg/RCContinue", 4);
            play.steps(1);
        }
        return canvas->day == Larder2Canvas::kGameCompleted;
    }

    // On the calendar: answers the openings it announces, then enters the
    // day reached through the button it offers for it once the marker is
    // there.
    static bool enterReachedDay(testing_support::ThreadedGameDriver& play, Larder2Canvas* canvas)
    {
        for (int32_t step = 0; step < 400; ++step) {
            if (play.showing("ShopUnlockDlg")) {
                play.click("ShopUnlockDlg/SUContinue", 4);
                continue;
            }
            for (const char* button : {"play_button", "upgradebtn"})
                if (play.showing(std::string("Calendar/") + button) && enabled(canvas, "Calendar", button))
                    return play.click(std::string("Calendar/") + button, 4) && canvas->screen == Larder2Canvas::shopDay;
            play.steps(1);
        }
        return false;
    }

    // Chooses the first option of an upgrade row and takes the way on once
    // it shows.
    static bool chooseUpgrade(testing_support::ThreadedGameDriver& play, const std::string& dialog, int32_t row)
    {
        return play.click(dialog + "/upgrade" + std::to_string(row) + "-1")
            && stepUntilShowing(play, (dialog + "/nextbutton").c_str(), 120) && play.click(dialog + "/nextbutton", 4);
    }

    // Leaves through the main menu and waits for the frame to close.
    void exitThroughTheMenu(testing_support::ThreadedGameDriver& play)
    {
        ASSERT_TRUE(play.click("MainMenuDlg/bexit"));
        EXPECT_TRUE(play.pumpUntil([&] { return frame->getFrameWindow() == nullptr; }));
        frame->release();
        frame = nullptr;
    }

    static larder2::ProgressRecord stored(const char* profile)
    {
        return larder_shared::storedProfile<larder2::ProgressRecord>("Larder2", profile);
    }

    testing_support::FakeClock clock;
};

} // namespace larder2_test
