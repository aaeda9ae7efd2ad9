/*
 * Plays whole rounds through the running game with simulated mouse input and checks what the
 * screen shows and what the player keeps. Each test describes a walk, a list of steps that each
 * have a name, a condition to wait for and an action; the driver calls the walk once per frame
 * until its steps are done, then closes the game. Steps share results through captured locals,
 * which the test reads after play() returns. Checks that need the application, its texts or the
 * current scene have to sit inside a step, because these exist only while the game runs.
 */
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/HighScoreTable.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/Switch.h"
#include "engine/media/Image.h"
#include "games/nookery5/app/Nookery5GameSettings.h"
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/app/Nookery5ScoreEntry.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/dialogs/DialogSettings.h"
#include "games/nookery5/rounds/BlitzTable.h"
#include "games/nookery5/screens/SceneBlitzTimes.h"
#include "games/nookery5/tests/PlayWalkSupport.h"
#include "testing/HttpTestServer.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

using namespace nookery5;
using namespace nookery5_walk;

namespace {

// Long enough for a whole round's serving in one step.
constexpr int kPatience = 4000;

// Holds what a walk needs: a home of its own, the driver that runs the game, and the crib that
// knows where things lie in "LEM". The tests build a Walk and pass it to play(), which returns
// only after the game has ended.
class RoundPlayDisplayTest : public ::testing::Test {
protected:
    // Plays the walk from a fresh start and closes the game once it is done;
    // a walk that gets stuck fails the test with the step it waited in.
    void play(Walk& walk, std::function<void(PlayDriver&)> everyFrame = nullptr)
    {
        // Bounds the run as a whole, so a walk that never finishes cannot keep the game going
        // forever.
        driver.setFrameLimit(20000);
        driver.onFrame([&](PlayDriver& play, int frame) {
            // The extra callback runs before the walk, so whatever it changes or records in a
            // frame, such as an advanced clock, is already in place when the steps' conditions are
            // tested.
            if (everyFrame)
                everyFrame(play);
            walk.onFrame(play, frame);
            if (walk.done())
                play.closeWindow();
        });
        driver.run<Nookery5Main>();
        EXPECT_EQ(walk.stuck, "");
        EXPECT_TRUE(walk.done());
    }

    // The parts are copied, since the elements of an initializer list are const and cannot be
    // moved from. Their order is the order in which the steps are played.
    static std::vector<WalkStep> join(std::initializer_list<std::vector<WalkStep>> parts)
    {
        std::vector<WalkStep> steps;
        for (const auto& part : parts)
            steps.insert(steps.end(), part.begin(), part.end());
        return steps;
    }

