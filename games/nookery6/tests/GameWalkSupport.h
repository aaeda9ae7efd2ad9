#pragma once
// Walking the story under the play driver, trip by trip, as a player does:
// the trip's rounds started from the map's play button and served to gold,
// the story screen skipped ahead and closed, the bonus round won, and what
// the profile then holds; a fixture profile made by the game's own save.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/Button.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery6/app/Nookery6App.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/screens/SceneVignette.h"
#include "games/nookery6/tests/BonusWalkSupport.h"
#include "games/nookery6/tests/RoundWalkSupport.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nookery6_test {

using testing_support::play_walk::after;
using testing_support::play_walk::typeName;

// What the walk saw of a trip.
struct TripRun {
    int trip = 0;
    // (location, round) of each round played, in order.
    std::vector<std::pair<int, int>> rounds;
    // "BlitzLocationCompleted" when the trip began.
    std::array<int, nookery6::Nookery6Player::kTrips> completedBefore{};
    // Where the walk stops: on the map once this many of the trip's rounds
    // are done; 0 plays them all, to the story screen.
    std::size_t stopAfter = 0;
};

// A round finds its next customer well within this many frames.
constexpr int kRoundPatienceFrames = 1500;

inline nookery6::SceneVignette* vignetteOnScreen()
{
    return sceneOnScreen("SCENE_VIGNETTE")
        ? dynamic_cast<nookery6::SceneVignette*>(Vantor::gApplication->sceneManager()->currentScene())
        : nullptr;
}

// The first location of the current trip whose round is not done; 0 when
// none is left.
inline int firstUndoneLocation()
{
    std::shared_ptr<nookery6::Nookery6Player> player = currentNookery6Player();
    for (std::size_t i = 0; player && i < player->tripLocations.size(); ++i)
        if (player->getRoundScore(player->tripLocations[i], player->tripRounds[i])
            < nookery6::Nookery6Player::kDoneScore)
            return player->tripLocations[i];
    return 0;
}

inline std::size_t roundsDone()
{
    std::shared_ptr<nookery6::Nookery6Player> player = currentNookery6Player();
    std::size_t done = 0;
    for (std::size_t i = 0; player && i < player->tripLocations.size(); ++i)
        done += player->getRoundScore(player->tripLocations[i], player->tripRounds[i])
            >= nookery6::Nookery6Player::kDoneScore;
    return done;
}

// Plays the trip's rounds one after the other from the map: the brochure
// of each, the tutorials and trophies closed as they come, every customer
// served, the gold dialog's button. Ready once the story screen shows.
inline std::function<bool(PlayDriver&)> tripRoundsPlayed(const std::shared_ptr<TripRun>& run)
{
    struct State {
        int last = -1;
        int mapSince = -1;
        Vantor::Dialog* dialog = nullptr;
        int dialogSince = -1;
    };
    auto state = std::make_shared<State>();
    return [run, state](PlayDriver& play) {
        if (vignetteOnScreen())
            return true;
        if (run->stopAfter > 0 && mapReady() && roundsDone() >= run->stopAfter)
            return true;
        // The step spans many rounds: it is stuck once nothing was left to
        // click for a long while.
        if (state->last < 0)
            state->last = play.frames();
        if (play.frames() - state->last > kRoundPatienceFrames) {
            ADD_FAILURE() << "trip " << run->trip << ": nothing to click for " << kRoundPatienceFrames << " frames on "
                          << play.currentScene();
            Vantor::gApplication->setRunning(false);
            return false;
        }
        if (play.frames() - state->last < 8)
            return false;
        auto press = [&](Vantor::GameNode* node) {
            clickNode(play, node);
            state->last = play.frames();
        };
        state->mapSince = mapReady() ? (state->mapSince < 0 ? play.frames() : state->mapSince) : -1;
        if (state->mapSince >= 0) {
            // The next round is the player's choice: its brochure clicked
            // selects it, clicked again starts it.
            const int location = firstUndoneLocation();
            if (location > 0 && play.frames() - state->mapSince >= 10) {
                press(mapOnScreen()->child("LocationBrochure_" + std::to_string(location), true));
                state->mapSince = -1;
            }
            return false;
        }
        // A dialog takes no input while it fades in.
        Vantor::Dialog* dialog = dialogWith("BUTTON_CENTER");
        if (dialog != state->dialog) {
            state->dialog = dialog;
            state->dialogSince = play.frames();
        }
        if (dialog) {
            if (play.frames() - state->dialogSince < 20)
                return false;
            press(dialog->child("BUTTON_CENTER", true));
            return false;
        }
        nookery6::SceneGame* round = playingRound();
        if (round) {
            std::shared_ptr<nookery6::Nookery6Player> player = currentNookery6Player();
            const std::pair<int, int> playing{player->currentContainer, player->currentRound};
            if (run->rounds.empty() || run->rounds.back() != playing)
                run->rounds.push_back(playing);
        }
        if (!round || round->roundOver || round->inputPaused || !round->dialogs().empty())
            return false;
        if (nookery6::FindableItem* item = wantedItem(*round))
            press(item);
        return false;
    };
}

