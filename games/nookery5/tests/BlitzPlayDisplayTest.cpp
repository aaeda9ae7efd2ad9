// A new player's walk through the blitz menu, a blitz round played to its
// end, and the best times: the local list with the new time, then the
// online list against the loopback server, before and after the player
// agrees to share, with a page that stalls.
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/HighScoreTable.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/Label.h"
#include "engine/gui/Switch.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery5/app/Nookery5GameSettings.h"
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/dialogs/DialogSettings.h"
#include "games/nookery5/rounds/BlitzTable.h"
#include "games/nookery5/screens/SceneBlitzMenu.h"
#include "games/nookery5/screens/SceneBlitzTimes.h"
#include "games/nookery5/screens/SceneTransitionTitle.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery5/tests/PlayWalkSupport.h"
#include "games/nookery_shared/tests/BestTimesWalk.h"
#include "testing/HttpTestServer.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

using namespace nookery5;
using testing_support::HttpReply;
using testing_support::HttpTestServer;
using testing_support::PlayDriver;
using namespace testing_support::play_walk;
using best_times_walk::clickChild;
using best_times_walk::text;

namespace {

// The scene on screen as a T, once no transition runs.
template <class T>
T* sceneShown()
{
    // Looks the scene up afresh at each call, so a step never keeps a pointer across a scene
    // change. The result is null while a transition runs and also when the current scene is not a
    // T, so callers test it before use.
    auto* scenes = Vantor::gApplication->sceneManager().get();
    return scenes && !scenes->transition() ? dynamic_cast<T*>(scenes->currentScene()) : nullptr;
}

// The open dialog of the current scene that has a child of that name.
Vantor::Dialog* openDialogWith(const std::string& child)
{
    Vantor::Scene* scene = Vantor::gApplication->sceneManager()->currentScene();
    if (!scene)
        return nullptr;
    // A dialog can hang in the scene as a child node or stand in the scene's own dialog list, so
    // both are searched. Closed dialogs are passed over, and the first open one with the child
    // wins.
    for (Vantor::GameNode* node = scene->firstChild(); node; node = node->nextSibling())
        if (auto* dialog = dynamic_cast<Vantor::Dialog*>(node);
            dialog && dialog->isOpen() && dialog->child(child, true))
            return dialog;
    for (const auto& dialog : scene->dialogs())
        if (dialog->isOpen() && dialog->child(child, true))
            return dialog.get();
    return nullptr;
}

// A page of location 1's online list: 14 places, Ann (this installation)
// at place 1.
std::string globalPage(int start, int32_t uid)
{
    // Places count from 0 here, so start 0 gives 14 entries and Ann's is the second, with 60000 +
    // 1000 * 1 = 61000 ms. The other entries carry uid 5, and a start of 14 or more gives an empty
    // list.
    std::string body = "<highscores>";
    for (int place = start; place < 14; ++place)
        body += "<e><uid>" + std::to_string(place == 1 ? uid : 5) + "</uid><name>"
            + (place == 1 ? "Ann" : "Far" + std::to_string(place)) + "</name><time>"
            + std::to_string(60000 + 1000 * place) + "</time></e>";
    return body + "</highscores>";
}

// Members are built in this order and destroyed in reverse, so the temporary home exists before
// the driver and outlives it. Both runs of the test use the same home, which is how the second can
// read what the first stored.
class BlitzPlayDisplayTest : public ::testing::Test {
protected:
    testing_support::TempHome home;
    HttpTestServer server{{256, 600000}};
    PlayDriver driver{NOOKERY5_RUN_DIR};
    nookery5_walk::RoundCrib lem{1, "LEM"};
};

// Runs the application twice with one driver: the first run walks through the steps, the second
// only reads back what was saved.
TEST_F(BlitzPlayDisplayTest, ANewPlayerPlaysABlitzAndSeesTheTimeLocallyAndOnline)
{
    // Set in the step that checks the local list, then compared on the blitz menu and again after
    // the second run. The steps hold it by reference, so it has to live in the test body.
    int roundTime = 0;
    bool asked = false;
    auto times = [] { return sceneShown<SceneBlitzTimes>(); };
    // Null until the best times are on screen, so a step's condition can poll it on any frame.
    auto list = [times]() -> nookery_shared::BestTimesList* { return times() ? &times()->list() : nullptr; };
    // Closes the round's dialogs one by one (the result, a trophy, the
    // sharing question left unchecked) until the best times show.
    auto answeredUntilTheBestTimes = [&, last = std::make_shared<int>(0)](PlayDriver& play) {
        // This condition also acts: it is polled until the best times show and clicks dialogs away
        // meanwhile. The frame of the last click sits behind a shared pointer, so copies of the
        // lambda share it.
        if (times())
            return true;
        Vantor::Dialog* open = openDialogWith("BUTTON_CENTER");
        // More than 40 frames must lie between two clicks, so one dialog is not clicked on every
        // frame. After a click at frame 500 the next can come at frame 541.
        if (open && open->child("BUTTON_CENTER", true)->isVisible() && play.frames() - *last > 40) {
            // Noted before the click, since the click closes the dialog. Once true it stays true,
            // whatever dialogs follow.
            asked = asked || open->child("SWITCH_SHARE_BEST_TIMES", true);
            clickChild(play, open, "BUTTON_CENTER");
            *last = play.frames();
        }
        return false;
    };
    // Each step has a name, a condition to wait for and an action to take once it holds. The order
    // matters, as each condition counts on the screen the action before it led to.
    std::vector<WalkStep> steps = {
        {"the name dialog", settled([] {
             return sceneShown<Vantor::Scene>() && sceneShown<Vantor::Scene>()->getDialog("DIALOG_NEWPLAYER");
         }),
         [](PlayDriver&) {}},
        {"Ann typed", after(30), [](PlayDriver& play) { typeName(play, "Ann"); }},
        {"to the blitz menu",
         settled([] { return currentPlayer() && !sceneShown<Vantor::Scene>()->getDialog("DIALOG_NEWPLAYER"); }, 60),
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_BLITZ")); }},
        {"the tutorial on the blitz menu",
         settled([] { return sceneShown<SceneBlitzMenu>() && openDialogWith("BUTTON_CENTER"); }),
         [](PlayDriver& play) {
             SceneBlitzMenu* menu = sceneShown<SceneBlitzMenu>();
             for (std::size_t i = 0; i < menu->levelButtons().size(); ++i)
                 EXPECT_EQ(menu->levelButtons()[i]->isEnabled(), i == 0) << "only location 1 is open";
             // The mark is already set while the tutorial is still open, so it does not depend on
             // the click below.
             EXPECT_TRUE(currentPlayer()->seenTutorial[SceneBlitzMenu::kTutorial]);
             clickChild(play, openDialogWith("BUTTON_CENTER"), "BUTTON_CENTER");
         }},
        {"location 1's window",
         settled([] { return sceneShown<SceneBlitzMenu>() && !openDialogWith("BUTTON_CENTER"); }),
         [](PlayDriver& play) { clickNode(play, sceneShown<SceneBlitzMenu>()->levelButtons()[0].get()); }},
        {"the title card clicked",
         [](PlayDriver&) {
             // Asks for the transition directly, because sceneShown gives null for as long as one
             // runs.
             return dynamic_cast<SceneTransitionTitle*>(Vantor::gApplication->sceneManager()->transition()) != nullptr;
         },
         [](PlayDriver& play) { play.clickAt(400, 300); }},
        {"the blitz tutorial", settled([] { return sceneShown<SceneGame>() && openDialogWith("BUTTON_CENTER"); }),
         [](PlayDriver& play) {
             SceneGame* round = sceneShown<SceneGame>();
             // The round has to be the one the crib in lem describes, or the serving step would
             // follow the wrong plan.
             EXPECT_EQ(round->name(), "LEM");
             EXPECT_EQ(round->mode, SceneGameBase::kBlitzMode);
             clickChild(play, openDialogWith("BUTTON_CENTER"), "BUTTON_CENTER");
         }},
        {"every customer served", nookery5_walk::serveCustomers(lem, 0), [](PlayDriver&) {}},
        {"the best times after the round's dialogs", answeredUntilTheBestTimes,
         [&](PlayDriver&) {
             EXPECT_TRUE(asked) << "the round asked whether to share";
             // The switch was left unchecked, so closing the question must not turn sharing on.
             // The steps for the online list start from this state.
             EXPECT_FALSE(gameSettings()->isShareOnline());
         }},
        {"the local list, the new time blinking", settled([&] { return list() != nullptr; }),
         [&](PlayDriver& play) {
             EXPECT_EQ(list()->location, 1);
             EXPECT_FALSE(list()->global);
             // Location 1 is stored at index 0. The two bounds below rule out both an empty time
             // and the mark for no time.
             roundTime = currentPlayer()->blitzTimes[0];
             EXPECT_GT(roundTime, 0);
             EXPECT_LT(roundTime, Nookery5Player::kNoTime);
             EXPECT_EQ(text(times()->bestTimeLabel()), Vantor::formatTime(roundTime));
             EXPECT_EQ(text(list()->nameLabel(0)), "Ann");
             EXPECT_EQ(text(list()->timeLabel(0)), Vantor::formatTime(roundTime));
             EXPECT_TRUE(list()->blink()) << "the row of the time just set";
             // The reply must carry this installation's own uid in Ann's entry, so it is read at
             // run time and not fixed in the page.
             const int32_t uid = Vantor::gApplication->highScoreManager()->uid();
             // The address and the answers are set before the click on the global tab, so the
             // first request already reaches the loopback server.
             Vantor::gApplication->basicProperties()->createFromProperty(
                 Vantor::PropertyValue::typed("HIGHSCORE_REQUEST_URL", "String", server.url("/hs")));
             server.answerQuery("/hs", {{"action", "info"}}, HttpReply::ok("<r><count>14</count><place>1</place></r>"));
             server.answerQuery("/hs", {{"action", "range"}, {"start", "0"}}, HttpReply::ok(globalPage(0, uid)));
             // The page from place 10 is held back, which gives the later steps a page that stalls
             // while the first one is answered at once.
             server.answerQuery("/hs", {{"action", "range"}, {"start", "10"}},
                                HttpReply::stalling(best_times_walk::kStalledPageMs));
             EXPECT_TRUE(play.click("BUTTON_GLOBAL"));
         }},
    };
    // Hands the shared steps what differs per game: how to find the list and a dialog, whether
    // sharing is on, whether a row blinks, and the player's name.
    const best_times_walk::GlobalListGame game{list, openDialogWith, [] { return gameSettings()->isShareOnline(); },
                                               [list] { return list()->blink() != nullptr; }, "Ann"};
    // The shared steps end with the action passed here, which leads back to the blitz menu that
    // the last step waits for.
    for (WalkStep& step : best_times_walk::globalListSteps(
             server, game, [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_BACKBLITZ")); }))
        steps.push_back(std::move(step));
    steps.push_back({"the blitz menu with the best time",
                     settled([] { return sceneShown<SceneBlitzMenu>() != nullptr; }), [&](PlayDriver& play) {
                         EXPECT_EQ(text(sceneShown<SceneBlitzMenu>()->bestTimeLabels()[0].get()),
                                   Vantor::formatTime(roundTime));
                         EXPECT_EQ(openDialogWith("BUTTON_CENTER"), nullptr) << "the tutorial came once";
                         play.closeWindow();
                     }});
    Walk walk(std::move(steps));
    // Bounds the run, so a condition that never holds ends in a failed check below and not in an
    // endless loop.
    driver.setFrameLimit(20000);
    driver.onFrame([&](PlayDriver& play, int frame) { walk.onFrame(play, frame); });
    driver.run<Nookery5Main>();
    // Compared as text, so a failure prints what the walk was stuck on.
    EXPECT_EQ(walk.stuck, "");
    EXPECT_TRUE(walk.done());

    // The time, the table, the tutorial's mark and the choice were kept.
    int stored = 0;
    // The start values all differ from what is expected, so a player or table that is absent in
    // the second run fails the checks below.
    std::size_t entries = 0;
    bool tutorialSeen = false;
    bool shared = false;
    // Everything is read on frame 30 and the window closed in the same frame, so this run changes
    // nothing by play.
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame != 30)
            return;
        if (currentPlayer()) {
            stored = currentPlayer()->blitzTimes[0];
            tutorialSeen = currentPlayer()->seenTutorial[SceneBlitzMenu::kTutorial];
        }
        shared = gameSettings() && gameSettings()->isShareOnline();
        if (Vantor::HighScoreTablePtr table = getBlitzTable(1))
            entries = table->size();
        play.closeWindow();
    });
    driver.run<Nookery5Main>();
    EXPECT_EQ(stored, roundTime);
    // One round was played, so one local time is kept; the 14 online entries must not have got
    // into the local table.
    EXPECT_EQ(entries, 1u);
    EXPECT_TRUE(tutorialSeen);
    // The answer after the round was no, so true here comes from the later consent in the online
    // steps.
    EXPECT_TRUE(shared);
}

} // namespace
