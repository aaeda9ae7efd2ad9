// The story played on the demo data as a player plays it, in parts: a new
// player through trip 1's rounds from the map and its story screen to the
// bonus round; the bonus rounds of trips 1-6, one of each family, each won
// after one mistake, from profiles that have just finished the trip's
// rounds; trip 16 from a profile with trips 1-15 done, and its last round
// to the final screen, the credits and the main menu. The whole story in
// one walk is the long case at the end.
#include "engine/scenes/SceneManager.h"
#include "games/nookery6/app/Nookery6App.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/screens/SceneSelection.h"
#include "games/nookery6/tests/BonusWalkSupport.h"
#include "games/nookery6/tests/GameWalkSupport.h"
#include "games/nookery6/tests/RoundWalkSupport.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>

using namespace nookery6;
using namespace nookery6_test;
using testing_support::PlayDriver;
using namespace testing_support::play_walk;

namespace {

// A step may span a trip's rounds or a whole bonus round; those steps
// tell themselves when nothing is left to click.
constexpr int kGamePatienceFrames = 30000;

class GameWalkDisplayTest : public ::testing::Test {
protected:
    void walkThrough(std::vector<WalkStep> steps, int frameLimit)
    {
        Walk walk(std::move(steps), kGamePatienceFrames);
        driver.setFrameLimit(frameLimit);
        driver.onFrame([&](PlayDriver& play, int frame) { walk.onFrame(play, frame); });
        driver.run<Nookery6App>();
        EXPECT_TRUE(walk.done()) << "stuck at: " << walk.waitingFor();
    }

    // The current player as a restart finds it.
    std::shared_ptr<Nookery6Player> afterARestart()
    {
        std::shared_ptr<Nookery6Player> player;
        driver.onFrame([&](PlayDriver& play, int frame) {
            if (frame != 30)
                return;
            player = currentNookery6Player();
            play.closeWindow();
        });
        driver.run<Nookery6App>();
        return player;
    }