    // Members are made in this order and destroyed in reverse, so the home is there before the
    // driver and outlasts it.
    testing_support::TempHome home;
    PlayDriver driver{NOOKERY5_RUN_DIR};
    RoundCrib lem{1, "LEM"};
};

// Asks the window which cursor it would choose now. It goes through the running application, so it
// may be called only from within a step.
int heldCursor() { return Vantor::gApplication->gameWindow()->chooseCursorId(); }

// Rounds count from 1 and the stored groups from 0, so round 1 reads index 0; the round number
// must be at least 1, as 0 would wrap to a huge index. Returning a set leaves the order in which
// groups were asked for out of the comparison.
std::set<int> storedGroups(const Nookery5Player& player, int roundNumber)
{
    const auto& stored = player.requestGroups[0][static_cast<std::size_t>(roundNumber - 1)];
    return {stored.begin(), stored.end()};
}

// A new player's first story round of "LEM": the first tutorial, fifteen
// customers served by reading their bubbles, trophies 5 and 6, gold and the
// attic; the score, the round's groups and both trophies are kept. The
// replay, started by a second click on its slot, asks for the same fifteen
// groups.
TEST_F(RoundPlayDisplayTest, AFirstStoryRoundIsServedToGoldAndItsReplayAsksForTheSameGroups)
{
    // These results are shared pointers because the steps that fill them keep copies of the
    // pointer, while the test reads the same set after the walk is over.
    auto firstGroups = std::make_shared<std::set<int>>();
    auto replayGroups = std::make_shared<std::set<int>>();
    auto trophies = std::make_shared<std::vector<std::string>>();
    auto replayTrophies = std::make_shared<std::vector<std::string>>();
    // Filled inside a step, since the texts can be looked up only while the game runs, and
    // compared after it has closed.
    std::vector<std::string> fiveAndSix;
    Walk walk(
        join({newPlayer("Ann"),
              toTheAttic(),
              startRoundBy("LEM", 1),
              {
                  {"the first tutorial; play", settled([] { return tutorialOnScreen() != nullptr; }),
                   [](PlayDriver& play) {
                       // The round has begun, but no customer may exist yet: they arrive only once
                       // the tutorial is dismissed.
                       EXPECT_EQ(itemRound()->mode, SceneGameBase::kStoryMode);
                       EXPECT_EQ(itemRound()->round, 1);
                       EXPECT_EQ(itemRound()->customersCreated, 0) << "play waits for the tutorial";
                       auto* ambient = dynamic_cast<Vantor::Sprite*>(play.findNode("AMBIENT"));
                       ASSERT_NE(ambient, nullptr) << "the picture of the location's ambient section";
                       EXPECT_EQ(ambient->image()->frameCount(), 4);
                       clickIn(play, tutorialOnScreen(), "BUTTON_CENTER");
                   }},
                  {"fifteen served", serveCustomers(lem, 15, firstGroups),
                   [](PlayDriver&) { EXPECT_GT(itemRound()->clockMs, 180000); }},
                  {"the trophies, then gold", trophiesUntil("ROUND_WIN_GOLD_HEADER", trophies),
                   [&](PlayDriver& play) {
                       fiveAndSix = {Vantor::gameText("Trophy_Title_5"), Vantor::gameText("Trophy_Title_6")};
                       auto* gold = dynamic_cast<DialogMedium*>(messageOnScreen("ROUND_WIN_GOLD_HEADER"));
                       ASSERT_NE(gold, nullptr);
                       EXPECT_TRUE(gold->centerOnly());
                       // Both indexes start at 0, so this is round 1 of the first location. The
                       // score is already set while the gold message is still open.
                       EXPECT_EQ(currentPlayer()->roundScores[0][0], 15);
                       clickNode(play, gold->centerButton());
                   }},
                  {"back in the attic", [](PlayDriver& play) { return sceneReady(play, "SCENE_ATTIC"); },
                   [](PlayDriver&) { EXPECT_EQ(scrapbookPage, 1); }},
              },
              startRoundBy("LEM", 1, StartBy::SecondClick),
              {
                  {"the hints' tutorial at the start; play",
                   settled([] { return dialogOnScreen("DIALOG_MEDIUM_HINTS") != nullptr; }),
                   [](PlayDriver& play) { clickIn(play, dialogOnScreen("DIALOG_MEDIUM_HINTS"), "BUTTON_CENTER"); }},
                  {"the replay served", serveCustomers(lem, 15, replayGroups), [](PlayDriver&) {}},
                  {"gold again, no trophy", trophiesUntil("ROUND_WIN_GOLD_HEADER", replayTrophies),
                   [](PlayDriver& play) {
                       clickNode(play, messageOnScreen("ROUND_WIN_GOLD_HEADER")->child("BUTTON_CENTER", true));
                   }},
                  {"the attic", [](PlayDriver& play) { return sceneReady(play, "SCENE_ATTIC"); }, [](PlayDriver&) {}},
              }}),
        kPatience);
    play(walk);

    // A vector is compared here, so the order counts as well: trophy 5 is shown before trophy 6.
    EXPECT_EQ(*trophies, fiveAndSix);
    EXPECT_TRUE(replayTrophies->empty());
    // Fifteen different groups for fifteen customers means that no group was asked for twice
    // within the round.
    EXPECT_EQ(firstGroups->size(), 15u);
    EXPECT_EQ(*replayGroups, *firstGroups) << "the replay asks for the same groups";

    // From here on the player comes from a new start of the game, so the checks cover what was
    // stored and not what the finished run still had in memory.
    std::shared_ptr<Nookery5Player> ann = playerOfANewStart(driver);
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->name().str(), "Ann");
    EXPECT_EQ(ann->roundScores[0][0], 15);
    EXPECT_EQ(storedGroups(*ann, 1), *firstGroups);
    // Trophies are indexed by their own number, unlike rounds and locations, whose index is one
    // lower.
    EXPECT_TRUE(ann->trophiesFound[5]);
    EXPECT_TRUE(ann->trophiesFound[6]);
}

