#pragma once
// Larder4 played on its demo data, headless: the fixture that starts the
// game in a home of its own, and the steps its walks share (a shop served
// from its table, a result waited for, a bonus round played, the road map
// waited for and a stop entered, the best-times dialog's answer).
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/Larder4Shop.h"
#include "games/larder4/MyFrame.h"
#include "games/larder4/RoadMap.h"
#include "games/larder_shared/BlitzTimes.h"
#include "games/larder_shared/tests/GamePlayFixture.h"
#include "games/larder_shared/tests/ShopPlayer.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/User.h"
#include "testing/OlderGameDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace larder4_test {

using larder4::Larder4Canvas;

constexpr int kEnter = 13;
// A spot of the play area between two shelves' items, where no
// collectible lies.
constexpr int32_t kEmptyX = 275;
constexpr int32_t kEmptyY = 260;

// Serves a shop from its table, answering the hint tutorial's pointer and
// page as they come.
inline larder_shared::ShopPlayer shopPlayer(testing_support::OlderGameDriver& play, larder4::Larder4Shop* shop, int n)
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
inline std::pair<int32_t, int32_t> centre(sprite::SpriteBase* s)
{
    return {s->left() + s->width() / 2, s->top() + s->height() / 2};
}

// The trophy the trophy dialog presents.
inline int32_t presentedTrophy(Larder4Canvas* canvas)
{
    auto* pictures = dynamic_cast<sprite::AnimateSprite*>(canvas->shopUnlockDialog->sprite("newtrophys"));
    return pictures ? pictures->currentFrame : -1;
}

// Steps until the level's result shows, noting and closing the trophies
// presented before it.
inline bool untilResult(testing_support::OlderGameDriver& play, Larder4Canvas* canvas, std::vector<int32_t>& trophies)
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
inline void playBonusRound(testing_support::OlderGameDriver& play, larder4::Larder4Shop* shop, int32_t level)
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

// A new player, "Ann", starts a new game and reads the story through: the
// road map comes next.
inline bool startNewGame(testing_support::OlderGameDriver& play)
{
    play.steps(2);
    play.type("Ann");
    play.key(kEnter);
    if (!play.click("MainMenuDlg/buttonstartNEW", 80))
        return false;
    for (int picture = 0; picture < 3; ++picture)
        if (!play.click("StoryBoard/nextbutton"))
            return false;
    return true;
}

// Steps until the road map takes clicks and no drive runs.
inline bool untilMapReady(testing_support::OlderGameDriver& play, Larder4Canvas* canvas)
{
    return play.pumpUntil([&] {
        play.steps(1);
        return canvas->roadMap->travelFrames == -1 && !canvas->roadMap->inputBlocked;
    });
}

// Enters a stop of the road map: a click where the car stands, a double
// click elsewhere.
inline bool enterStop(testing_support::OlderGameDriver& play, Larder4Canvas* canvas, int32_t shop)
{
    if (!untilMapReady(play, canvas))
        return false;
    const int32_t clicks = canvas->roadMap->carShop == shop ? 1 : 2;
    return play.click("RoadMap/RoadShop" + std::to_string(shop), 10, clicks) && canvas->screen == Larder4Canvas::level;
}

// A click on the child of a dialog inside another.
inline void clickChild(testing_support::OlderGameDriver& play, sprite::DialogSprite* dialog, const char* child)
{
    sprite::SpriteBase* s = dialog->sprite(child);
    ASSERT_NE(s, nullptr) << child;
    play.clickAt(dialog->left() + s->left() + s->width() / 2, dialog->top() + s->top() + s->height() / 2, 4);
}

// Steps the game while the best-times dialog waits for the server: its
// requests run beside the steps.
inline bool untilAnswered(testing_support::OlderGameDriver& play, larder_shared::BlitzTimes* times)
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

// The frame a dialog's animated child shows, or -1.
inline int32_t frameOf(sprite::DialogSprite* dialog, const std::string& child)
{
    auto* s = dynamic_cast<sprite::AnimateSprite*>(dialog->sprite(child.c_str()));
    return s ? s->currentFrame : -1;
}

// The text of a dialog's text child, or "".
inline std::string textOf(Larder4Canvas* canvas, const char* dialog, const char* child)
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

} // namespace larder4_test
