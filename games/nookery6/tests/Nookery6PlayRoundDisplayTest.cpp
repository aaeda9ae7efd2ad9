// A Nookery6 round played under the play driver: its clock, the pause, the
// lockout after wrong clicks, and a round played to gold.
#include "engine/app/Application.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/app/Nookery6App.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery6/tests/GameWalkSupport.h"
#include "games/nookery6/tests/Nookery6PlayFixture.h"
#include "games/nookery6/tests/RoundWalkSupport.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

using namespace nookery6;
using namespace nookery6_test;
using testing_support::PlayDriver;
using namespace testing_support::play_walk;

namespace {

// Plays location 1's first round from its tutorial to the gold dialog and, on the way, measures
// its clock, its pause and its lockout after wrong clicks. The small helpers read state a step
// cannot see on screen: whether the sound is muted, which cursor is chosen and what a Lua global
// holds. The steps share a few locals, because a clock reading or an item taken in one step is
// compared or clicked in a later one. After gold, the next round is opened only to try both
// answers to the question about leaving, and a second run of the app checks that the score was
// saved.
bool soundMuted()
{
    auto* app = dynamic_cast<Vantor::Application*>(Vantor::gApplication.get());
    // Also false when there is no sound manager, so a true answer says more than a false one.
    return app && app->soundManager() && app->soundManager()->isMuted();
}

// Asks the window which cursor it would choose now. The test expects 7 during the lockout and 0
// once it is over.
int cursorShown() { return Vantor::gApplication->gameWindow()->chooseCursorId(); }

// Goes through the cast to int, which drops any fraction; the test uses it for a count of whole
// calls.
int luaNumber(const char* name)
{
    return static_cast<int>(Vantor::gApplication->luaState()->getGlobal(name).get().toNumber());
}

TEST_F(Nookery6PlayDisplayTest, ARoundCountsDownPausesLocksOutWrongClicksAndIsPlayedToGold)
{
    // The round's clock and the driver's clock, noted in the same frame so that their later
    // differences can be compared. The first is noted again under the pause.
    int clockAt = 0;
    std::int64_t timeAt = 0;
    // The driver's frame count when the lockout was seen, from which its length is measured.
    int lockedFrame = 0;
    // One and the same item is clicked during the lockout and again after it, so it is held from
    // step to step.
    Vantor::SmartPtr<FindableItem> wanted;
    std::vector<WalkStep> steps = {
        {"the map: location 1", settled(mapReady, 30),
         [](PlayDriver& play) {
             EXPECT_EQ(currentName(), "Ann");
             // Defines a Lua function that does nothing but count its calls. It has to be in place
             // before the round starts, so that a call made during the round is counted; the menu
             // step reads the total.
             Vantor::gApplication->luaState()->runString(
                 "killed = 0; function killTheMouse(scene) killed = killed + 1 end");
             EXPECT_TRUE(play.click("Button_PlayGame"));
         }},
        {"the round opens with its tutorial; the clock stands",
         settled([] { return playingRound() && dialogWith("BUTTON_CENTER"); }),
         [&](PlayDriver& play) {
             // The clock is in milliseconds and counts down: 300000 is five minutes, and none of
             // it may be gone while the tutorial is up.
             EXPECT_EQ(playingRound()->clock, 300000);
             EXPECT_EQ(customersWaiting(), 0) << "the customers wait for the tutorial";
             clickNode(play, dialogWith("BUTTON_CENTER")->child("BUTTON_CENTER", true));
         }},
        {"play: the clock runs, the tutorial gone",
         settled([] { return playingRound() && !playingRound()->inputPaused && playingRound()->dialogs().empty(); }, 5),
         [&](PlayDriver& play) {
             // Taken here, where the clock has just begun to run, and not at the tutorial, where
             // it stood.
             clockAt = playingRound()->clock;
             timeAt = static_cast<std::int64_t>(play.clock().nowMs());
             EXPECT_EQ(customersWaiting(), 5) << "five customers come in together";
         }},
        {"one second a second", after(120),
         [&](PlayDriver& play) {
             // The clock falls, so the earlier reading minus the later one is the time run. From
             // 299000 to 297080, for example, 1920 ms have gone.
             const int run = clockAt - playingRound()->clock;
             const auto passed = static_cast<int>(static_cast<std::int64_t>(play.clock().nowMs()) - timeAt);
             // The two clocks may differ by 40 ms, a little more than two frames of 17 ms.
             EXPECT_NEAR(run, passed, 40);
             auto* timer = dynamic_cast<Vantor::Label*>(play.findNode("LABEL_TIMER"));
             EXPECT_EQ(timer->text().str(), Vantor::formatTime(playingRound()->clock));
             // The focus goes and comes back at once: the pause is asked for.
             play.setFocus(false);
             play.setFocus(true);
         }},
        {"the pause, muted; a click resumes",
         settled([] { return playingRound() && playingRound()->getDialog("DIALOG_PAUSE"); }),
         [&](PlayDriver& play) {
             EXPECT_TRUE(playingRound()->inputPaused);
             EXPECT_TRUE(soundMuted());
             // Noted again under the pause, to be compared once play has resumed.
             clockAt = playingRound()->clock;
             play.clickAt(400, 300);
         }},
        {"resumed, unmuted", settled([] { return playingRound() && !playingRound()->getDialog("DIALOG_PAUSE"); }, 10),
         [&](PlayDriver& play) {
             EXPECT_FALSE(soundMuted());
             EXPECT_FALSE(playingRound()->inputPaused);
             // Allows 20 frames of 17 ms, 340 ms in all, for closing the dialog and for the wait
             // before this step. A clock that had gone on under the pause would use up that
             // allowance.
             EXPECT_LE(clockAt - playingRound()->clock, 20 * 17) << "the clock stood under the pause";
             EXPECT_TRUE(play.click("BUTTON_MENU"));
         }},
        {"the menu", settled([] { return playingRound() && playingRound()->getDialog("DIALOG_MENU"); }),
         [](PlayDriver& play) {
             auto* map = dynamic_cast<Vantor::Button*>(play.findNode("BUTTON_MAP"));
             ASSERT_NE(map, nullptr);
             EXPECT_TRUE(map->isVisible());
             EXPECT_TRUE(map->isEnabled());
             // This round was started from the map, so the menu offers the way back there and
             // hides the one to the blitz menu.
             EXPECT_FALSE(play.findNode("BUTTON_BlitzMenu")->isVisible());
             // The counting function defined on the map must have been called by now, and no more
             // than once.
             EXPECT_EQ(luaNumber("killed"), 1);
             EXPECT_TRUE(play.click("BUTTON_CONTINUE"));
         }},
        {"four wrong clicks in a row on empty ground",
         settled(
             [] { return playingRound() && !playingRound()->getDialog("DIALOG_MENU") && !playingRound()->inputPaused; },
             10),
         [&](PlayDriver& play) {
             // All four go out in one action at the same spot, so no right click can come between
             // them.
             for (int i = 0; i < 4; ++i)
                 play.clickAt(400, 114);
         }},
        {"locked out", after(2),
         [&](PlayDriver& play) {
             EXPECT_TRUE(playingRound()->penalty.penaltyLock);
             EXPECT_EQ(cursorShown(), 7);
             lockedFrame = play.frames();
             // Picked while the lock is on, so that the click below tests the lock and not an item
             // that is no longer wanted.
             wanted = wantedItem(*playingRound());
             ASSERT_NE(wanted, nullptr);
             clickNode(play, wanted.get());
         }},
        {"an item press ignored; still locked near the end", after(200),
         [&](PlayDriver&) {
             // About 200 frames of 16 ms, some 3.2 seconds, have passed since that click: long
             // enough for it to have taken effect, yet short of the lock's end.
             EXPECT_FALSE(wanted->found);
             EXPECT_TRUE(playingRound()->penalty.penaltyLock);
         }},
        {"the lockout over", [](PlayDriver&) { return playingRound() && !playingRound()->penalty.penaltyLock; },
         [&](PlayDriver& play) {
             EXPECT_EQ(cursorShown(), 0);
             // The division is in whole numbers: 4100 / 16 gives 256 frames as the longest the
             // lock may last after it was first seen.
             EXPECT_LE(play.frames() - lockedFrame, 4100 / 16);
             // The same item again; it must count this time, which shows that the lock alone held
             // it back before.
             clickNode(play, wanted.get());
         }},
        {"found", after(2),
         [&](PlayDriver&) {
             EXPECT_TRUE(wanted->found);
             // The four wrong clicks must not linger on the count once an item has been found.
             EXPECT_EQ(playingRound()->penalty.wrongClicks, 0);
         }},
        {"every customer served", servedToTheEnd(),
         [](PlayDriver&) {
             // Fifteen customers served make the score of 15 that is kept for location 1, round 1,
             // and looked up again after the restart.
             EXPECT_EQ(playingRound()->customersServed, 15);
             EXPECT_EQ(currentNookery6Player()->getRoundScore(1, 1), 15);
             EXPECT_TRUE(currentNookery6Player()->hasRoundGroupItems(1, 1)) << "the round's 15 groups kept";
         }},
        {"the trophies, then gold", trophiesUntil("ROUND_WIN_GOLD_HEADER"),
         [](PlayDriver& play) {
             EXPECT_FALSE(currentNookery6Player()->gotTrophy[4]) << "wrong clicks were made";
             EXPECT_FALSE(currentNookery6Player()->gotTrophy[15]) << "items were found without hint pictures";
             // The dialog goes by the text that gameText gives for this key, not by the key
             // itself, so the lookup has to translate it first.
             clickNode(play, dialogOnScreen(Vantor::gameText("ROUND_WIN_GOLD_HEADER"))->child("BUTTON_CENTER", true));
         }},
        {"the round's section let go", [](PlayDriver&) { return Vantor::gApplication->sceneManager()->transition(); },
         [](PlayDriver&) {
             // Checked while the transition still runs, because a map loads the section of the
             // location selected on it and could bring this one back.
             EXPECT_FALSE(sectionLoaded("scenegame_1_Harbour"));
             EXPECT_FALSE(sectionLoaded("scenegame_1_Harbour_ani"));
         }},
        {"back on the map", settled(mapReady, 5),
         [](PlayDriver& play) {
             EXPECT_FALSE(soundMuted());
             EXPECT_TRUE(play.click("Button_PlayGame"));
         }},
        answerMessage("the next round, its tutorial", "BUTTON_CENTER"),
        {"the menu again",
         settled([] { return playingRound() && !playingRound()->inputPaused && playingRound()->dialogs().empty(); }, 5),
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_MENU")); }},
        {"Map", settled([] { return playingRound() && playingRound()->getDialog("DIALOG_MENU"); }),
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_MAP")); }},
        {"the question: the left answer", settled([] { return dialogWith("BUTTON_LEFT") != nullptr; }),
         [](PlayDriver& play) { clickNode(play, dialogWith("BUTTON_LEFT")->child("BUTTON_LEFT", true)); }},
        {"still paused under the menu", settled([] { return dialogWith("BUTTON_LEFT") == nullptr; }),
         [](PlayDriver& play) {
             // The left answer must not have left the round, so it is asserted before its state is
             // read.
             ASSERT_TRUE(playingRound());
             EXPECT_TRUE(playingRound()->inputPaused);
             // Only the question has closed: the menu under it is still open and keeps the round
             // paused, so its Map button can be clicked a second time.
             EXPECT_NE(playingRound()->getDialog("DIALOG_MENU"), nullptr);
             EXPECT_TRUE(play.click("BUTTON_MAP"));
         }},
        {"the question: the right answer", settled([] { return dialogWith("BUTTON_RIGHT") != nullptr; }),
         [](PlayDriver& play) { clickNode(play, dialogWith("BUTTON_RIGHT")->child("BUTTON_RIGHT", true)); }},
        {"the map", settled(mapReady, 5), [](PlayDriver&) { Vantor::gApplication->setRunning(false); }},
    };
    // First a new player, from the name dialog to the map.
    const std::vector<WalkStep> newPlayer = newPlayerToTheMapSteps();
    // Put in front, since the first step above needs Ann and the map.
    steps.insert(steps.begin(), newPlayer.begin(), newPlayer.end());
    Walk walk(std::move(steps));
    driver.setFrameLimit(20000);
    driver.onFrame([&](PlayDriver& play, int frame) { walk.onFrame(play, frame); });
    driver.run<Nookery6App>();
    EXPECT_EQ(walk.stuck, "");
    EXPECT_TRUE(walk.done());

    // The score and the round's groups were kept.
    std::shared_ptr<Nookery6Player> player;
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame != kSettleFrames)
            return;
        // Held by a shared pointer, so the player can still be read once this run is over.
        player = currentNookery6Player();
        play.closeWindow();
    });
    driver.run<Nookery6App>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->getRoundScore(1, 1), 15);
    EXPECT_TRUE(player->hasRoundGroupItems(1, 1));
}

} // namespace
