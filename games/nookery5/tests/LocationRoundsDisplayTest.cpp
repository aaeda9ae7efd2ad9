#include "engine/media/Image.h"
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/rounds/LocationCodes.h"
#include "games/nookery5/tests/PlayWalkSupport.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <deque>

using namespace nookery5;
using namespace nookery5_walk;

namespace {

// The locations whose rounds the first walks do not play.
constexpr int kFirstUnwalked = 3;

// The first round of a location started from the attic: its scene, its
// backdrop and its fifteen customers' groups from the location's data; five
// customers served by reading their bubbles; back to the attic through the
// round's menu.
std::vector<WalkStep> servedAndLeft(const RoundCrib& crib, const std::string& code)
{
    std::vector<WalkStep> steps = startRoundBy(code, 1);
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
        {code + ": five served", serveCustomers(crib, 5),
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_MENU")); }},
        {code + ": to the attic", settled([] { return dialogOnScreen("DIALOG_MENU") != nullptr; }),
         [](PlayDriver& play) { clickIn(play, dialogOnScreen("DIALOG_MENU"), "BUTTON_ATTIC"); }},
        {code + ": yes", settled([] { return dialogWith("BUTTON_RIGHT") != nullptr; }),
         [](PlayDriver& play) { clickIn(play, dialogWith("BUTTON_RIGHT"), "BUTTON_RIGHT"); }},
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}

} // namespace

// Each story location beyond the two the round walks play starts from the
// attic and serves its customers from its own table: its template, section,
// texts and pictures agree with what the attic and the round read.
TEST(LocationRoundsDisplayTest, EveryLaterStoryLocationStartsFromTheAtticAndServesItsCustomers)
{
    testing_support::TempHome home;
    PlayDriver driver{NOOKERY5_RUN_DIR};
    std::deque<RoundCrib> cribs;
    std::vector<WalkStep> steps = newPlayer("Ann");
    for (const WalkStep& step : toTheAttic())
        steps.push_back(step);
    steps.push_back({"no tutorials in the rounds", [](PlayDriver&) { return currentPlayer() != nullptr; },
                     [](PlayDriver&) { currentPlayer()->seenTutorial.fill(true); }});
    for (int location = kFirstUnwalked; location <= kStoryLocations; ++location) {
        const std::string code = LOCATION_CODES[static_cast<std::size_t>(location - 1)];
        cribs.emplace_back(location, code);
        for (const WalkStep& step : servedAndLeft(cribs.back(), code))
            steps.push_back(step);
    }
    steps.push_back(
        {"the attic at the end", [](PlayDriver& play) { return sceneReady(play, "SCENE_ATTIC"); }, [](PlayDriver&) {}});

    Walk walk(steps, 3000);
    driver.setFrameLimit(40000);
    driver.onFrame([&](PlayDriver& play, int frame) {
        walk.onFrame(play, frame);
        if (walk.done())
            play.closeWindow();
    });
    driver.run<Nookery5Main>();
    EXPECT_EQ(walk.stuck, "");
    EXPECT_TRUE(walk.done());
}