// The trip's rounds won from the map, each with a score of 15; then its
// story screen, skipped ahead by a click and closed.
inline std::vector<WalkStep> tripRoundsAndVignetteSteps(const std::shared_ptr<TripRun>& run)
{
    const std::string where = "trip " + std::to_string(run->trip) + ": ";
    return {
        {where + "on the map", settled(mapReady, 5),
         [run, where](PlayDriver&) {
             std::shared_ptr<nookery6::Nookery6Player> player = currentNookery6Player();
             EXPECT_EQ(player->currentTrip, run->trip) << where;
             run->completedBefore = player->blitzLocationCompleted;
         }},
        {where + "its rounds won", tripRoundsPlayed(run),
         [run, where](PlayDriver&) {
             std::shared_ptr<nookery6::Nookery6Player> player = currentNookery6Player();
             std::vector<std::pair<int, int>> trip;
             for (std::size_t i = 0; i < player->tripLocations.size(); ++i)
                 trip.emplace_back(player->tripLocations[i], player->tripRounds[i]);
             std::sort(trip.begin(), trip.end());
             std::vector<std::pair<int, int>> played = run->rounds;
             std::sort(played.begin(), played.end());
             EXPECT_EQ(played, trip) << where << "every round once";
             for (const auto& [location, round] : trip)
                 EXPECT_EQ(player->getRoundScore(location, round), 15) << where << location << ", " << round;
         }},
        {where + "the story screen, a click skips ahead",
         settled([] { return vignetteOnScreen() && vignetteOnScreen()->vignetteSequencing(); }, 10),
         [run, where](PlayDriver& play) {
             EXPECT_EQ(vignetteOnScreen()->story(), run->trip + 1) << where;
             play.clickAt(400, 300);
         }},
        {where + "the story closed", settled([] {
             nookery6::SceneVignette* vignette = vignetteOnScreen();
             auto* close =
                 vignette ? dynamic_cast<Vantor::Button*>(vignette->child("BUTTON_CLOSE_VIGNETTE", true)) : nullptr;
             return close && close->isVisible() && close->isEnabled() && !vignette->vignetteSequencing();
         }),
         [where](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_CLOSE_VIGNETTE")) << where; }},
    };
}

// A trip of the story up to its round and bonus round won, and the map
// then: the trip counted in "BonusRoundCompleted", its entry of
// "BlitzLocationCompleted" one up, "HighestTrip" the trip.
inline std::vector<WalkStep> tripSteps(const std::shared_ptr<BonusRun>& bonus)
{
    const int trip = bonus->trip;
    auto run = std::make_shared<TripRun>();
    run->trip = trip;
    std::vector<WalkStep> steps = tripRoundsAndVignetteSteps(run);
    for (WalkStep& step : bonusRoundSteps(bonus))
        steps.push_back(std::move(step));
    const std::string where = "after trip " + std::to_string(trip) + ": ";
    steps.push_back({where + "the map", settled(mapReady, 5), [run, where](PlayDriver&) {
                         std::shared_ptr<nookery6::Nookery6Player> player = currentNookery6Player();
                         EXPECT_EQ(player->highestTrip, run->trip) << where;
                         EXPECT_EQ(player->currentTrip, run->trip + 1) << where;
                         for (int t = 1; t <= nookery6::Nookery6Player::kBonusTrips; ++t)
                             EXPECT_EQ(player->isBonusRoundCompleted(t), t <= run->trip) << where << t;
                         std::array<int, nookery6::Nookery6Player::kTrips> completed = run->completedBefore;
                         ++completed[static_cast<std::size_t>(run->trip - 1)];
                         EXPECT_EQ(player->blitzLocationCompleted, completed) << where;
                     }});
    return steps;
}

// The last trip: its rounds still to do, the trophy for the whole game,
// the final screen, the credits from it, and the main menu.
inline std::vector<WalkStep> lastTripSteps()
{
    auto run = std::make_shared<TripRun>();
    run->trip = nookery6::Nookery6Player::kTrips;
    std::vector<WalkStep> steps = {
        {"trip 16: on the map", settled(mapReady, 5),
         [run](PlayDriver&) {
             EXPECT_EQ(currentNookery6Player()->currentTrip, run->trip);
             run->completedBefore = currentNookery6Player()->blitzLocationCompleted;
         }},
        {"trip 16: its rounds won, the trophy for the whole game", tripRoundsPlayed(run),
         [run](PlayDriver&) {
             std::shared_ptr<nookery6::Nookery6Player> player = currentNookery6Player();
             EXPECT_FALSE(run->rounds.empty());
             EXPECT_EQ(roundsDone(), player->tripLocations.size());
             EXPECT_EQ(player->countDoneRounds(), 80);
             EXPECT_TRUE(player->completedEntireGame);
             EXPECT_TRUE(player->seenEndgameVignette);
             EXPECT_TRUE(player->gotTrophy[8]);
             EXPECT_EQ(player->highestTrip, run->trip);
             EXPECT_EQ(player->blitzLocationCompleted, run->completedBefore) << "no bonus round after trip 16";
         }},
        {"the final screen's way on to the credits", settled([] {
             nookery6::SceneVignette* vignette = vignetteOnScreen();
             auto* close =
                 vignette ? dynamic_cast<Vantor::Button*>(vignette->child("BUTTON_CLOSE_VIGNETTE", true)) : nullptr;
             return close && close->isVisible() && close->isEnabled() && close->command() == "Start credits";
         }),
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_CLOSE_VIGNETTE")); }},
        {"the credits, then the main menu", settled([] { return dialogOnScreen("DIALOG_CREDITS") != nullptr; }, 60),
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_MAINMENU")); }},
        {"the main menu", settled([] { return sceneOnScreen("SCENE_SELECTION"); }, 10),
         [](PlayDriver&) { EXPECT_TRUE(currentNookery6Player()->completedEntireGame); }},
    };
    return steps;
}

// A new player from the name dialog to the map: "Ann" typed, the play
// button, the opening story skipped ahead and closed.
inline std::vector<WalkStep> newPlayerToTheMapSteps()
{
    return {
        {"the name dialog", settled([] {
             return dialogOnScreen("DIALOG_NEWPLAYER") != nullptr
                 && !Vantor::gApplication->sceneManager()->transition();
         }),
         [](PlayDriver&) {}},
        {"Ann typed", after(30), [](PlayDriver& play) { typeName(play, "Ann"); }},
        {"Play", settled([] { return currentNookery6Player() && !dialogOnScreen("DIALOG_NEWPLAYER"); }, 60),
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_PLAY")); }},
        {"the opening story, a click skips",
         [](PlayDriver& play) {
             Vantor::GameNode* line = play.findNode("VIGNETTE_TEXT_FONT_1");
             return play.currentScene() == "SCENE_SELECTION" && line && line->isVisible();
         },
         [](PlayDriver& play) { play.clickAt(400, 300); }},
        {"the opening story closed",
         [](PlayDriver& play) { return play.findNode("VIGNETTE_TEXT_FONT_5")->isVisible(); },
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_CLOSE_VIG_STARTGAME")); }},
    };
}

// Every round of a trip, its first `rounds` rounds, or none.
constexpr std::size_t kAllRounds = 7;

// Saves, through the game's own player list, a player "Ann" who has
// finished trips 1 to trip - 1 (every round at 15, every bonus round) and
// the first `roundsDone` rounds of `trip`; the tutorials seen.
inline void saveFixtureProfile(PlayDriver& driver, int trip, std::size_t roundsDone)
{
    bool saved = false;
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame != 30)
            return;
        auto player = std::make_shared<nookery6::Nookery6Player>(Vantor::UTF8String("Ann"));
        for (int t = 1; t <= trip; ++t) {
            player->currentTrip = t;
            player->loadTripRounds();
            ASSERT_FALSE(player->tripLocations.empty()) << t;
            const std::size_t done = t < trip ? kAllRounds : roundsDone;
            for (std::size_t i = 0; i < player->tripLocations.size() && i < done; ++i)
                player->setRoundScore(player->tripLocations[i], player->tripRounds[i], 15);
            if (t < trip) {
                player->setBonusRoundCompleted(t, true);
                ++player->blitzLocationCompleted[static_cast<std::size_t>(t - 1)];
            }
        }
        player->currentTrip = trip;
        player->highestTrip = std::max(1, trip - 1);
        player->seenOpeningVignette = true;
        player->seenTutorial.fill(true);
        saved = Vantor::gApplication->playerManager()->addPlayer(player);
        play.closeWindow();
    });
    driver.run<nookery6::Nookery6App>();
    ASSERT_TRUE(saved);
}

} // namespace nookery6_test