    testing_support::TempHome home;
    PlayDriver driver{NOOKERY6_RUN_DIR};
};

// The main menu of a known player, settled; its play button.
WalkStep playFromTheMainMenu()
{
    return {"the main menu's play button", settled([] {
                auto* menu = dynamic_cast<SceneSelection*>(Vantor::gApplication->sceneManager()->currentScene());
                return menu && !Vantor::gApplication->sceneManager()->transition() && !menu->planeFlyingIn()
                    && currentNookery6Player();
            }),
            [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_PLAY")); }};
}

WalkStep quit()
{
    return {"done", after(1), [](PlayDriver&) { Vantor::gApplication->setRunning(false); }};
}

TEST_F(GameWalkDisplayTest, ANewPlayerPlaysTrip1sRoundsFromTheMapAndSkipsItsStoryToTheBonusRound)
{
    auto run = std::make_shared<TripRun>();
    run->trip = 1;
    std::vector<WalkStep> steps = newPlayerToTheMapSteps();
    for (WalkStep& step : tripRoundsAndVignetteSteps(run))
        steps.push_back(std::move(step));
    steps.push_back({"the bonus round's introduction", settled([] {
                         return bonusRoundOnScreen() && dialogOnScreen(Vantor::gameText("BONUSMODE_HEADER"));
                     }),
                     [](PlayDriver&) {
                         EXPECT_EQ(bonusRoundOnScreen()->round, 1);
                         Vantor::gApplication->setRunning(false);
                     }});
    walkThrough(std::move(steps), 30000);

    std::shared_ptr<Nookery6Player> player = afterARestart();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->currentTrip, 1);
    EXPECT_EQ(player->highestTrip, 1);
    EXPECT_EQ(player->countDoneRounds(), 3) << "trip 1 has three rounds";
    EXPECT_FALSE(player->isBonusRoundCompleted(1));
}

// Trip 16 has five rounds: the first four from the map after trips 1-15,
// then the last one from a profile that has the four.
TEST_F(GameWalkDisplayTest, Trip16sFirstRoundsArePlayedFromTheMapAfterTrips1To15)
{
    saveFixtureProfile(driver, Nookery6Player::kTrips, 0);
    auto run = std::make_shared<TripRun>();
    run->trip = Nookery6Player::kTrips;
    run->stopAfter = 4;
    walkThrough({playFromTheMainMenu(),
                 {"trip 16's first four rounds", tripRoundsPlayed(run),
                  [run](PlayDriver&) {
                      std::shared_ptr<Nookery6Player> player = currentNookery6Player();
                      EXPECT_EQ(run->rounds.size(), 4u);
                      EXPECT_EQ(player->countDoneRounds(), 79);
                      EXPECT_EQ(player->currentTrip, Nookery6Player::kTrips);
                      EXPECT_EQ(player->highestTrip, 15);
                      EXPECT_FALSE(player->completedEntireGame);
                      Vantor::gApplication->setRunning(false);
                  }}},
                20000);
}

TEST_F(GameWalkDisplayTest, Round80EndsOnTheFinalScreenTheCreditsAndTheMainMenu)
{
    saveFixtureProfile(driver, Nookery6Player::kTrips, 4);
    std::vector<WalkStep> steps = {playFromTheMainMenu()};
    for (WalkStep& step : lastTripSteps())
        steps.push_back(std::move(step));
    steps.push_back(quit());
    walkThrough(std::move(steps), 20000);

    std::shared_ptr<Nookery6Player> player = afterARestart();
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->completedEntireGame);
    EXPECT_EQ(player->highestTrip, Nookery6Player::kTrips);
    EXPECT_EQ(player->countDoneRounds(), 80);
    for (int trip = 1; trip <= Nookery6Player::kBonusTrips; ++trip)
        EXPECT_TRUE(player->isBonusRoundCompleted(trip)) << trip;
}

// The first trip of each family, from a profile that has just finished
// the trip's rounds: the round's variant won after one mistake of its
// family; the trip then counted.
class BonusMistakeDisplayTest : public GameWalkDisplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(BonusMistakeDisplayTest, TheTripsBonusRoundIsWonAfterOneMistake)
{
    const int trip = GetParam();
    saveFixtureProfile(driver, trip, kAllRounds);
    auto run = std::make_shared<BonusRun>();
    run->trip = trip;
    run->mistake = true;
    std::vector<WalkStep> steps = {playFromTheMainMenu()};
    for (WalkStep& step : bonusRoundSteps(run))
        steps.push_back(std::move(step));
    steps.push_back({"the map of the next trip", settled(mapReady, 5), [trip](PlayDriver&) {
                         EXPECT_EQ(currentNookery6Player()->currentTrip, trip + 1);
                         EXPECT_EQ(currentNookery6Player()->highestTrip, trip);
                         Vantor::gApplication->setRunning(false);
                     }});
    walkThrough(std::move(steps), 12000);
    static const char* const kMistakes[] = {"", "refused", "refused", "flew back", "flew back", "put back", "refused"};
    EXPECT_EQ(run->mistakeSeen, kMistakes[trip]) << run->variant;
}

// Trips 1-6: "PICKING_1", "SORTING_1", "CALCULATING_1", "MATCHING_1",
// "COMBINING_1", "ELIMINATING_1".
INSTANTIATE_TEST_SUITE_P(FirstOfEachFamily, BonusMistakeDisplayTest, ::testing::Range(1, 7));

// The whole story from a new player: every trip's rounds, story screen and
// bonus round (each family's first after one mistake), trip 16 to the
// final screen, the credits and the main menu.
class LongGameWalkDisplayTest : public GameWalkDisplayTest {};

TEST_F(LongGameWalkDisplayTest, ANewPlayerPlaysEveryTripStoryAndBonusRoundToTheCredits)
{
    std::vector<std::shared_ptr<BonusRun>> bonusRounds;
    std::vector<WalkStep> steps = newPlayerToTheMapSteps();
    for (int trip = 1; trip <= Nookery6Player::kBonusTrips; ++trip) {
        auto bonus = std::make_shared<BonusRun>();
        bonus->trip = trip;
        // Trips 1-6 bring the six families in turn.
        bonus->mistake = trip <= 6;
        bonusRounds.push_back(bonus);
        for (WalkStep& step : tripSteps(bonus))
            steps.push_back(std::move(step));
    }
    for (WalkStep& step : lastTripSteps())
        steps.push_back(std::move(step));
    steps.push_back(quit());
    walkThrough(std::move(steps), 2000000);

    std::set<std::string> variants;
    for (const auto& bonus : bonusRounds)
        variants.insert(bonus->variant);
    EXPECT_EQ(variants.size(), 15u) << "every variant won once";

    std::shared_ptr<Nookery6Player> player = afterARestart();
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->completedEntireGame);
    EXPECT_EQ(player->highestTrip, Nookery6Player::kTrips);
    EXPECT_EQ(player->countDoneRounds(), 80);
    std::array<int, Nookery6Player::kTrips> completed{};
    for (int trip = 1; trip <= Nookery6Player::kBonusTrips; ++trip) {
        EXPECT_TRUE(player->isBonusRoundCompleted(trip)) << trip;
        completed[static_cast<std::size_t>(trip - 1)] = 1;
    }
    EXPECT_EQ(player->blitzLocationCompleted, completed);
}

} // namespace