// Round 2 of "LEM" for a new player: four wrong clicks in two seconds lock
// the field under the "not allowed" cursor and a fifth does not count; a
// hint, a thermometer and a camera each open their tutorial, then work.
TEST_F(RoundPlayDisplayTest, ASecondRoundLocksWrongClicksAndTakesItsToolsAfterTheirTutorials)
{
    // The steps capture these locals by reference, which holds because play() returns before the
    // test does.
    int hintsBefore = 0;
    std::uint64_t lockedAt = 0;
    Vantor::SmartPtr<nookery_shared::RequestBubble> heated;
    // Makes a step that clicks an empty-handed spot one frame after the step before it. Four of
    // them in a row therefore fall well within the two seconds in which wrong clicks add up.
    auto clickSpot = [this](const char* spot) {
        return WalkStep{std::string("a wrong click on ") + spot, after(1),
                        [=, this](PlayDriver& play) { lem.clickCentre(play, spot); }};
    };
    // Makes a step that waits for the named tutorial and closes it with its centre button, after
    // which the tool clicked before takes effect. The name is kept as a bare pointer, so it has to
    // be a string literal or something else that outlives the walk.
    auto tutorialThen = [](const char* dialog) {
        return WalkStep{std::string(dialog) + ", then the tool",
                        settled([=] { return dialogOnScreen(dialog) != nullptr; }),
                        [=](PlayDriver& play) { clickIn(play, dialogOnScreen(dialog), "BUTTON_CENTER"); }};
    };
    Walk walk(
        join(
            {newPlayer("Bo"),
             toTheAttic(),
             startRoundBy("LEM", 2),
             {
                 {"play at once", settled([] { return itemRound()->customersCreated == 5; }, 10),
                  [](PlayDriver&) {
                      EXPECT_EQ(itemRound()->round, 2);
                      EXPECT_EQ(tutorialOnScreen(), nullptr) << "round 2 opens no tutorial";
                  }},
                 clickSpot("spot_1"),
                 clickSpot("spot_2"),
                 clickSpot("spot_1"),
                 clickSpot("spot_2"),
                 {"locked", [](PlayDriver&) { return itemRound()->penalty.penaltyLock; },
                  [&](PlayDriver& play) {
                      // The time is read from the driver's clock, which is the one that can be
                      // compared with the later reading when the lock ends.
                      lockedAt = play.clock().nowMs();
                      EXPECT_EQ(heldCursor(), 7);
                      // This is the fifth click. It is made while the lock is on, so the count two
                      // frames later must still be 4.
                      lem.clickCentre(play, "spot_1");
                  }},
                 {"the fifth counts nothing", after(2),
                  [&](PlayDriver&) {
                      EXPECT_EQ(itemRound()->penalty.wrongClicks, 4);
                      EXPECT_EQ(heldCursor(), 7);
                  }},
                 {"unlocked four seconds on", [](PlayDriver&) { return !itemRound()->penalty.penaltyLock; },
                  [&](PlayDriver& play) {
                      // The lock lasts 4000 ms. The 100 ms on either side allow for the lock and
                      // its end being noticed only at a frame.
                      EXPECT_GE(play.clock().nowMs() - lockedAt, 3900u);
                      EXPECT_LE(play.clock().nowMs() - lockedAt, 4100u);
                      EXPECT_NE(heldCursor(), 7);
                  }},
                 {"three served", serveCustomers(lem, 3),
                  [&](PlayDriver& play) {
                      // Read just before the click, so that the later steps can tell the one
                      // collected hint from those the player already had.
                      hintsBefore = currentPlayer()->numHints;
                      lem.clickCentre(play, "hint_1");
                  }},
                 {"the hints' tutorial first", settled([] { return dialogOnScreen("DIALOG_MEDIUM_HINTS") != nullptr; }),
                  [&](PlayDriver& play) {
                      EXPECT_EQ(currentPlayer()->numHints, hintsBefore) << "the hint waits for the tutorial";
                      clickIn(play, dialogOnScreen("DIALOG_MEDIUM_HINTS"), "BUTTON_CENTER");
                  }},
                 {"the hint collected", [&](PlayDriver&) { return currentPlayer()->numHints == hintsBefore + 1; },
                  [&](PlayDriver& play) {
                      auto* count = dynamic_cast<Vantor::Label*>(play.findNode("LABEL_NUM_HINTS"));
                      ASSERT_NE(count, nullptr);
                      EXPECT_EQ(count->text().str(), std::to_string(hintsBefore + 1));
                      lem.clickCentre(play, "thermometer_1");
                  }},
                 tutorialThen("DIALOG_MEDIUM_THERM"),
                 {"the bubbles turned thermometers",
                  [&](PlayDriver&) {
                      // Slots may be empty, so each is tested first. A bubble qualifies only if it
                      // has turned into a thermometer and still waits for a delivery, as otherwise
                      // there would be no item left to point at. If several qualify, the last one
                      // is kept.
                      for (const auto& bubble : itemRound()->bubbles)
                          if (bubble && bubble->thermometerMode() && bubble->pendingDeliveries() > 0)
                              heated = bubble;
                      return heated != nullptr;
                  },
                  [&](PlayDriver& play) {
                      // The bubble's label names the group it wants, and the crib turns that into
                      // an item still to be found. The mouse is moved onto the item without a
                      // click, because the thermometer reacts to the distance alone.
                      const int group = lem.groupOfLabel(heated->label()->text().str());
                      const larderart::RoundItem* wanted = lem.unfoundNodeOf(play, group);
                      ASSERT_NE(wanted, nullptr);
                      play.moveMouse(static_cast<float>(wanted->x), static_cast<float>(wanted->y));
                  }},
                 {"hot on the item", after(2),
                  [&](PlayDriver& play) {
                      // Frame 8 is what the bubble shows with the mouse right on a wanted item.
                      EXPECT_EQ(heated->currentFrame(), 8);
                      // Lets go of the bubble while the game still runs. The local outlives
                      // play(), so otherwise it would keep the bubble alive after the game has
                      // closed.
                      heated = nullptr;
                      lem.clickCentre(play, "camera_1");
                  }},
                 tutorialThen("DIALOG_MEDIUM_CAMERA"),
                 {"the flash", [](PlayDriver&) { return itemRound()->flash.isActive(); },
                  [](PlayDriver&) {
                      EXPECT_TRUE(itemRound()->whiteOverlay->isVisible());
                      const Nookery5Player& bo = *currentPlayer();
                      EXPECT_TRUE(bo.hintsFound[0][0] && bo.thermometersFound[0][0] && bo.camerasFound[0][0])
                          << "each tool is found once at its location";
                  }},
             }}),
        kPatience);
    play(walk);
}

