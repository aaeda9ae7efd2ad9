// A new player's walk through the blitz menu, a blitz round of location 6
// played from its window, its best time in the local and the global lists
// against the loopback server, the trophy room and the high-score dialog,
// on the demo data.
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/HighScoreTable.h"
#include "engine/gui/Label.h"
#include "engine/gui/Switch.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery6/app/Nookery6App.h"
#include "games/nookery6/app/Nookery6GameSettings.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/app/Nookery6ScoreEntry.h"
#include "games/nookery6/dialogs/DialogHighScore.h"
#include "games/nookery6/rounds/SceneGameBase.h"
#include "games/nookery6/screens/SceneBlitzMenu.h"
#include "games/nookery6/screens/SceneBlitzTimes.h"
#include "games/nookery6/screens/SceneTrophy.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery6/tests/RoundWalkSupport.h"
#include "games/nookery_shared/tests/BestTimesWalk.h"
#include "testing/HttpTestServer.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

using namespace nookery6;
using namespace nookery6_test;
using testing_support::HttpReply;
using testing_support::HttpTestServer;
using testing_support::PlayDriver;
using namespace testing_support::play_walk;
using best_times_walk::clickChild;
using best_times_walk::text;

namespace {

// Plays the whole game through scripted steps, each a name, a condition to wait for and an action,
// with the online lists answered by a local server. Both tests begin with toTheBlitzMenu(), which
// also prepares the server's replies and the local table, and add their own steps before
// walkThrough() runs them. A step relies on what the earlier ones left on the screen, so their
// order matters. Scores for location 6 are kNoTime minus a time, so the larger score is the faster
// one.
constexpr int kNoTime = Nookery6Player::kNoTime;

// The current scene as a T; null during a transition or when another kind of scene is shown, so
// that a condition built on it holds only once the wanted screen has fully arrived.
template <class T>
T* current()
{
    auto* scenes = Vantor::gApplication->sceneManager().get();
    return scenes && !scenes->transition() ? dynamic_cast<T*>(scenes->currentScene()) : nullptr;
}

// Unlike current(), this also looks during a transition, so the first step asks for both.
Vantor::Dialog* newPlayerDialog()
{
    Vantor::Scene* scene = Vantor::gApplication->sceneManager()->currentScene();
    return scene ? scene->getDialog("DIALOG_NEWPLAYER") : nullptr;
}

// A page of the global list of location 6: 14 places, Ann (this
// installation) at place 1.
std::string globalPage(int start, int32_t uid)
{
    // Places count from 0 and the page runs from start to the last place, 13, so start 12 would
    // give two rows. Place 1 scores kNoTime - 61000, one second slower than place 0. Only Ann's
    // row carries the given uid; the others use 5.
    std::string body = "<highscores>";
    for (int place = start; place < 14; ++place)
        body += "<e><uid>" + std::to_string(place == 1 ? uid : 5) + "</uid><name>"
            + (place == 1 ? "Ann" : "Far" + std::to_string(place)) + "</name><score>"
            + std::to_string(kNoTime - 60000 - 1000 * place) + "</score></e>";
    return body + "</highscores>";
}

// Holds what both tests share: a temporary home, the loopback server and the driver. The members
// are built in the order of their declaration and destroyed in reverse, so the home and the server
// outlast the driver.
class BlitzPlayDisplayTest : public ::testing::Test {
protected:
    // A new player Ann, the loopback server ready, on to the blitz menu and
    // past its tutorial.
    std::vector<WalkStep> toTheBlitzMenu()
    {
        return {
            {"the name dialog", settled([] { return current<Vantor::Scene>() && newPlayerDialog(); }),
             [](PlayDriver&) {}},
            {"Ann typed", after(30), [](PlayDriver& play) { typeName(play, "Ann"); }},
            {"to the blitz menu", settled([] { return currentNookery6Player() && !newPlayerDialog(); }, 60),
             [this](PlayDriver& play) {
                 // The uid belongs to the running application, so the replies that contain it can
                 // be prepared only from inside a step.
                 const int32_t uid = Vantor::gApplication->highScoreManager()->uid();
                 // Set before any list is opened, so that the score requests go to the loopback
                 // server.
                 Vantor::gApplication->basicProperties()->createFromProperty(
                     Vantor::PropertyValue::typed("HIGHSCORE_REQUEST_URL", "String", server.url("/hs")));
                 // The place counts from 0 here as well: the dialog in the second test shows this
                 // 1 as " 2".
                 server.answerQuery("/hs", {{"action", "info"}},
                                    HttpReply::ok("<r><count>14</count><place>1</place></r>"));
                 server.answerQuery("/hs", {{"action", "range"}, {"mode", "6"}, {"start", "0"}},
                                    HttpReply::ok(globalPage(0, uid)));
                 // The page from place 12 gets a stalling reply in place of a list, unlike the
                 // page from 0.
                 server.answerQuery("/hs", {{"action", "range"}, {"mode", "6"}, {"start", "12"}},
                                    HttpReply::stalling(best_times_walk::kStalledPageMs));
                 // No start is given for mode 0, unlike the two range queries for mode 6 above.
                 server.answerQuery("/hs", {{"action", "range"}, {"mode", "0"}}, HttpReply::ok(globalPage(0, uid)));
                 // Thirteen faster times of other players at this installation.
                 Vantor::HighScoreTable* table = getBlitzTable(6).get();
                 // A failed ASSERT leaves only this lambda. The blitz button is then not clicked,
                 // and walkThrough() reports the step the walk is stuck at.
                 ASSERT_NE(table, nullptr);
                 // The entries run from kNoTime - 1012 for Early0 to kNoTime - 1000 for Early12,
                 // so Early12 is the fastest and heads the local list.
                 for (int i = 0; i < 13; ++i)
                     table->addEntry(std::make_shared<Nookery6ScoreEntry>(1, "Early" + std::to_string(i),
                                                                          kNoTime - 1012 + i, false));
                 EXPECT_TRUE(play.click("BUTTON_BLITZ"));
             }},
            {"the tutorial on the blitz menu",
             settled([] { return current<SceneBlitzMenu>() && dialogWith("BUTTON_CENTER"); }),
             [](PlayDriver& play) {
                 SceneBlitzMenu* menu = current<SceneBlitzMenu>();
                 // The buttons stand in grid order, not in location order, so blitzGridOrder gives
                 // the location behind button i.
                 for (std::size_t i = 0; i < menu->buttons().size(); ++i)
                     EXPECT_EQ(menu->buttons()[i]->isEnabled(), blitzGridOrder[i] == 6) << "only location 6 is open";
                 clickChild(play, dialogWith("BUTTON_CENTER"), "BUTTON_CENTER");
             }},
        };
    }
    void walkThrough(std::vector<WalkStep> steps)
    {
        Walk walk(std::move(steps));
        driver.setFrameLimit(20000);
        // The callback holds the local walk by reference and is valid only until this function
        // returns. Another run on the same driver needs a callback of its own, as at the end of
        // the trophy room test.
        driver.onFrame([&](PlayDriver& play, int frame) { walk.onFrame(play, frame); });
        driver.run<Nookery6App>();
        // Reached also when the run ends early, for instance at a failed step; the message then
        // names the step that was still waiting.
        EXPECT_TRUE(walk.done()) << "stuck at: " << walk.waitingFor();
    }

