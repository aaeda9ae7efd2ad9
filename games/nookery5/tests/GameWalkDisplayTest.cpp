// The story played as a player plays it, container by container, on the
// window's events from a fresh home; what it leaves is read back by a
// second start of the game.
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/scrapbook/DialogScrapbook.h"
#include "games/nookery5/tests/ContainerWalk.h"
#include "games/nookery5/tests/StoryEndWalk.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

using namespace nookery5;
using namespace nookery5_walk;

namespace {

// The attic's scrapbook button clicked once the console is ready.
WalkStep openTheBook(const std::string& what)
{
    return {what, settled([] { return attic() && attic()->consoleReady() && offered(attic()->scrapbookButton()); }),
            [](PlayDriver& play) { clickNode(play, attic()->scrapbookButton()); }};
}

class GameWalkDisplayTest : public ::testing::Test {
protected:
    // Walks the steps from a fresh start and closes the game once they are
    // done; a walk that gets stuck fails with the step it waited in. The
    // steps are made on the first frame: the containers' walks read the
    // game's texts.
    void walk(std::function<std::vector<WalkStep>()> steps, int frameLimit = 60000)
    {
        std::unique_ptr<Walk> walk;
        driver.setFrameLimit(frameLimit);
        driver.onFrame([&](PlayDriver& play, int frame) {
            if (!walk)
                walk = std::make_unique<Walk>(steps(), 4000);
            walk->onFrame(play, frame);
            if (walk->done())
                play.closeWindow();
        });
        driver.run<Nookery5Main>();
        ASSERT_TRUE(walk);
        EXPECT_EQ(walk->stuck, "");
        EXPECT_TRUE(walk->done());
    }

    testing_support::TempHome home;
    PlayDriver driver{NOOKERY5_RUN_DIR};
};

// Ann's first container: the opening pictures, the attic's tutorial, the
// key refused by the second container and taken to the first; its rounds
// won gold, silver, bronze (that one lost first, earning nothing) and gold
// again, each keepsake flown once; the book at the page won last and
// turned by a tab, closed, and the console offers the bonus game again;
// the game won; the second container opened and the book at the appendix
// with the first key lit, closed by its button; all of it kept for the
// next start.
TEST_F(GameWalkDisplayTest, ANewPlayerWinsTheFirstContainerAndItsBonusGame)
{
    walk([] {
        const ContainerPlay play{{Finish::Gold, Finish::Silver, Finish::Bronze, Finish::Gold}, 3};
        const ContainerWalk first(1, play);
        std::vector<WalkStep> steps = newPlayer("Ann");
        append(steps, toTheAttic());
        append(steps,
               {
                   {"the start tutorial", settled([] { return attic() && tutorialOnScreen(); }),
                    [](PlayDriver& play) { clickIn(play, tutorialOnScreen(), "BUTTON_CENTER"); }},
                   {"the key to the second container", settled([] { return keyShown() && !tutorialOnScreen(); }),
                    [](PlayDriver& play) { clickNode(play, attic()->container(1)); }},
                   {"refused", after(20),
                    [](PlayDriver&) {
                        EXPECT_TRUE(keyShown());
                        EXPECT_FALSE(currentPlayer()->openedContainer[1]);
                    }},
               });
        append(steps, first.rounds());
        append(steps,
               {
                   openTheBook("the book over the completed container"),
                   {"the page won last", pageShown(2, "2_LOCATION_NAME"),
                    [](PlayDriver& play) {
                        EXPECT_EQ(book()->completionStar(1)->currentFrame(), 1) << "silver";
                        EXPECT_EQ(book()->completionStar(2)->currentFrame(), 2) << "gold";
                        clickNode(play, book()->leftTab(1));
                    }},
                   {"the first location's page by its tab", pageShown(1, "1_LOCATION_NAME"),
                    [](PlayDriver& play) {
                        EXPECT_EQ(book()->completionStar(1)->currentFrame(), 2) << "gold";
                        EXPECT_EQ(book()->completionStar(2)->currentFrame(), 0) << "bronze";
                        clickNode(play, book()->closeButton());
                    }},
               });
        append(steps, first.bonus());
        append(steps,
               {
                   {"the second container opened", consoleOffers(false), [](PlayDriver&) {}},
                   openTheBook("the book after the bonus game"),
                   {"the appendix with the first key", pageShown(13, "APPENDIX"),
                    [](PlayDriver&) {
                        for (int key = 1; key <= 16; ++key)
                            EXPECT_FLOAT_EQ(book()->bonusKey(key)->color().alpha(), key == 1 ? 1.0f : 0.4f) << key;
                    }},
                   {"its close button in", settled([] { return book() && offered(book()->closeButton()); }),
                    [](PlayDriver& play) { clickNode(play, book()->closeButton()); }},
                   {"the book closed from the appendix",
                    settled([] { return attic() && !attic()->getDialog("DIALOG_SCRAPBOOK"); }, 10),
                    [](PlayDriver&) { EXPECT_FALSE(roundFromScrapbook); }},
               });
        return steps;
    });

    const std::shared_ptr<Nookery5Player> ann = playerOfANewStart(driver);
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->name().str(), "Ann");
    EXPECT_EQ(ann->roundScores[0][0], 15) << "LEM_1";
    EXPECT_EQ(ann->roundScores[1][0], 13) << "BIK_1";
    EXPECT_EQ(ann->roundScores[0][1], 10) << "LEM_2";
    EXPECT_EQ(ann->roundScores[1][1], 15) << "BIK_2";
    EXPECT_TRUE(ann->openedContainer[0]);
    EXPECT_TRUE(ann->isBonusRoundCompleted(1));
    EXPECT_EQ(ann->currentContainer, 2);
}

// A player come to the fourth container, whose rounds are at four
// locations the first containers do not visit, plays it by the same steps.
TEST_F(GameWalkDisplayTest, ALaterContainerPlaysByTheSameSteps)
{
    walk([] {
        std::vector<WalkStep> steps = newPlayer("Bo");
        steps.push_back({"three containers done; the attic", after(10), [](PlayDriver& play) {
                             containersDone(*currentPlayer(), 3);
                             EXPECT_TRUE(play.click("BUTTON_ATTIC"));
                         }});
        steps.push_back(
            {"the attic", [](PlayDriver& play) { return sceneReady(play, "SCENE_ATTIC"); }, [](PlayDriver&) {}});
        append(steps, containerSteps(4));
        return steps;
    });
}

class LongGameWalkDisplayTest : public GameWalkDisplayTest {};

// The whole story from a fresh home: a new player, the opening pictures,
// the fifteen containers' sixty rounds and bonus games, the closing game
// and pictures, the finished attic and the quit; the next start finds
// every container's game won.
TEST_F(LongGameWalkDisplayTest, ANewPlayerPlaysTheStoryToItsEnd)
{
    walk(
        [] {
            std::vector<WalkStep> steps = newPlayer("Ann");
            append(steps, toTheAttic());
            for (int container = 1; container <= kLastStoryContainer; ++container)
                append(steps, containerSteps(container));
            append(steps, toTheStorysEnd());
            append(steps, quitFromTheAttic());
            return steps;
        },
        2000000);

    const std::shared_ptr<Nookery5Player> ann = playerOfANewStart(driver);
    ASSERT_TRUE(ann);
    for (int container = 1; container <= 16; ++container)
        EXPECT_TRUE(ann->isBonusRoundCompleted(container)) << "container " << container;
    EXPECT_EQ(ann->currentContainer, 16);
}

} // namespace