// Round 2 of "LEM": twelve customers served, then the clock runs out: the
// warning at ten seconds, the expiry, then bronze with the count, and the
// attic.
TEST_F(RoundPlayDisplayTest, TwelveServedWhenTheClockRunsOutIsBronze)
{
    // -1 stands for a warning not seen yet; the frame callback below replaces it once with the
    // clock's value.
    int warningAt = -1;
    auto trophies = std::make_shared<std::vector<std::string>>();
    Walk walk(join({newPlayer("Di"),
                    toTheAttic(),
                    startRoundBy("LEM", 2),
                    {
                        {"twelve served", serveCustomers(lem, 12), [](PlayDriver&) {}},
                        {"the clock run out",
                         [](PlayDriver&) { return itemRound()->clockMs == 0 && itemRound()->clockStopped; },
                         [&](PlayDriver&) {
                             // A frame takes about 100 ms here, so the warning is first seen
                             // slightly below ten seconds. 9800 leaves room for two such frames.
                             EXPECT_LE(warningAt, 10000);
                             EXPECT_GT(warningAt, 9800);
                             EXPECT_EQ(itemRound()->doneCount, 12);
                         }},
                        {"the trophies, then bronze", trophiesUntil("ROUND_WIN_BRONZE_HEADER", trophies),
                         [](PlayDriver& play) {
                             auto* bronze = dynamic_cast<DialogMedium*>(messageOnScreen("ROUND_WIN_BRONZE_HEADER"));
                             ASSERT_NE(bronze, nullptr);
                             std::string body = Vantor::gameText("ROUND_WIN_BRONZE_BODY");
                             // The text has a '%' where the count belongs, and the expected
                             // message is made by the same replacement. A text without it would
                             // make replace() throw, as find() then returns a position past the
                             // end.
                             body.replace(body.find('%'), 1, "12");
                             EXPECT_EQ(bronze->messageLabel()->text().str(), body);
                             // Bronze offers a choice, unlike gold with its single centre button,
                             // and the right one leads to the attic.
                             EXPECT_FALSE(bronze->centerOnly());
                             clickNode(play, bronze->rightButton());
                         }},
                        {"the attic", [](PlayDriver& play) { return sceneReady(play, "SCENE_ATTIC"); },
                         [](PlayDriver&) { EXPECT_EQ(currentPlayer()->roundScores[0][1], 12); }},
                    }}),
              kPatience);
    // The added 84 ms bring a frame to a tenth of a second. Five minutes then take about 3000
    // frames, where 16 ms a frame would need some 18750 and come close to the limit of 20000.
    play(walk, [&](PlayDriver& play) {
        // A tenth of a second a frame, so that the five minutes of the
        // round's clock take fewer frames.
        play.clock().advance(84);
        // There is no round before it starts, so that is tested first. Only the first frame with
        // the warning on is recorded; later frames would overwrite it with ever smaller values.
        if (itemRound() && itemRound()->lowTimeWarningOn && warningAt < 0)
            warningAt = itemRound()->clockMs;
    });
}

