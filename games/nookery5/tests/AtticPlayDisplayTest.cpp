/*
 * Plays the game through a driven window from a new profile to the first earned keepsake, then
 * leaves the attic and returns to it. The play is a single list of steps, each with a name, a
 * condition to wait for and an action that checks the state and gives the next input. A frame
 * callback advances the walk and counts the keepsake's flights as it goes. The steps refer to each
 * other's results, so their order in the list is the order of play.
 */
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/tests/PlayWalkSupport.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

using namespace nookery5;
using namespace nookery5_walk;

namespace {

// Presses the middle of the container's world bounds: edges at 40 and 60 give 50. The cursor is
// moved there first, so the game sees it over the container before the click.
void clickContainer(PlayDriver& play, int index)
{
    const Vantor::BoundsRect at = attic()->container(index)->worldBounds(false);
    play.moveMouse((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    play.clickAt((at.left + at.right) / 2, (at.top + at.bottom) / 2);
}

} // namespace

// A new player's first container, on the window's events: the opening
// pictures, the attic's start tutorial and key (a wrong container refuses
// it, container 1 opens), a round of container 1 lost (no keepsake) and
// then won gold from the console; the keepsake flies to the scrapbook
// once, on the visit after the win and never again.
TEST(AtticPlayDisplayTest, ANewPlayerOpensTheFirstContainerAndEarnsItsFirstKeepsakeOnce)
{
    testing_support::TempHome home;
    PlayDriver driver{NOOKERY5_RUN_DIR};
    RoundCrib lem{1, "LEM"};
    // Counts flights, not frames: the callback adds one when the keepsake turns visible after a
    // frame in which it was not. Both variables are captured by reference, so the run has to end
    // inside this function.
    int flights = 0;
    bool flying = false;
    auto trophies = std::make_shared<std::vector<std::string>>();
    std::vector<WalkStep> steps = newPlayer("Ann");
    for (WalkStep& step : toTheAttic())
        steps.push_back(std::move(step));
    std::vector<WalkStep> more{
        {"the start tutorial", settled([] { return attic() && tutorialOnScreen(); }),
         [](PlayDriver& play) {
             EXPECT_EQ(attic()->containerState(0), SceneAttic::kClosed);
             for (int i = 1; i < SceneAttic::kContainers; ++i)
                 EXPECT_EQ(attic()->containerState(i), SceneAttic::kLocked) << i;
             EXPECT_TRUE(keyShown());
             EXPECT_FALSE(offered(attic()->scrapbookButton())) << "no keepsake shown yet";
             clickIn(play, tutorialOnScreen(), "BUTTON_CENTER");
         }},
        {"the key to another container", settled([] { return keyShown() && !tutorialOnScreen(); }),
         [](PlayDriver& play) { clickContainer(play, 1); }},
        {"refused; the key to its own", after(20),
         [](PlayDriver& play) {
             // The refusal must leave no trace: the key still shows and neither container is
             // opened. Only then is the key tried on its own container.
             EXPECT_TRUE(keyShown());
             EXPECT_FALSE(currentPlayer()->openedContainer[0]);
             EXPECT_FALSE(currentPlayer()->openedContainer[1]);
             clickContainer(play, 0);
         }},
        {"container 1 open", settled([] { return attic() && attic()->container(0)->currentFrame() == 1; }, 5),
         [](PlayDriver&) {
             EXPECT_TRUE(currentPlayer()->openedContainer[0]);
             EXPECT_FALSE(keyShown());
             // Within the visit that opens it the container reads kDone; the last step finds kOpen
             // on a later visit.
             EXPECT_EQ(attic()->containerState(0), SceneAttic::kDone);
         }},
        playFromTheConsole("LEM", 1),
    };
    for (WalkStep& step : more)
        steps.push_back(std::move(step));
    for (WalkStep& step : behindTheCard("LEM"))
        steps.push_back(std::move(step));
    // This round is lost on purpose. Its clock is set to 1500 once clicks are accepted and the
    // round is not paused, so it runs out soon with nothing served.
    std::vector<WalkStep> rounds{
        {"the round's tutorial", settled([] { return tutorialOnScreen() != nullptr; }),
         [](PlayDriver& play) { clickIn(play, tutorialOnScreen(), "BUTTON_CENTER"); }},
        {"playing; the clock nearly out",
         settled([] { return itemRound() && itemRound()->clicksAccepted && !itemRound()->roundPaused; }, 5),
         [](PlayDriver&) { itemRound()->clockMs = 1500; }},
        {"lost; back to the attic", settled([] { return messageOnScreen("ROUND_LOSE_HEADER") != nullptr; }),
         [](PlayDriver& play) {
             EXPECT_EQ(itemRound()->doneCount, 0);
             clickIn(play, messageOnScreen("ROUND_LOSE_HEADER"), "BUTTON_RIGHT");
         }},
        {"the attic, no keepsake earned",
         settled([] { return attic() && attic()->consoleReady() && offered(attic()->playButton()); }),
         [&](PlayDriver&) {
             // A score under 10 leaves a keepsake unearned, so neither the star nor a flight may
             // follow.
             EXPECT_LT(currentPlayer()->roundScores[0][0], 10);
             EXPECT_FALSE(currentPlayer()->starShown[0][0]);
             EXPECT_EQ(flights, 0);
             EXPECT_EQ(selectedLocation, "LEM");
             EXPECT_EQ(selectedRound, 1) << "the lost round stays selected";
         }},
        playFromTheConsole("LEM", 1),
    };
    for (WalkStep& step : rounds)
        steps.push_back(std::move(step));
    for (WalkStep& step : behindTheCard("LEM"))
        steps.push_back(std::move(step));
    // The second round of LEM is won with fifteen served, which gives the score of 15 checked
    // below. The attic step waits until the flying keepsake is hidden again, so the flight is over
    // when it is counted.
    std::vector<WalkStep> won{
        {"the hints' tutorial at the start", settled([] { return dialogOnScreen("DIALOG_MEDIUM_HINTS") != nullptr; }),
         [](PlayDriver& play) { clickIn(play, dialogOnScreen("DIALOG_MEDIUM_HINTS"), "BUTTON_CENTER"); }},
        {"fifteen served", serveCustomers(lem, 15), [](PlayDriver&) {}},
        {"gold", trophiesUntil("ROUND_WIN_GOLD_HEADER", trophies),
         [](PlayDriver& play) { clickIn(play, messageOnScreen("ROUND_WIN_GOLD_HEADER"), "BUTTON_CENTER"); }},
        {"the keepsake flown; the scrapbook's tutorial",
         settled([] { return attic() && tutorialOnScreen() && !attic()->flyingKeepsake()->isVisible(); }),
         [&](PlayDriver& play) {
             EXPECT_EQ(currentPlayer()->roundScores[0][0], 15);
             EXPECT_TRUE(currentPlayer()->starShown[0][0]);
             EXPECT_EQ(flights, 1);
             EXPECT_EQ(attic()->slotStar(0)->currentFrame(), 2) << "a perfect round's star";
             EXPECT_TRUE(offered(attic()->scrapbookButton()));
             EXPECT_EQ(selectedLocation, "BIK") << "the next keepsake of the container";
             clickIn(play, tutorialOnScreen(), "BUTTON_CENTER");
         }},
        {"the main menu", settled([] { return attic() && !tutorialOnScreen(); }),
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_MM")); }},
        {"the attic again", [](PlayDriver& play) { return sceneReady(play, "SCENE_SELECTION"); },
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_ATTIC")); }},
        {"no second flight", settled([] { return attic() && offered(attic()->playButton()); }, 60),
         [&](PlayDriver& play) {
             // The count runs over the whole walk, so 1 here means that this visit added none.
             EXPECT_EQ(flights, 1);
             EXPECT_FALSE(keyShown());
             EXPECT_EQ(attic()->containerState(0), SceneAttic::kOpen);
             play.closeWindow();
         }},
    };
    for (WalkStep& step : won)
        steps.push_back(std::move(step));

    Walk walk(std::move(steps), 4000);
    driver.setFrameLimit(20000);
    driver.onFrame([&](PlayDriver& play, int frame) {
        // Outside the attic there is no keepsake to ask, and the flag is false. Visible for three
        // frames running, the keepsake adds 1 on the first and 0 on the other two.
        const bool now = attic() && attic()->flyingKeepsake() && attic()->flyingKeepsake()->isVisible();
        flights += now && !flying;
        flying = now;
        // Runs after the count, so a step that checks the flights sees this frame included.
        walk.onFrame(play, frame);
    });
    driver.run<Nookery5Main>();
    // Compared before done(), so that a walk that stops early reports what stuck holds as well as
    // the bare failure.
    EXPECT_EQ(walk.stuck, "");
    EXPECT_TRUE(walk.done());
}
