// Nookery6's map walked under the play driver: rounds started from it, the
// stars they bring, the bonus round and the next trip.
#include "engine/frame/lua/LuaState.h"
#include "engine/gui/Switch.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery6/app/Nookery6App.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/bonus/BonusTripData.h"
#include "games/nookery6/rounds/SceneGameBase.h"
#include "games/nookery6/screens/SceneBlitzMenu.h"
#include "games/nookery6/screens/SceneChanges.h"
#include "games/nookery6/screens/SceneMap.h"
#include "games/nookery6/screens/SceneSelection.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery6/tests/GameWalkSupport.h"
#include "games/nookery6/tests/Nookery6PlayFixture.h"
#include "games/nookery6/tests/RoundWalkSupport.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace nookery6;
using namespace nookery6_test;
using testing_support::PlayDriver;
using namespace testing_support::play_walk;

namespace {

// Takes a new player through all of trip 1 on the map, its bonus round and into trip 2, then to a
// blitz round and a second bonus round, and restarts the app to read the saved progress. The
// helpers look scenes up by name and build steps, and the test joins these into one list: new
// player, trip 1, bonus round, trip 2 and blitz. That order matters, because each part starts from
// the scene and the scores the one before it left. Location rounds are not played out here: their
// score is set and their exit message sent, while the first bonus round is played by clicks.
SceneGameBase* roundOnScreen(const std::string& name)
{
    Vantor::SceneManager& scenes = *Vantor::gApplication->sceneManager();
    auto* round = dynamic_cast<SceneGameBase*>(scenes.currentScene());
    // Null for a scene that is not a round, for a round of another name and while a transition
    // runs, so a step waiting on it acts only when the wanted round has fully arrived.
    return round && round->name() == name && !scenes.transition() ? round : nullptr;
}

// Builds the child's name from the location's number, so 3 gives "LocationBrochure_3". The map
// must be on screen, since it is used without a test; a child that is missing or no Switch gives
// null.
Vantor::Switch* brochure(int n)
{
    return dynamic_cast<Vantor::Switch*>(mapOnScreen()->child("LocationBrochure_" + std::to_string(n), true));
}

// Goes through every scene the manager holds, not just the current one, so a scene that is
// prepared but not shown counts too.
int countScenes(const std::string& name)
{
    int count = 0;
    for (const auto& scene : Vantor::gApplication->sceneManager()->scenes())
        count += scene->name() == name;
    return count;
}

// A round on screen, checked, then left by one of its buttons.
WalkStep leaveRound(const std::string& what, const std::string& round, int mode, int roundOrTrip,
                    std::function<void(PlayDriver&)> leave)
{
    // Both lambdas copy the strings and the leave function, because the step runs long after this
    // call has returned.
    return {what, settled([=] { return roundOnScreen(round) != nullptr; }, 5), [=](PlayDriver& play) {
                // In this walk the mode is 1 for a location's round, 2 for a bonus round and 0 for
                // a blitz round. The second number is the round, or the trip where the round is a
                // bonus round.
                EXPECT_EQ(roundOnScreen(round)->mode, mode) << what;
                EXPECT_EQ(roundOnScreen(round)->round, roundOrTrip) << what;
                // Must be checked before leave runs, since leaving can bring a new map.
                EXPECT_EQ(scene("SCENE_MAP"), nullptr) << what << ": the map left";
                leave(play);
            }};
}

// A location round won in short: its score of 15 kept and the map's way out
// taken, as the gold dialog's button does.
void winRound(PlayDriver&)
{
    auto* round = dynamic_cast<SceneGameBase*>(Vantor::gApplication->sceneManager()->currentScene());
    ASSERT_NE(round, nullptr);
    // Set before the message is sent, so that the score is there when the next map picks its
    // location and shows its stars. It is filed under the round now being played: for location 3,
    // round 1, it is read back at the end as getRoundScore(3, 1).
    currentNookery6Player()->setRoundScore(currentNookery6Player()->currentContainer,
                                           currentNookery6Player()->currentRound, 15);
    round->handleMessage("END_ROUND_GOTOMAP", nullptr);
}

// Leaves a round the way its menu does.
std::function<void(PlayDriver&)> exitRound(const char* command)
{
    // Only the pointer to the command is copied, so the text must live until the step runs, as a
    // string literal does.
    return [=](PlayDriver&) { Vantor::gApplication->sceneManager()->currentScene()->handleMessage(command, nullptr); };
}

// The bonus round of trip 1 ("PICKING_1": 6, 7 and 8 items), played by
// clicks: its introduction, every pick, then the win dialog's way out.
std::vector<WalkStep> playFirstBonusRound()
{
    std::vector<WalkStep> steps;
    // The function handed over here only checks and does not leave: the round has to stay on
    // screen for the steps that pick its items.
    steps.push_back(leaveRound("the bonus round of trip 1", "SCENE_BONUS_2", 2, 1, [](PlayDriver&) {
        EXPECT_EQ(bonusRoundOnScreen()->m_ContainerFloor, 570.0f) << "container 2";
        const BonusTripData data(1);
        EXPECT_EQ(data.variant(), "PICKING_1");
        for (int set = 1; set <= 3; ++set)
            EXPECT_EQ(data.numToFindPerSubset(set), set + 5) << "set " << set;
    }));
    // Shared with the steps, which still need it after this function has returned.
    auto run = std::make_shared<BonusRun>();
    run->trip = 1;
    // The temporary list lives until the loop ends, so its steps can be moved out one by one.
    for (WalkStep& step : bonusRoundSteps(run))
        steps.push_back(std::move(step));
    return steps;
}

TEST_F(Nookery6PlayDisplayTest, TheMapStartsRoundsBringsStarsTheBonusRoundAndTheNextTrip)
{
    // Kept only to be compared with later maps; it is not dereferenced after the first map may
    // have gone.
    SceneMap* firstMap = nullptr;
    float brochureHome = 0.0f;
    std::vector<WalkStep> steps = {
        {"the map of trip 1, a brochure hovered", settled(mapReady, 30),
         [&](PlayDriver& play) {
             EXPECT_EQ(currentName(), "Ann");
             // The rounds' tutorials seen: the walk is about the map.
             currentNookery6Player()->seenTutorial.fill(true);
             SceneMap* map = mapOnScreen();
             firstMap = map;
             // The list counts from 0 and trips from 1, so entry 0 is trip 1. The walk meets 1 for
             // the trip being played, 2 for one still disabled and, after trip 1 is done, 0 for a
             // finished one.
             EXPECT_EQ(map->tripKinds()[0], 1);
             for (std::size_t i = 1; i < 16; ++i)
                 EXPECT_EQ(map->tripKinds()[i], 2) << "trip " << i + 1;
             EXPECT_TRUE(play.findNode("Trip_2_Name_Disabled")->isVisible());
             EXPECT_TRUE(brochure(1)->isChecked()) << "the first F location";
             EXPECT_EQ(map->selectedCommand(), "GoLevel_1");
             // Read before the mouse moves, since hovering shifts the brochure up by 15.
             brochureHome = brochure(3)->y();
             Vantor::BoundsRect bounds = brochure(3)->worldBounds(false);
             // The pointer rests 30 below the top edge. After the brochure has risen by 15 that is
             // 45 below its new top, so the rise does not pull the edge away from the pointer.
             play.moveMouse((bounds.left + bounds.right) / 2, bounds.top + 30);
         }},
        {"raised; another brochure clicked", after(40),
         [&](PlayDriver&) {
             // Counts from 0, so brochure 3 is number 2 here.
             EXPECT_EQ(mapOnScreen()->raisedBrochure(), 2);
             EXPECT_FLOAT_EQ(brochure(3)->y(), brochureHome - 15.0f);
         }},
        {"the click", after(1), [](PlayDriver& play) { clickNode(play, brochure(3)); }},
        {"selected, nothing started", settled([] { return sectionLoaded("scenegame_3_Bakery"); }, 10),
         [&](PlayDriver& play) {
             // The first click on a brochure only selects it: the map is still the same one and no
             // round is starting.
             EXPECT_EQ(mapOnScreen(), firstMap);
             EXPECT_EQ(mapOnScreen()->selectedCommand(), "GoLevel_3");
             EXPECT_TRUE(brochure(3)->isChecked());
             EXPECT_FALSE(brochure(1)->isChecked());
             EXPECT_EQ(currentNookery6Player()->currentContainer, 3);
             // Only the chosen location's section should be loaded. Location 3's was waited for
             // above, so location 1's must not be there.
             EXPECT_FALSE(sectionLoaded("scenegame_1_Harbour"));
             EXPECT_FALSE(mapOnScreen()->startingRound());
             // The brochure is already selected by now, and a click on a selected one starts its
             // round.
             clickNode(play, brochure(3));
         }},
        leaveRound("the second click started the round", "3_Bakery", 1, 1, winRound),
        {"a new map; its location played", settled(mapReady, 5),
         [&](PlayDriver& play) {
             EXPECT_NE(mapOnScreen(), firstMap);
             // With location 3 played the choice goes back to 1; once 1 is played as well it falls
             // on 7, the last of this trip's three.
             EXPECT_EQ(mapOnScreen()->selectedCommand(), "GoLevel_1");
             EXPECT_TRUE(play.click("Button_PlayGame"));
         }},
        leaveRound("location 1", "1_Harbour", 1, 1, winRound),
        {"two stars; the last one", settled([] { return mapReady() && mapOnScreen()->brochureStarsShown() == 2; }, 5),
         [](PlayDriver& play) {
             // Two maps have been left by now, so one scene left over from each would already make
             // 2.
             EXPECT_LE(countScenes("SCENE_GAME"), 1) << "the menu's prepared round leaves with each map";
             EXPECT_EQ(mapOnScreen()->selectedCommand(), "GoLevel_7");
             EXPECT_TRUE(play.click("Button_PlayGame"));
         }},
        {"the last round of the trip", settled([] { return roundOnScreen("7_Station") != nullptr; }, 20),
         [](PlayDriver& play) {
             // Locations 1 and 3 have their scores, so 7 is the only one left.
             EXPECT_TRUE(currentNookery6Player()->lastRoundOfTrip);
             EXPECT_TRUE(sectionLoaded("scenegame_7_Station_ani")) << "its extra section queued";
             // The same way out as before, but from the trip's last round it leads to the bonus
             // round, which the next steps in the list wait for.
             winRound(play);
         }},
    };
    // First a new player, from the name dialog to the map.
    const std::vector<WalkStep> newPlayer = newPlayerToTheMapSteps();
    // Put in front, because the first map step already expects Ann to be the current player.
    steps.insert(steps.begin(), newPlayer.begin(), newPlayer.end());
    for (WalkStep& step : playFirstBonusRound())
        steps.push_back(std::move(step));
    for (WalkStep& step : std::vector<WalkStep>{
             {"trip 2 on the map", settled(mapReady, 5),
              [](PlayDriver& play) {
                  SceneMap* map = mapOnScreen();
                  EXPECT_EQ(currentNookery6Player()->currentTrip, 2);
                  EXPECT_EQ(currentNookery6Player()->highestTrip, 1);
                  EXPECT_EQ(map->tripKinds()[0], 0);
                  EXPECT_EQ(map->tripKinds()[1], 1);
                  EXPECT_TRUE(play.findNode("Trip_1_Star")->isVisible());
                  EXPECT_EQ(currentNookery6Player()->currentContainer, 2) << "the trip's A location";
                  // Numbers out of range change nothing.
                  const std::string selected = map->selectedCommand();
                  // Tries zero, no number at all and 17, one more than the sixteen trips. The
                  // trip, the selected command and the starting flag are then compared with what
                  // they were.
                  for (const char* message :
                       {"GoLevel_0", "GoLevel_", "GoLevel_17", "TopTrip_17_Button", "TopTrip_0_Button"})
                      map->handleMessage(message, nullptr);
                  EXPECT_EQ(currentNookery6Player()->currentTrip, 2);
                  EXPECT_EQ(map->selectedCommand(), selected);
                  EXPECT_FALSE(map->startingRound());
                  EXPECT_TRUE(play.click("BUTTON_BACK"));
              }},
             {"the blitz menu",
              settled(
                  [] {
                      auto* menu = dynamic_cast<SceneSelection*>(Vantor::gApplication->sceneManager()->currentScene());
                      // Besides the transition, the plane must have finished flying in before the
                      // button is clicked.
                      return menu && !Vantor::gApplication->sceneManager()->transition() && !menu->planeFlyingIn();
                  },
                  60),
              [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_BLITZ")); }},
             {"a blitz round", settled([] { return sceneOnScreen("SCENE_BLITZ"); }, 30),
              [](PlayDriver& play) {
                  // Location 6's window (grid position 6), open from the start.
                  auto* menu = dynamic_cast<SceneBlitzMenu*>(Vantor::gApplication->sceneManager()->currentScene());
                  ASSERT_NE(menu, nullptr);
                  // Asserted before the click, so that a closed window is told here and not as a
                  // blitz round that never comes.
                  ASSERT_TRUE(menu->buttons()[6]->isEnabled());
                  clickNode(play, menu->buttons()[6].get());
              }},
             leaveRound("the blitz round", "6_Library", 0, 1, exitRound("MENU_EXIT_TO_BLITZMENU")),
             {"back on the blitz menu; a bonus round without its container",
              settled([] { return sceneOnScreen("SCENE_BLITZ"); }, 30),
              [](PlayDriver&) {
                  // Setting a Lua table entry to nil removes it, so trip 2 has no container of its
                  // own. The bonus round must start all the same, and the next step expects it in
                  // container 1.
                  Vantor::gApplication->luaState()->runString("containerToUse[2] = nil");
                  EXPECT_TRUE(startBonusRound());
              }},
             {"the bonus round of container 1", settled([] { return roundOnScreen("SCENE_BONUS_1") != nullptr; }, 5),
              [](PlayDriver&) {
                  EXPECT_EQ(roundOnScreen("SCENE_BONUS_1")->mode, 2);
                  // The current trip is 2, and a bonus round carries its trip in this field.
                  EXPECT_EQ(roundOnScreen("SCENE_BONUS_1")->round, 2);
                  // Stops before any pick is made, so trip 2 is still the current trip when the
                  // app starts again.
                  Vantor::gApplication->setRunning(false);
              }},
         })
        steps.push_back(std::move(step));
    // The bonus round's picks are one step, which tells itself when no pick
    // comes for a while.
    Walk walk(std::move(steps), 10000);
    driver.setFrameLimit(20000);
    driver.onFrame([&](PlayDriver& play, int frame) { walk.onFrame(play, frame); });
    driver.run<Nookery6App>();
    EXPECT_EQ(walk.stuck, "");
    EXPECT_TRUE(walk.done());

    // A restart finds the trip, the highest trip and the scores.
    std::shared_ptr<Nookery6Player> player;
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame != kSettleFrames)
            return;
        // The shared pointer keeps the player alive after the app has closed, which is when the
        // checks read it.
        player = currentNookery6Player();
        play.closeWindow();
    });
    driver.run<Nookery6App>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->currentTrip, 2);
    EXPECT_EQ(player->highestTrip, 1);
    EXPECT_TRUE(player->isBonusRoundCompleted(1));
    // The three locations of trip 1, each given 15 by winRound, though played in the order 3, 1,
    // 7.
    for (int location : {1, 3, 7})
        EXPECT_EQ(player->getRoundScore(location, 1), 15) << location;
}

} // namespace