// A new player's blitz rounds of "LEM" from the blitz menu: the blitz
// tutorial, every group served, trophy 9, the best time and the sharing
// question (switched on, the loopback server gets the time), the best times
// of location 1; a second, slower blitz asks nothing and lists both times.
TEST_F(RoundPlayDisplayTest, BlitzRoundsKeepTheBestTimeAndShareItOnceAsked)
{
    // Declared before the walk and the run, so the server is there for every submission and still
    // there when the last step counts them.
    testing_support::HttpTestServer server({64, 600000});
    server.answer("/submit", testing_support::HttpReply::ok(""));
    // Set and cleared by steps, and read by the frame callback, which makes time pass faster while
    // it is on.
    bool slow = false;
    bool askedAgain = false;
    int best = 0;
    int slower = 0;
    auto groups = std::make_shared<std::set<int>>();
    auto trophies = std::make_shared<std::vector<std::string>>();
    auto secondTrophies = std::make_shared<std::vector<std::string>>();
    std::string blitzStar;
    // Counts only the requests that submit a time, so another kind of request to the same path
    // does not disturb the steps that wait for exactly one or two.
    auto submissions = [&server] {
        int count = 0;
        for (const auto& request : server.requests())
            count += request.path == "/submit" && request.parameters()["action"] == "submit";
        return count;
    };
    // Lists the times of location 1 in the table's own order, so a comparison also checks the
    // sorting. No table gives an empty list, and an entry of another class makes the reference
    // cast throw.
    auto times = [] {
        std::vector<int> listed;
        if (Vantor::HighScoreTablePtr table = getBlitzTable(1))
            for (std::size_t i = 0; i < table->size(); ++i)
                listed.push_back(dynamic_cast<Nookery5ScoreEntry&>(*(*table)[i]).time());
        return listed;
    };
    Walk walk(
        join({newPlayer("Cy"),
              {
                  {"the blitz menu", settled([] { return !Vantor::gApplication->sceneManager()->transition(); }, 10),
                   [&](PlayDriver& play) {
                       // The server's address is known only at run time, so the property is set
                       // from within the running game, before the first blitz could send anything.
                       Vantor::gApplication->basicProperties()->createFromProperty(
                           Vantor::PropertyValue::typed("HIGHSCORE_SUBMIT_URL", "String", server.url("/submit")));
                       EXPECT_TRUE(play.click("BUTTON_BLITZ"));
                   }},
                  {"on the blitz menu", [](PlayDriver& play) { return sceneReady(play, "SCENE_BLITZ"); },
                   [](PlayDriver&) {}},
              },
              startBlitzFromWindow(0, "LEM", true),
              {
                  {"the blitz tutorial", settled([] { return tutorialOnScreen() != nullptr; }),
                   [&](PlayDriver& play) {
                       auto* tutorial = dynamic_cast<DialogMedium*>(tutorialOnScreen());
                       ASSERT_NE(tutorial, nullptr);
                       EXPECT_EQ(tutorial->messageLabel()->text().str(),
                                 Vantor::gameText("HOW_TO_PLAY_BLITZ_TUTORIAL_BODY"));
                       EXPECT_EQ(itemRound()->mode, SceneGameBase::kBlitzMode);
                       // A blitz is over when every group has been found, so its goal is the full
                       // number of groups and not fifteen as in the story round.
                       EXPECT_EQ(itemRound()->goalCount, lem.groupCount());
                       blitzStar = Vantor::gameText("Trophy_Title_9");
                       clickIn(play, tutorial, "BUTTON_CENTER");
                   }},
                  {"every group served", serveCustomers(lem, lem.groupCount(), groups), [](PlayDriver&) {}},
                  {"trophy 9, then the best time", trophiesUntil("ROUND_WIN_BLITZ_BEST_HEADER", trophies),
                   [&](PlayDriver& play) {
                       // In blitz the clock counts up, so its value at the end is the time
                       // achieved. It is read while the message is still open and the round
                       // exists.
                       best = itemRound()->clockMs;
                       EXPECT_EQ(currentPlayer()->blitzTimes[0], best);
                       clickIn(play, messageOnScreen("ROUND_WIN_BLITZ_BEST_HEADER"), "BUTTON_CENTER");
                   }},
                  {"the sharing question; switched on",
                   settled([] { return dialogOnScreen("DIALOG_MEDIUM_BLITZTIMES") != nullptr; }),
                   [](PlayDriver& play) {
                       clickIn(play, dialogOnScreen("DIALOG_MEDIUM_BLITZTIMES"), "SWITCH_SHARE_BEST_TIMES");
                   }},
                  {"continued", after(5),
                   [](PlayDriver& play) {
                       // The dialog is searched again instead of keeping a pointer from the step
                       // before. The five frames in between give the switch time to take the
                       // click.
                       auto* share = dynamic_cast<Vantor::Switch*>(
                           dialogOnScreen("DIALOG_MEDIUM_BLITZTIMES")->child("SWITCH_SHARE_BEST_TIMES", true));
                       ASSERT_NE(share, nullptr);
                       EXPECT_TRUE(share->isChecked());
                       clickIn(play, dialogOnScreen("DIALOG_MEDIUM_BLITZTIMES"), "BUTTON_CENTER");
                   }},
                  {"the best times of location 1",
                   [](PlayDriver& play) { return sceneReady(play, "SCENE_BLITZ_TIMES"); },
                   [&](PlayDriver&) {
                       auto* screen = dynamic_cast<SceneBlitzTimes*>(current());
                       ASSERT_NE(screen, nullptr);
                       // The screen must open on the location just played and mark the new time,
                       // without a choice by the player.
                       EXPECT_EQ(screen->selectedLocation, 1);
                       EXPECT_EQ(screen->highlightLocation, 1);
                       EXPECT_TRUE(screen->highlightNewTime);
                       EXPECT_EQ(times(), std::vector<int>{best});
                   }},
                  {"the server has the time", awaiting([&] { return submissions() == 1; }),
                   [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_BACKBLITZ")); }},
                  {"the blitz menu again", [](PlayDriver& play) { return sceneReady(play, "SCENE_BLITZ"); },
                   [](PlayDriver&) {}},
              },
              startBlitzFromWindow(0, "LEM", false),
              {
                  {"no tutorial now, slowly",
                   settled([] { return itemRound()->customersCreated == 5 && !itemRound()->roundPaused; }, 10),
                   [&](PlayDriver&) { slow = true; }},
                  {"served slower", serveCustomers(lem, lem.groupCount()), [&](PlayDriver&) { slow = false; }},
                  {"a time, not the best", trophiesUntil("ROUND_WIN_BLITZ_HEADER", secondTrophies),
                   [&](PlayDriver& play) {
                       // The second time is read the same way as the first, so that both can be
                       // looked for in the table.
                       slower = itemRound()->clockMs;
                       clickIn(play, messageOnScreen("ROUND_WIN_BLITZ_HEADER"), "BUTTON_CENTER");
                   }},
                  {"the best times with both", [](PlayDriver& play) { return sceneReady(play, "SCENE_BLITZ_TIMES"); },
                   [&](PlayDriver&) {
                       // The shorter time comes first although the slower one was added later, and
                       // the player's own best stays what it was.
                       EXPECT_EQ(times(), (std::vector<int>{best, slower}));
                       EXPECT_EQ(currentPlayer()->blitzTimes[0], best);
                   }},
                  {"shared without asking", awaiting([&] { return submissions() == 2; }),
                   [](PlayDriver&) { EXPECT_TRUE(gameSettings()->isShareOnline()); }},
              }}),
        kPatience);
    play(walk, [&](PlayDriver& play) {
        // The extra 84 ms a frame make the same serving take longer on the round's clock, so the
        // second time is certain to be the slower one.
        if (slow)
            play.clock().advance(84);
        if (slow && dialogOnScreen("DIALOG_MEDIUM_BLITZTIMES"))
            askedAgain = true;
    });
    // As many different groups as the location has: each was asked for, and none was asked for
    // twice.
    EXPECT_EQ(groups->size(), static_cast<std::size_t>(lem.groupCount()));
    EXPECT_EQ(*trophies, std::vector<std::string>{blitzStar});
    // Trophy 9 was given in the first blitz and must not be given again.
    EXPECT_TRUE(secondTrophies->empty());
    EXPECT_GT(slower, best);
    EXPECT_FALSE(askedAgain);
}

} // namespace
