// Nookery6's blitz records under the play driver, with the score server on
// the loopback: a record shared online after the question, a slower time
// neither asked nor sent.
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/players/HighScoreTable.h"
#include "engine/gui/Switch.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery6/app/Nookery6App.h"
#include "games/nookery6/app/Nookery6GameSettings.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/screens/BlitzTable.h"
#include "games/nookery6/screens/SceneSelection.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery6/tests/GameWalkSupport.h"
#include "games/nookery6/tests/Nookery6PlayFixture.h"
#include "games/nookery6/tests/RoundWalkSupport.h"
#include "testing/HttpTestServer.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace nookery6;
using namespace nookery6_test;
using testing_support::PlayDriver;
using namespace testing_support::play_walk;

namespace {

// Plays two blitz rounds at location 1 in one run and then starts the application again. The first
// time is a record: the sharing question comes up, its switch is turned on and the time is
// uploaded. The second is slower: it must go up without a question and leave the best time alone.
TEST_F(Nookery6PlayDisplayTest, ABlitzRecordIsSharedOnlineAfterTheQuestionASlowerOneIsNeitherAsked)
{
    testing_support::HttpTestServer server{{256, 600000}};
    server.answer("/submit", testing_support::HttpReply::ok(""));
    server.answerQuery("/request", {{"action", "info"}}, testing_support::HttpReply::ok("<r><count>1</count></r>"));
    // Picks the requests for one path out of all the server got. The list is built anew on each
    // call, so a condition polled frame by frame sees later arrivals.
    auto sent = [&server](const std::string& path) {
        std::vector<testing_support::HttpRequestRecord> found;
        for (const auto& request : server.requests())
            if (request.path == path)
                found.push_back(request);
        return found;
    };
    // Shared with the steps built from it: the test never sets timeMs itself but reads it from
    // here once the round has been played.
    auto first = std::make_shared<BlitzRun>();
    first->location = 1;
    auto second = std::make_shared<BlitzRun>();
    second->location = 1;
    // The two runs have the same location and differ in this flag and in the idle frames, which
    // make the second time the longer one.
    second->record = false;
    // Ten seconds looked on before the first find.
    second->idleFrames = 600;
    std::vector<WalkStep> steps = {
        {"the name dialog", settled([] {
             return dialogOnScreen("DIALOG_NEWPLAYER") != nullptr
                 && !Vantor::gApplication->sceneManager()->transition();
         }),
         [](PlayDriver&) {}},
        {"Ann typed", after(30), [](PlayDriver& play) { typeName(play, "Ann"); }},
        {"the blitz menu",
         settled(
             [] {
                 auto* menu = dynamic_cast<SceneSelection*>(Vantor::gApplication->sceneManager()->currentScene());
                 return currentName() == "Ann" && !dialogOnScreen("DIALOG_NEWPLAYER") && menu
                     && !Vantor::gApplication->sceneManager()->transition() && !menu->planeFlyingIn();
             },
             60),
         [&server](PlayDriver& play) {
             // A second trip reached opens location 1's window too.
             currentNookery6Player()->highestTrip = 2;
             // The loopback server stands in for the score server, for the
             // upload and for the best-time screen's requests alike.
             Vantor::BasicProperties& texts = *Vantor::gApplication->basicProperties();
             // Both addresses are replaced before BUTTON_BLITZ is clicked, so they lead to the
             // loopback before there is a time to send.
             texts.createFromProperty(
                 Vantor::PropertyValue::typed("HIGHSCORE_SUBMIT_URL", "String", server.url("/submit")));
             texts.createFromProperty(
                 Vantor::PropertyValue::typed("HIGHSCORE_REQUEST_URL", "String", server.url("/request")));
             EXPECT_TRUE(play.click("BUTTON_BLITZ"));
         }},
        {"the blitz menu", settled([] { return sceneOnScreen("SCENE_BLITZ"); }, 30), [](PlayDriver&) {}},
        answerMessage("the blitz menu's tutorial", "BUTTON_CENTER"),
    };
    // The upload of a blitz time: Ann's name and the time as its score.
    auto expectUpload = [](const testing_support::HttpRequestRecord& upload, int timeMs) {
        // at() throws for a missing key, so an upload that lacks one of these parameters fails the
        // test even before a value is compared.
        const std::map<std::string, std::string> parameters = upload.parameters();
        EXPECT_EQ(parameters.at("mode"), "1") << upload.query;
        EXPECT_EQ(parameters.at("name"), "Ann") << upload.query;
        // The score falls as the time grows: a round of 83000 ms is sent as kNoTime - 83000, which
        // is 1000 more than one of 84000 ms.
        EXPECT_EQ(parameters.at("s"), std::to_string(Nookery6Player::kNoTime - timeMs)) << upload.query;
        EXPECT_FALSE(parameters.at("score").empty()) << upload.query;
    };
    // The walk takes the steps in the order of the list, so the calls below must follow the story:
    // round, question and best times, then the second round and its end.
    auto add = [&](std::vector<WalkStep> more) {
        for (WalkStep& step : more)
            steps.push_back(std::move(step));
    };
    add(blitzRoundSteps(first));
    add({
        {"the sharing question: switched on", settled([] { return dialogWith("SWITCH_SHARE_BEST_TIMES") != nullptr; }),
         [](PlayDriver& play) {
             clickNode(play, dialogWith("SWITCH_SHARE_BEST_TIMES")->child("SWITCH_SHARE_BEST_TIMES", true));
         }},
        {"answered", after(5),
         [](PlayDriver& play) {
             Vantor::Dialog* question = dialogWith("SWITCH_SHARE_BEST_TIMES");
             // The switch was clicked one step earlier; the five frames between let the click take
             // effect before its state is read.
             auto* share = dynamic_cast<Vantor::Switch*>(question->child("SWITCH_SHARE_BEST_TIMES", true));
             ASSERT_NE(share, nullptr);
             EXPECT_TRUE(share->isChecked());
             clickNode(play, question->child("BUTTON_CENTER", true));
         }},
        {"the best times; the time sent",
         awaiting(settled([&] { return sceneOnScreen("SCENE_BLITZ_TIMES") && !sent("/submit").empty(); }, 10)),
         [](PlayDriver&) {}},
        // The count goes on a thread of its own, beside the upload.
        {"the best times ask the loopback server for the count", awaiting([&] { return !sent("/request").empty(); }),
         [&](PlayDriver& play) {
             // Exactly one upload may have gone out by now. The ASSERT also keeps the index below
             // within the list.
             ASSERT_EQ(sent("/submit").size(), 1u);
             expectUpload(sent("/submit")[0], first->timeMs);
             EXPECT_TRUE(gameSettings()->isShareOnline());
             EXPECT_TRUE(currentNookery6Player()->playedFirstBlitz);
             // Index 0 is location 1: the player's best times count from 0, while getBlitzTable
             // takes the location's own number.
             EXPECT_EQ(currentNookery6Player()->blitzBestTime[0], first->timeMs);
             Vantor::HighScoreTablePtr table = getBlitzTable(1);
             ASSERT_NE(table, nullptr);
             ASSERT_EQ(table->size(), 1u);
             EXPECT_EQ((*table)[0]->score(), Nookery6Player::kNoTime - first->timeMs);
             EXPECT_TRUE(play.click("BUTTON_BACKBLITZ"));
         }},
    });
    add(blitzRoundSteps(second));
    add({
        {"no question: the best times, the shared time sent",
         awaiting(settled(
             [&] {
                 // The question ends the wait too, although it must not appear: a game that asked
                 // again is then caught by the check in the action and not by running into the
                 // frame limit.
                 return (sceneOnScreen("SCENE_BLITZ_TIMES") && sent("/submit").size() == 2)
                     || dialogWith("SWITCH_SHARE_BEST_TIMES");
             },
             30)),
         [&](PlayDriver&) {
             // Comes first because a failing ASSERT below leaves the lambda early, and the game
             // would then run on.
             Vantor::gApplication->setRunning(false);
             EXPECT_EQ(dialogWith("SWITCH_SHARE_BEST_TIMES"), nullptr);
             // Sharing stays on: every later time goes up as well.
             ASSERT_EQ(sent("/submit").size(), 2u);
             expectUpload(sent("/submit")[1], second->timeMs);
             EXPECT_GT(second->timeMs, first->timeMs);
             EXPECT_EQ(currentNookery6Player()->blitzBestTime[0], first->timeMs);
             // The table keeps both times, while the player's best stays at the first.
             EXPECT_EQ(getBlitzTable(1)->size(), 2u);
         }},
    });
    // The steps are moved into the walk, so the list has to be complete before this point.
    Walk walk(std::move(steps));
    driver.setFrameLimit(30000);
    // The callback refers to the local walk, which therefore has to live until run() returns.
    driver.onFrame([&](PlayDriver& play, int frame) { walk.onFrame(play, frame); });
    driver.run<Nookery6App>();
    EXPECT_TRUE(walk.done()) << "stuck at: " << walk.waitingFor();

    // The record was saved with the profile and the table.
    int best = 0;
    // Stays 0 when the restarted game has no table, so a lost save shows up as 0 against the
    // expected 2.
    std::size_t times = 0;
    // Acts on a single frame and closes the window whether or not a player or a table was found,
    // so the second run ends either way.
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame != kSettleFrames)
            return;
        if (std::shared_ptr<Nookery6Player> player = currentNookery6Player())
            best = player->blitzBestTime[0];
        if (Vantor::HighScoreTablePtr table = getBlitzTable(1))
            times = table->size();
        play.closeWindow();
    });
    driver.run<Nookery6App>();
    EXPECT_EQ(best, first->timeMs);
    EXPECT_EQ(times, 2u);
}

} // namespace
