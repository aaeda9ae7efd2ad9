#include "engine/media/Image.h"
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/rounds/LocationCodes.h"
#include "games/nookery5/tests/PlayWalkSupport.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <deque>
#include <ostream>

using namespace nookery5;
using namespace nookery5_walk;

namespace {

// The first round of a location started from the attic: its scene, its
// backdrop and its fifteen customers' groups from the location's data; two
// customers served by reading their bubbles; back to the attic through the
// round's menu.
std::vector<WalkStep> servedAndLeft(const RoundCrib& crib, const std::string& code)
{
    // A new player's console holds only the first container's rounds, so
    // the attic's own round start stands in for the later containers'
    // consoles (the walks of the first containers press the console).
    std::vector<WalkStep> steps{
        {code + ": the attic", [](PlayDriver& play) { return sceneReady(play, "SCENE_ATTIC"); },
         [code](PlayDriver&) { EXPECT_TRUE(SceneAttic::startRound(code, 1, SceneAttic::kStoryMode)); }}};
    for (WalkStep& step : behindTheCard(code))
        steps.push_back(std::move(step));
    const std::vector<WalkStep> rest = {
        {code + ": the round set up", settled([] { return itemRound() && !itemRound()->roundPaused; }, 10),
         [code, &crib](PlayDriver& play) {
             SceneGame* game = itemRound();
             EXPECT_EQ(game->location, locationIndex(code) + 1);
             EXPECT_EQ(game->goalCount, 15);
             EXPECT_EQ(static_cast<int>(game->groups.size()), crib.groupCount());
             auto* back = dynamic_cast<Vantor::Sprite*>(play.findNode("ROUND_BACK"));
             ASSERT_NE(back, nullptr);
             EXPECT_TRUE(back->image()) << "the backdrop of " << roundSectionName(locationIndex(code));
         }},
        {code + ": two served", serveCustomers(crib, 2),
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_MENU")); }},
        {code + ": to the attic", settled([] { return dialogOnScreen("DIALOG_MENU") != nullptr; }),
         [](PlayDriver& play) { clickIn(play, dialogOnScreen("DIALOG_MENU"), "BUTTON_ATTIC"); }},
        {code + ": yes", settled([] { return dialogWith("BUTTON_RIGHT") != nullptr; }),
         [](PlayDriver& play) { clickIn(play, dialogWith("BUTTON_RIGHT"), "BUTTON_RIGHT"); }},
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}

// The story locations a walk plays, from `first` to `last` (1-12); two
// halves, each its own test entry, so that neither runs long.
struct Locations {
    int first;
    int last;
};

void PrintTo(const Locations& locations, std::ostream* out) { *out << locations.first << "-" << locations.last; }

class LocationRoundsDisplayTest : public ::testing::TestWithParam<Locations> {};

// Each story location beyond the two the round walks play starts from the
// attic and serves its customers from its own table: its template, section,
// texts and pictures agree with what the attic and the round read.
TEST_P(LocationRoundsDisplayTest, EachStoryLocationStartsFromTheAtticAndServesItsCustomers)
{
    testing_support::TempHome home;
    PlayDriver driver{NOOKERY5_RUN_DIR};
    std::deque<RoundCrib> cribs;
    std::vector<WalkStep> steps = newPlayer("Ann");
    for (const WalkStep& step : toTheAttic())
        steps.push_back(step);
    steps.push_back({"no tutorials in the rounds", [](PlayDriver&) { return currentPlayer() != nullptr; },
                     [](PlayDriver&) { currentPlayer()->seenTutorial.fill(true); }});
    for (int location = GetParam().first; location <= GetParam().last; ++location) {
        const std::string code = LOCATION_CODES[static_cast<std::size_t>(location - 1)];
        cribs.emplace_back(location, code);
        for (const WalkStep& step : servedAndLeft(cribs.back(), code))
            steps.push_back(step);
    }
    steps.push_back(
        {"the attic at the end", [](PlayDriver& play) { return sceneReady(play, "SCENE_ATTIC"); }, [](PlayDriver&) {}});

    Walk walk(steps, 1500);
    driver.setFrameLimit(20000);
    driver.onFrame([&](PlayDriver& play, int frame) {
        walk.onFrame(play, frame);
        if (walk.done())
            play.closeWindow();
    });
    driver.run<Nookery5Main>();
    EXPECT_EQ(walk.stuck, "");
    EXPECT_TRUE(walk.done());
}

INSTANTIATE_TEST_SUITE_P(LaterLocations, LocationRoundsDisplayTest,
                         ::testing::Values(Locations{3, 7}, Locations{8, kStoryLocations}),
                         [](const ::testing::TestParamInfo<Locations>& info) {
                             return std::string(LOCATION_CODES[static_cast<std::size_t>(info.param.first - 1)]) + "to"
                                 + LOCATION_CODES[static_cast<std::size_t>(info.param.last - 1)];
                         });

} // namespace
