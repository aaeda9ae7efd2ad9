#include "engine/frame/data/BasicProperties.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/rounds/SceneGameBonus.h"
#include "games/nookery5/screens/SceneTransitionTitle.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery5/tests/BonusWalk.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace nookery5;
using testing_support::PlayDriver;
using namespace testing_support::play_walk;

namespace {

using namespace nookery5_walk;

bool titleCardUp() { return nookery5_walk::titleCard() != nullptr; }

class BonusPlayDisplayTest : public ::testing::Test {
protected:
    // From a fresh home: a player whose story has come to the bonus game of
    // `container`, in the attic.
    static std::vector<WalkStep> toTheAttic(int container)
    {
        return {
            {"the name dialog", settled([] { return current() && current()->getDialog("DIALOG_NEWPLAYER"); }),
             [](PlayDriver& play) { typeName(play, "Bo"); }},
            {"Bo made; the attic", settled([] { return currentPlayer() && !current()->getDialog("DIALOG_NEWPLAYER"); }),
             [=](PlayDriver& play) {
                 // The story begun: the attic directly, and later the closing
                 // pictures rather than the opening ones.
                 nookery5_walk::bonusDue(*currentPlayer(), container);
                 EXPECT_TRUE(play.click("BUTTON_ATTIC"));
             }},
        };
    }
    // Walks the steps, then starts the game again: its player's bonus
    // entries as saved.
    std::array<bool, 17> walkAndReload(std::vector<WalkStep> steps)
    {
        Walk walk(std::move(steps));
        driver.setFrameLimit(12000);
        driver.onFrame([&](PlayDriver& play, int frame) { walk.onFrame(play, frame); });
        driver.run<Nookery5Main>();
        EXPECT_EQ(walk.stuck, "");
        EXPECT_TRUE(walk.done());
        std::array<bool, 17> saved{};
        driver.onFrame([&](PlayDriver&, int frame) {
            if (frame != 30)
                return;
            if (currentPlayer())
                saved = currentPlayer()->bonusRoundCompleted;
            Vantor::gApplication->setRunning(false);
        });
        driver.run<Nookery5Main>();
        return saved;
    }
    // The win of a game in the attic, back to the attic; the end of a walk.
    static WalkStep quitInTheAttic()
    {
        return {"the attic again", [](PlayDriver& play) { return sceneReady(play, "SCENE_ATTIC"); },
                [](PlayDriver&) { Vantor::gApplication->setRunning(false); }};
    }

    testing_support::TempHome home;
    PlayDriver driver{NOOKERY5_RUN_DIR};
};

// The BUILD and MATCH games of "COR", each won through the
// window's clicks (one BUILD pair dragged) and kept in the player.
TEST_F(BonusPlayDisplayTest, BuildAndMatchAreWonByClicksAndADrag)
{
    std::vector<WalkStep> steps = toTheAttic(1);
    for (int mode : {1, 2}) {
        append(steps, enterGame(mode));
        append(steps, winGame(mode, mode == 1 ? 2 : 0));
    }
    steps.push_back(quitInTheAttic());
    const std::array<bool, 17> saved = walkAndReload(std::move(steps));
    EXPECT_TRUE(saved[0]) << "container 1's game";
    EXPECT_TRUE(saved[1]) << "container 2's game";
}

// COMBINE and MOVE of "COR", won the same way (one MOVE pair dragged).
TEST_F(BonusPlayDisplayTest, CombineAndMoveAreWonByClicksAndADrag)
{
    std::vector<WalkStep> steps = toTheAttic(3);
    for (int mode : {3, 4}) {
        append(steps, enterGame(mode));
        append(steps, winGame(mode, mode == 3 ? 4 : 0));
    }
    steps.push_back(quitInTheAttic());
    const std::array<bool, 17> saved = walkAndReload(std::move(steps));
    EXPECT_TRUE(saved[2]);
    EXPECT_TRUE(saved[3]);
}

// A game lost by its clock ends once and is replayed; then the closing game
// "BOO", won after container 15, records container 16, steps the story on
// and leads to the closing pictures.
TEST_F(BonusPlayDisplayTest, ALostGameIsReplayedAndTheClosingGameEndsTheStory)
{
    std::vector<WalkStep> steps = toTheAttic(2);
    append(steps, enterGame(2));
    append(
        steps,
        {
            {"playing; the clock nearly out", settled([] { return bonus() && bonus()->clicksAccepted; }, 5),
             [](PlayDriver&) { bonus()->clockMs = 1500; }},
            {"the lose dialog", settled([] { return mediumOnScreen("BONUS_LOSE_HEADER"); }, 60),
             [](PlayDriver& play) {
                 EXPECT_EQ(bonus()->endCount, 1) << "one end, one save";
                 EXPECT_EQ(bonus()->clockMs, 0);
                 EXPECT_FALSE(bonus()->roundOver);
                 clickNode(play, mediumOnScreen("BONUS_LOSE_HEADER")->leftButton());
             }},
            {"the replay's card", [](PlayDriver&) { return titleCardUp(); },
             [](PlayDriver& play) { play.clickAt(400, 300); }},
            {"the same game again; the last container's game next",
             settled([] { return bonus() && mediumOnScreen("BONUS_ROUND_HEADER"); }),
             [](PlayDriver&) {
                 EXPECT_EQ(bonus()->mode, 2);
                 EXPECT_EQ(bonus()->endCount, 0);
                 currentPlayer()->setBonusRoundCompleted(15, true);
                 currentPlayer()->currentContainer = 15;
                 SceneAttic::startRoundLater("BOO", 3);
             }},
            {"BOO's card", [](PlayDriver&) { return titleCardUp(); }, [](PlayDriver& play) { play.clickAt(400, 300); }},
            {"BOO's instructions",
             settled([] { return bonus() && bonus()->name() == "BOO" && mediumOnScreen("BONUS_ROUND_HEADER"); }),
             [](PlayDriver& play) {
                 EXPECT_EQ(bonus()->location, 16);
                 clickNode(play, mediumOnScreen("BONUS_ROUND_HEADER")->centerButton());
             }},
        });
    append(steps, winGame(3));
    steps.push_back({"the closing pictures", [](PlayDriver& play) { return sceneReady(play, "SCENE_VIGNETTE"); },
                     [](PlayDriver&) {
                         EXPECT_TRUE(currentPlayer()->isBonusRoundCompleted(16));
                         EXPECT_EQ(currentPlayer()->currentContainer, 16);
                         EXPECT_EQ(storyStage, 5);
                         Vantor::gApplication->setRunning(false);
                     }});
    const std::array<bool, 17> saved = walkAndReload(std::move(steps));
    EXPECT_FALSE(saved[1]) << "the lost game recorded nothing";
    EXPECT_TRUE(saved[15]) << "the last container's game";
}

} // namespace
