#include "engine/frame/input/GameWindow.h"
#include "engine/gui/Label.h"
#include "engine/media/Image.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/tests/RoundTestSupport.h"

using namespace nookery6_test;
using nookery6::FindableItem;

namespace {

std::string bubbleText(const nookery6::SceneGame& round)
{
    return round.bubble() && round.bubble()->label() ? round.bubble()->label()->text().str() : std::string();
}

TEST_F(RoundTest, ThreeFindsCountTheBubbleDownServeTheCustomerAndTheTrophiesEndTheRound)
{
    startRound();
    ASSERT_NE(round->bubble(), nullptr);
    EXPECT_EQ(round->customerTarget, 1);
    EXPECT_EQ(bubbleText(*round), "3 coins");

    round->penalty.wrongClicks = 2;
    pressItem(*disc(2));
    EXPECT_TRUE(disc(2)->found);
    EXPECT_FALSE(disc(2)->isVisible());
    EXPECT_EQ(round->penalty.wrongClicks, 0) << "a find forgives";
    EXPECT_EQ(round->foundCount, 1);
    EXPECT_EQ(round->bubble()->jiggleTimeLeft(), 500);
    EXPECT_EQ(bubbleText(*round), "2 coins");
    EXPECT_TRUE(round->clickedItems.empty());

    pressItem(*disc(2));
    EXPECT_EQ(bubbleText(*round), "2 coins") << "a found item is not taken again";
    pressItem(*disc(1));
    EXPECT_EQ(bubbleText(*round), "coin");
    EXPECT_EQ(round->customersServed, 0);

    pressItem(*disc(3));
    EXPECT_EQ(round->customersServed, 1);
    EXPECT_TRUE(round->roundOver);
    EXPECT_TRUE(round->clockStopped);
    EXPECT_EQ(round->roundsOver, 1);
    EXPECT_TRUE(player->gotTrophy[4]) << "won without a wrong click";
    EXPECT_TRUE(round->inputPaused);

    round->handleMessage("NEW_TROPHY_CLOSE", nullptr);
    EXPECT_TRUE(player->gotTrophy[11]) << "then: three finds within three seconds";
    round->handleMessage("NEW_TROPHY_CLOSE", nullptr);
    EXPECT_TRUE(player->gotTrophy[15]) << "then: no hint pictures used";
    player->replayingRound = true;
    round->handleMessage("NEW_TROPHY_CLOSE", nullptr);
    EXPECT_FALSE(player->replayingRound) << "no trophy left: back to the map";
}

TEST_F(RoundTest, APocketOrAmbientHitOrAnUnwantedItemIsAWrongClick)
{
    startRound();
    for (int type : {FindableItem::kPocket, FindableItem::kAmbient, FindableItem::kNormal}) {
        SCOPED_TRACE(type);
        // A picture of its own: the customer does not want it.
        Vantor::SmartPtr<FindableItem> spot = new FindableItem(0.0f, 0.0f, std::make_shared<Vantor::Image>());
        spot->itemType = type;
        round->penalty.wrongClicks = 0;
        round->wrongClickMade = false;
        pressItem(*spot);
        EXPECT_TRUE(round->wrongClickMade);
        EXPECT_EQ(round->penalty.wrongClicks, 1);
    }
}

TEST_F(RoundTest, WhileTheBonusIsDueAPocketOnlySetsTheWrongClick)
{
    makeBonusDue();
    startRound();
    Vantor::SmartPtr<FindableItem> pocket = new FindableItem(0.0f, 0.0f, nullptr);
    pocket->itemType = FindableItem::kPocket;
    EXPECT_FALSE(pressItem(*pocket));
    EXPECT_TRUE(round->wrongClickMade);
    EXPECT_EQ(round->penalty.wrongClicks, 0);
    EXPECT_EQ(round->lastClickCount, 1);
    EXPECT_TRUE(pressItem(*disc(1))) << "a find takes the press";
}

TEST_F(RoundTest, ItemPressesCountForNothingWhileLockedOutOrPaused)
{
    startRound();
    for (int i = 0; i < 4; ++i)
        press(400, 100);
    ASSERT_TRUE(round->penalty.penaltyLock);
    pressItem(*disc(1));
    EXPECT_FALSE(disc(1)->found);

    ticks(10, 410);
    ASSERT_FALSE(round->penalty.penaltyLock);
    round->inputPaused = true;
    static_cast<nookery_shared::iItemRound&>(*round).onItemPressed(*disc(1));
    EXPECT_TRUE(round->clickedItems.empty()) << "only the negative sound";
    EXPECT_TRUE(static_cast<nookery_shared::iItemRound&>(*round).isRoundPaused());
}

TEST_F(RoundTest, TheFirstRoundOpensWithItsTutorialAndPlayStartsOnItsButton)
{
    player->seenTutorial.fill(false);
    startRound(1, 1);
    EXPECT_TRUE(player->seenTutorial[0]);
    EXPECT_TRUE(round->inputPaused);
    EXPECT_EQ(round->bubble(), nullptr) << "the customer waits";
    round->handleMessage("TUTORIAL_PLAY", nullptr);
    EXPECT_NE(round->bubble(), nullptr);
    EXPECT_FALSE(round->inputPaused);
}

TEST_F(RoundTest, IdleHelpSparklesAnItemTheCustomerStillWants)
{
    startRound();
    pressItem(*disc(1));
    round->idleCountdown = 5;
    tick(16);
    EXPECT_TRUE(round->hintSparkle->isVisible());
    EXPECT_GE(round->idleCountdown, 13000 - 16) << "the next help comes sooner";
    EXPECT_LT(round->idleCountdown, 18000);
    EXPECT_EQ(round->hintSparkle->parent(), round.get());
}

TEST_F(RoundTest, ResumingFromTheMenuClearsThePauseAndShowsTheLockoutAgain)
{
    startRound();
    for (int i = 0; i < 4; ++i)
        press(400, 100);
    round->handleMessage("MENU", nullptr);
    tick(16);
    ASSERT_TRUE(round->inputPaused);
    round->lockoutCursor.withdraw();
    round->handleMessage("closeAndUnpauseGame", nullptr);
    EXPECT_FALSE(round->inputPaused);
    EXPECT_EQ(window->chooseCursorId(), 7);
    EXPECT_FALSE(app->soundManager()->isMuted());
}

} // namespace