    testing_support::TempHome home;
    HttpTestServer server{{256, 600000}};
    PlayDriver driver{NOOKERY6_RUN_DIR};
};

TEST_F(BlitzPlayDisplayTest, ANewPlayersBlitzAtLocation6ShowsItsTimeLocallyAndGlobally)
{
    // Null until the best-times screen has arrived. It is looked up anew at every call, so no step
    // keeps a pointer to a list that has gone.
    auto list = []() -> nookery_shared::BestTimesList* {
        return current<SceneBlitzTimes>() ? &current<SceneBlitzTimes>()->list() : nullptr;
    };
    // Ann's row (the second on its page), drawn above everything.
    auto ownRowOnTop = [list] {
        // Row index 1 is Ann's on both lists: second on the last local page and at place 1 of the
        // global one. Being the scene's last child, with no next sibling, is what puts the label
        // on top. The list is not tested for null, so this may be called only while the best times
        // are shown.
        const Vantor::GameNode* own = list()->timeLabel(1);
        return own->parent() == current<SceneBlitzTimes>() && !own->nextSibling();
    };
    // Shared between the round's steps and the check of the best time below, which reads timeMs
    // only when its step runs, after the round has been played.
    auto run = std::make_shared<BlitzRun>();
    run->location = 6;
    std::vector<WalkStep> steps = toTheBlitzMenu();
    for (WalkStep& step : blitzRoundSteps(run))
        steps.push_back(std::move(step));
    steps.insert(steps.end(),
                 {
                     {"the sharing question, left unchecked",
                      settled([] { return dialogWith("SWITCH_SHARE_BEST_TIMES") != nullptr; }),
                      [](PlayDriver& play) {
                          // The dialog is found by a child it contains, and the switch is then
                          // searched for at any depth below it.
                          auto* share = dynamic_cast<Vantor::Switch*>(
                              dialogWith("SWITCH_SHARE_BEST_TIMES")->child("SWITCH_SHARE_BEST_TIMES", true));
                          ASSERT_NE(share, nullptr);
                          EXPECT_FALSE(share->isChecked());
                          clickChild(play, dialogWith("SWITCH_SHARE_BEST_TIMES"), "BUTTON_CENTER");
                      }},
                     {"the best times, the new row on top", settled([&] { return list() != nullptr; }),
                      [&](PlayDriver& play) {
                          // Confirming the question with the switch unchecked must leave sharing
                          // off.
                          EXPECT_FALSE(gameSettings()->isShareOnline());
                          SceneBlitzTimes* times = current<SceneBlitzTimes>();
                          EXPECT_EQ(list()->location, 6);
                          EXPECT_FALSE(list()->global);
                          EXPECT_EQ(text(times->bestTimeLabel()), Vantor::formatTime(run->timeMs));
                          // Thirteen seeded times and Ann's new one.
                          EXPECT_EQ(list()->localCount(), 14);
                          EXPECT_EQ(text(list()->nameLabel(0)), "Early12");
                          clickChild(play, times, "ScrollDown");
                      }},
                     {"the second page", after(5),
                      [&, ownRowOnTop](PlayDriver& play) {
                          // Rank 14 in row 1 means that this page starts at rank 13, so the first
                          // page held twelve rows. Ann is last because the seeded times are about
                          // one second, faster than her round.
                          EXPECT_EQ(text(list()->rankLabel(1)), "14.");
                          EXPECT_EQ(text(list()->nameLabel(1)), "Ann");
                          EXPECT_TRUE(ownRowOnTop());
                          EXPECT_TRUE(play.click("BUTTON_GLOBAL"));
                      }},
                 });
    // The shared steps see this game only through these callbacks: where its list is, how a dialog
    // is found, whether sharing is on and when the own row is on top. "Early12" is the name that
    // heads the local list.
    const best_times_walk::GlobalListGame game{list, dialogWith, [] { return gameSettings()->isShareOnline(); },
                                               ownRowOnTop, "Early12"};
    for (WalkStep& step : best_times_walk::globalListSteps(server, game, [](PlayDriver& play) { play.closeWindow(); }))
        steps.push_back(std::move(step));
    // The steps capture locals of this test by reference, which works because the whole run ends
    // inside this call.
    walkThrough(std::move(steps));
}

// Goes from the high-score dialog, local and then online, to the trophy room, where one trophy
// with a plate and the one without are zoomed. A second run of the application then checks that
// the room's marks were saved.
TEST_F(BlitzPlayDisplayTest, TheBlitzMenusHighScoresThenTheTrophyRoomRevealsAndZooms)
{
    std::vector<WalkStep> steps = toTheBlitzMenu();
    steps.insert(
        steps.end(),
        {
            {"the high scores from the blitz menu", settled([] { return current<SceneBlitzMenu>() != nullptr; }),
             [](PlayDriver& play) {
                 // Agreed to share, as on the best times: the dialog asks for the place.
                 gameSettings()->setShareOnline(true);
                 EXPECT_TRUE(play.click("BUTTON_HIGH_SCORES"));
             }},
            {"the local high scores", settled([] { return dialogWith("BUTTON_NEXT") != nullptr; }),
             [](PlayDriver& play) {
                 auto* dialog = dynamic_cast<DialogHighScore*>(dialogWith("BUTTON_NEXT"));
                 ASSERT_NE(dialog, nullptr);
                 EXPECT_EQ(text(dialog->placeColumn(0)), "1");
                 EXPECT_EQ(text(dialog->scoreColumn(0)), "16000");
                 EXPECT_FALSE(text(dialog->nameColumn(15)).empty());
                 clickChild(play, dialog, "BUTTON_NEXT");
             }},
            {"the online high scores and the place", awaiting(settled([] {
                 // Waits for both answers, the page and the own place, since the next checks read
                 // labels that depend on each of them.
                 auto* dialog = dynamic_cast<DialogHighScore*>(dialogWith("BUTTON_NEXT"));
                 return dialog && dialog->showingGlobal && !dialog->pageRequested() && !dialog->placeRequested();
             })),
             [](PlayDriver& play) {
                 auto* dialog = dynamic_cast<DialogHighScore*>(dialogWith("BUTTON_NEXT"));
                 // Row 1 is Ann's place 1 from the server, counted from 0; the column shows it
                 // counted from 1, as "2".
                 EXPECT_EQ(text(dialog->nameColumn(1)), "Ann");
                 EXPECT_EQ(text(dialog->placeColumn(1)), "2");
                 EXPECT_TRUE(dialog->highlight()) << "the own row pulses";
                 EXPECT_EQ(text(dialog->placeLabel()), Vantor::gameText("CTEXT_HIGHSCORE_PLACE_ONLINE") + " 2");
                 clickChild(play, dialog, "BUTTON_OK");
             }},
            {"back to the main menu", settled([] { return current<SceneBlitzMenu>() && !dialogWith("BUTTON_NEXT"); }),
             [](PlayDriver& play) {
                 // The trophies are given straight to the profile before the room is opened, so
                 // that it finds them earned but not yet seen. Trophy 17 gets location -1, the
                 // value for no plate.
                 for (int i : {0, 3, 17}) {
                     currentNookery6Player()->gotTrophy[i] = true;
                     currentNookery6Player()->gotTrophyWhere[i] = i == 17 ? -1 : 6;
                 }
                 EXPECT_TRUE(play.click("BUTTON_BACK"));
             }},
            {"the trophy room",
             settled([] { return current<Vantor::Scene>() && current<Vantor::Scene>()->name() == "SCENE_SELECTION"; },
                     90),
             [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_TROPHY")); }},
            {"three trophies revealed",
             [](PlayDriver&) { return current<SceneTrophy>() && current<SceneTrophy>()->isReady(); },
             [](PlayDriver& play) {
                 SceneTrophy* room = current<SceneTrophy>();
                 // By the time the room is ready, the three earned trophies must be marked as
                 // seen; the second run below relies on these marks.
                 EXPECT_TRUE(currentNookery6Player()->seenTrophy[0] && currentNookery6Player()->seenTrophy[3]
                             && currentNookery6Player()->seenTrophy[17]);
                 clickNode(play, room->trophy(3));
             }},
            {"trophy 3 zoomed", after(60),
             [](PlayDriver& play) {
                 SceneTrophy* room = current<SceneTrophy>();
                 EXPECT_EQ(room->grownIndex(), 3);
                 EXPECT_FLOAT_EQ(room->trophy(3)->color().alpha(), 1.0f);
                 // A click near the screen's corner, away from the zoomed trophy, sends it home;
                 // the next step expects grownIndex() to be -1, which means none.
                 play.clickAt(20, 20);
             }},
            {"trophy 3 back", after(60),
             [](PlayDriver& play) {
                 SceneTrophy* room = current<SceneTrophy>();
                 EXPECT_EQ(room->grownIndex(), -1);
                 clickNode(play, room->trophy(17));
             }},
            {"trophy 17 zoomed to the middle", after(60),
             [](PlayDriver& play) {
                 SceneTrophy* room = current<SceneTrophy>();
                 EXPECT_EQ(room->grownIndex(), 17);
                 EXPECT_NEAR(room->trophy(17)->x(), 400.0f, 1.0f);
                 // Trophy 17 was won at no location, so the label stays empty.
                 EXPECT_EQ(text(room->locationLabel()), "");
                 play.clickAt(20, 20);
             }},
            {"done", after(60), [](PlayDriver& play) { play.closeWindow(); }},
        });
    walkThrough(std::move(steps));

    // The room's marks were saved with the profile.
    std::array<bool, 18> seen{};
    // Starts the application again on the same fixture. The profile has to come from what the
    // first run saved, and by frame 30 the player is expected to be there.
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame != 30)
            return;
        // Without a player the array stays all false, so the checks below fail instead of a null
        // pointer being followed.
        if (std::shared_ptr<Nookery6Player> again = currentNookery6Player())
            seen = again->seenTrophy;
        play.closeWindow();
    });
    driver.run<Nookery6App>();
    EXPECT_TRUE(seen[0] && seen[3] && seen[17]);
    // Trophy 1 was not earned; this catches a room that marks every trophy as seen.
    EXPECT_FALSE(seen[1]);
}

} // namespace
