/*
 * Tests how hints are held, spent, found and offered through RoundHints, which the round's tools
 * own. Messages such as DoHint or ringCellphone go in through tools->handleMessage, and clicks on
 * items go the same way a player's would; the results are read from the player's profile, the
 * round and the hint button. The mode decides which count is used: the profile's numberHints in a
 * standard round, blitzHints in a blitz. Found hint items may pass through a tutorial and a script
 * animation before they count.
 */
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "games/nookery6/tests/ToolTestSupport.h"

#include <limits>

using namespace nookery6_test;
using nookery6::FindableItem;
using nookery6::SceneGameBase;

namespace {

class RoundHintsTest : public ToolTest {
protected:
    // The base set-up goes first, since the button and the label are stored in its round.
    // changeHints writes to both.
    void SetUp() override
    {
        ToolTest::SetUp();
        round->hintButton = new Vantor::Button();
        round->hintCountLabel = new Vantor::Label();
    }
    nookery6::RoundHints& hints() { return tools->hints; }
    // Null if the scene has no such button, so a test should assert it once before using it.
    Vantor::Button* moreHints() const { return dynamic_cast<Vantor::Button*>(round->child("BUTTON_MOREHINTS", true)); }
};

TEST_F(RoundHintsTest, HintsHeldNeverFallBelowZeroAndTheButtonFollowsThem)
{
    for (int mode : {SceneGameBase::kStandardMode, SceneGameBase::kBlitzMode}) {
        SCOPED_TRACE(mode);
        round->mode = mode;
        // The blitz pass gives the profile 5 hints and the round 0. If changeHints used the wrong
        // count, the first check would read 4 instead of 0.
        player->numberHints = mode == SceneGameBase::kStandardMode ? 0 : 5;
        hints().blitzHints = 0;
        hints().changeHints(-1);
        EXPECT_EQ(hints().hintsHeld(), 0);
        EXPECT_FALSE(round->hintButton->isEnabled());
        EXPECT_EQ(round->hintCountLabel->text(), "0");
        // Starting from the floor of 0 this gives 2. Had the earlier -1 been kept, it would give
        // 1.
        hints().changeHints(2);
        EXPECT_EQ(hints().hintsHeld(), 2);
        EXPECT_TRUE(round->hintButton->isEnabled());
    }
    EXPECT_EQ(player->numberHints, 5) << "a blitz round spends its own hints";
}

// The saved count may hold any int: a change at either end of the range
// stays in it.
TEST_F(RoundHintsTest, ASavedHintCountAtTheEndsOfItsRangeSaturates)
{
    round->mode = SceneGameBase::kStandardMode;
    player->numberHints = std::numeric_limits<int>::max();
    // Adding 1 to the largest int would overflow, which is undefined for a signed value, so the
    // count has to stay where it is.
    hints().changeHints(1);
    EXPECT_EQ(player->numberHints, std::numeric_limits<int>::max());
    player->numberHints = std::numeric_limits<int>::min();
    hints().changeHints(-1);
    // Taking 1 from the least int must not wrap around to a large positive count; the floor of 0
    // applies to values that were already negative too.
    EXPECT_EQ(player->numberHints, 0);
}

TEST_F(RoundHintsTest, DoHintTwiceSpendsOneHintForPicturesOnEveryBubble)
{
    auto cup = item(FindableItem::kNormal, 100, 100, "CUP");
    auto pan = item(FindableItem::kNormal, 300, 100, "PAN");
    auto& first = want(0, *cup);
    auto& second = want(3, *pan);
    player->numberHints = 3;
    tools->handleMessage("DoHint");
    // The first message switched both bubbles, at places 0 and 3, to pictures. The second has
    // nothing left to show, so it must cost nothing: 3 hints become 2, not 1.
    tools->handleMessage("DoHint");
    EXPECT_EQ(player->numberHints, 2);
    EXPECT_TRUE(first.pictureMode());
    EXPECT_TRUE(second.pictureMode());
    EXPECT_TRUE(player->hintUsedThisTrip);
}

TEST_F(RoundHintsTest, NoHintIsSpentOnceTheRoundIsOver)
{
    auto cup = item(FindableItem::kNormal, 100, 100, "CUP");
    auto& bubble = want(0, *cup);
    player->numberHints = 3;
    // A hint is held and a customer waits, so the finished round is the one reason to refuse.
    round->roundOver = true;
    tools->handleMessage("DoHint");
    EXPECT_EQ(player->numberHints, 3);
    EXPECT_FALSE(bubble.pictureMode());
}

TEST_F(RoundHintsTest, AFoundHintItemWaitsForItsTutorialThenAddsAHintWhenItArrives)
{
    // Without scripts the hint is added as soon as the tutorial closes. With them it is added when
    // the animation reports that it is done.
    for (bool scripted : {false, true}) {
        SCOPED_TRACE(scripted);
        if (scripted)
            withToolScripts();
        // Put back on each pass so that the tutorial shows again; the player is shared by both
        // passes.
        player->seenTutorial[1] = false;
        player->numberHints = 1;
        player->numHintsLeftToFind = 4;
        auto hint = item(FindableItem::kHint, 50, 50, "hint_1");
        EXPECT_TRUE(click(*hint));
        EXPECT_TRUE(hint->found);
        EXPECT_TRUE(round->inputPaused) << "the hints tutorial shows";
        EXPECT_EQ(player->numberHints, 1);
        // The second pass finds hint_1 again with the same profile and reaches 2, so the count
        // does not merge equal names.
        EXPECT_EQ(player->countSpecialItemsFound(1, FindableItem::kHint), scripted ? 2 : 1);

        tools->handleMessage("TUTORIAL_CONTINUE_1");
        EXPECT_FALSE(round->inputPaused);
        // The number left to find drops from 4 to 3 when the tutorial closes, in both passes, and
        // does not wait for the animation.
        EXPECT_EQ(player->numHintsLeftToFind, 3);
        EXPECT_EQ(tools->toolItem, nullptr);
        if (scripted) {
            EXPECT_EQ(player->numberHints, 1) << "the hint flies first";
            tools->handleMessage("animateFoundHintDone");
        }
        EXPECT_EQ(player->numberHints, 2);
    }
}

// The count of hint items still hidden comes from the saved profile, any int.
TEST_F(RoundHintsTest, AFoundHintItemCountsDownNoFurtherThanTheLeastInt)
{
    // With the tutorial already seen, the click runs straight on to the countdown.
    player->seenTutorial[1] = true;
    player->numHintsLeftToFind = std::numeric_limits<int>::min();
    auto hint = item(FindableItem::kHint, 50, 50, "hint_1");
    EXPECT_TRUE(click(*hint));
    EXPECT_TRUE(hint->found);
    EXPECT_EQ(player->numHintsLeftToFind, std::numeric_limits<int>::min());
}

TEST_F(RoundHintsTest, TheCellphoneRingsOnceAndAnAnsweredRingGivesOneHint)
{
    // A ring without a phone must not use up the round's one ring, or the call further down could
    // not be answered.
    tools->handleMessage("ringCellphone");
    EXPECT_FALSE(hints().phoneRang) << "no phone in the scene";

    auto phone = item(FindableItem::kCellphone, 200, 200, "cellphone");
    hints().phoneItem = phone;
    player->numberHints = 1;
    player->numHintsLeftToFind = 4;
    // The click is taken, so it returns true, but it neither answers a call nor counts as a wrong
    // click.
    EXPECT_TRUE(click(*phone));
    EXPECT_FALSE(round->phoneAnsweredFlag) << "a silent phone does nothing";
    EXPECT_FALSE(round->wrongClickMade);

    tools->handleMessage("ringCellphone");
    EXPECT_TRUE(hints().phoneRinging);
    click(*phone);
    EXPECT_TRUE(round->phoneAnsweredFlag);
    EXPECT_FALSE(hints().phoneRinging);
    // The answer adds one hint at once, 1 to 2, as no scripts are loaded to animate it.
    EXPECT_EQ(player->numberHints, 2);
    EXPECT_EQ(player->numHintsLeftToFind, 4) << "the phone's star is no hint item";

    tools->handleMessage("ringCellphone");
    EXPECT_FALSE(hints().phoneRinging) << "once a round";
}

TEST_F(RoundHintsTest, MoreHintsFollowsTheHintItemsOfTheLocationUnlessTheBonusIsDue)
{
    ASSERT_NE(moreHints(), nullptr);
    // Names are numbered from 1. With three of the location's four hint items found there is still
    // one to get, so the button stays on; the fourth switches it off.
    for (int n = 1; n <= 3; ++n)
        player->addSpecialItemFound(1, "hint_" + std::to_string(n));
    hints().updateMoreHintsButton();
    EXPECT_TRUE(moreHints()->isEnabled());
    player->addSpecialItemFound(1, "hint_4");
    hints().updateMoreHintsButton();
    EXPECT_FALSE(moreHints()->isEnabled());

    round->mode = SceneGameBase::kBlitzMode;
    // All four hint items of the location are still recorded as found, which would switch the
    // button off in a standard round.
    player->numHintsLeftToFind = 1;
    hints().updateMoreHintsButton();
    EXPECT_TRUE(moreHints()->isEnabled()) << "a blitz asks the hints left to find";

    makeBonusDue();
    // No hints left would normally disable the button. It stays enabled because the update leaves
    // it alone while a bonus is due.
    player->numHintsLeftToFind = 0;
    hints().updateMoreHintsButton();
    EXPECT_TRUE(moreHints()->isEnabled()) << "untouched while the bonus is due";
}

TEST_F(RoundHintsTest, AToolSparklesOnlyWhenOneOfItsNumberedKindShows)
{
    round->hintSparkle->setVisible(false);
    auto hidden = item(FindableItem::kHint, 100, 100, "hint_1");
    hidden->setVisible(false);
    // The numbers searched run from 1 to the given 4. hint_1 is in range but hidden, and hint_5 is
    // visible but out of range, so neither may sparkle.
    item(FindableItem::kHint, 500, 300, "hint_5");
    EXPECT_FALSE(hints().sparkleToolItem("hint_", 4)) << "hint_5 is past the four";
    EXPECT_FALSE(round->hintSparkle->isVisible());

    // In range and visible, so the sparkle moves to this item's position, (300, 200).
    item(FindableItem::kHint, 300, 200, "hint_3");
    EXPECT_TRUE(hints().sparkleToolItem("hint_", 4));
    EXPECT_TRUE(round->hintSparkle->isVisible());
    EXPECT_FLOAT_EQ(round->hintSparkle->x(), 300.0f);
    EXPECT_FLOAT_EQ(round->hintSparkle->y(), 200.0f);
}

TEST_F(RoundHintsTest, LateInAStandardRoundTheIdleClockRunsButNothingSparkles)
{
    auto cup = item(FindableItem::kNormal, 100, 100, "CUP");
    want(0, *cup);
    // Ten served is the limit: from here the idle help stops, while 9 further down still gets a
    // sparkle.
    round->customersServed = 10;
    round->hintSparkle->setVisible(false);
    hints().onIdle();
    EXPECT_FALSE(round->hintSparkle->isVisible());
    // The clock is set again to 13000 or more and less than 18000 even though nothing sparkled;
    // otherwise onIdle would come due again at once.
    EXPECT_GE(round->idleCountdown, 13000);
    EXPECT_LT(round->idleCountdown, 18000);

    round->customersServed = 9;
    hints().onIdle();
    EXPECT_TRUE(round->hintSparkle->isVisible());
}

} // namespace
