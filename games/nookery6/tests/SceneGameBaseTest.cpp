/*
 * Drives a hidden-object round frame by frame and checks its rules: the wrong-click lockout, the
 * clocks, the menu and pause dialogs, tutorials, bonus modes, trophies and the exits. Typically a
 * test starts a round through the fixture, writes fields of the round or the player to reach a
 * state, then ticks time or sends a message and reads back fields, dialogs or recorded script
 * calls. Dialogs asked for by a message or a lost focus appear only in a later frame, so a tick
 * has to come before they are looked up. The player outlives a round, so tests that loop over
 * cases reset the fields they depend on.
 */
#include "engine/frame/core/Mutex.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/resources/ResourceFileBytes.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceSection.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/dialogs/DialogPause.h"
#include "games/nookery6/rounds/BonusModeKind.h"
#include "games/nookery6/rounds/ProximitySensor.h"
#include "games/nookery6/screens/SceneBlitzTimes.h"
#include "games/nookery6/tests/RoundTestSupport.h"
#include "testing/LogCapture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace nookery6_test;
using nookery6::SceneGameBase;

namespace {

// The id the window chooses while wrong clicks lock the player out; after the lockout it chooses 0
// again.
constexpr int kLockCursor = 7;

TEST_F(RoundTest, FourWrongClicksWithinTwoSecondsLockClicksOutForFourSeconds)
{
    startRound();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(press(400, 100));
        tick(10);
    }
    EXPECT_TRUE(round->penalty.penaltyLock);
    EXPECT_TRUE(round->wrongClickMade);
    EXPECT_EQ(window->chooseCursorId(), kLockCursor);
    press(400, 100);
    EXPECT_EQ(round->penalty.wrongClicks, 4) << "a locked click is not counted";

    // The fourth press was followed by one 10 ms tick, so 3810 ms have passed after these 380
    // ticks and 4110 ms after the next 30: one check on either side of the 4000 ms lockout.
    ticks(10, 380);
    EXPECT_TRUE(round->penalty.penaltyLock) << "3.8 s into the lockout";
    ticks(10, 30);
    EXPECT_FALSE(round->penalty.penaltyLock);
    EXPECT_EQ(round->penalty.wrongClicks, 0);
    EXPECT_EQ(window->chooseCursorId(), 0);
}

TEST_F(RoundTest, WrongClicksTwoSecondsApartAreForgottenBeforeTheNext)
{
    startRound();
    for (int i = 0; i < 6; ++i) {
        press(400, 100);
        EXPECT_EQ(round->penalty.wrongClicks, 1);
        // 201 ticks of 10 ms make 2010 ms, just over the two seconds, so each press finds the
        // count back at zero and six presses never add up to the four that lock.
        ticks(10, 201);
    }
    EXPECT_FALSE(round->penalty.penaltyLock);
}

// The bonus round (mode 2) routes every press to its drawer and tray; its
// wrong clicks come from releases.
TEST_F(RoundTest, AnEmptyClickOverTheToolBarOfAStandardOrBlitzRoundIsNoWrongClick)
{
    startRound();
    struct Case {
        int mode;
        float y;
        bool wrong;
    };
    // The tool bar begins at y 530: in mode 1 a click at 529 is still wrong and one at 530 is not.
    // Mode 255 counts the same spot as wrong, so the exemption depends on the mode and not on the
    // position alone.
    for (const Case& c : {Case{1, 529.0f, true}, Case{1, 530.0f, false}, Case{0, 530.0f, false},
                          Case{255, 530.0f, true}, Case{2, 590.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " y " << c.y);
        round->mode = c.mode;
        // All cases share one round, so a flag left set by an earlier case would fail the ones
        // that expect no wrong click.
        round->wrongClickMade = false;
        press(400, c.y);
        EXPECT_EQ(round->wrongClickMade, c.wrong);
    }
}

TEST_F(RoundTest, WhileTheBonusIsDueEmptyGroundDoesNothingAndWrongClicksAreNotCounted)
{
    makeBonusDue();
    startRound();
    press(400, 100);
    EXPECT_FALSE(round->wrongClickMade);
    // The press above never raised the flag, so the handler is called directly. Five calls are one
    // more than would normally lock, yet the count stays at 0 while the flag is still set.
    for (int i = 0; i < 5; ++i)
        round->onWrongClick();
    EXPECT_TRUE(round->wrongClickMade);
    EXPECT_EQ(round->penalty.wrongClicks, 0);
    EXPECT_FALSE(round->penalty.penaltyLock);
}

TEST_F(RoundTest, TheCountdownWarnsOnceAtTenSecondsAndEndsTheRoundOnceAtZero)
{
    startRound();
    auto* timer = dynamic_cast<Vantor::Label*>(round->child("LABEL_TIMER", true));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(round->lowTimeBar->nextSibling(), timer) << "the bar is drawn under the timer";
    // One millisecond above the threshold, so that the 1 ms tick lands on exactly 10000 and shows
    // that the limit itself already warns.
    round->clock = 10001;
    tick(1);
    EXPECT_TRUE(round->lowTimeWarning);
    EXPECT_TRUE(round->clockSound);

    // A tick longer than the time left takes the clock past zero within one frame. The label must
    // still read 0:00, and the five later ticks must not end the round a second time.
    round->clock = 300;
    tick(1000);
    EXPECT_EQ(timer->text().str(), "0:00");
    EXPECT_EQ(round->roundsOver, 1);
    EXPECT_TRUE(round->clockStopped);
    EXPECT_FALSE(round->playActive);
    ticks(16, 5);
    EXPECT_EQ(round->roundsOver, 1);
}

TEST_F(RoundTest, WhileTheBonusIsDueTheCountdownGivesNoWarningAndExpiresAsItPassesZero)
{
    makeBonusDue();
    startRound();
    // Well under ten seconds, where a round without the bonus due would already warn. Further
    // down, 10 ms are left and a 16 ms tick passes zero, which still ends the round.
    round->clock = 5000;
    tick(16);
    EXPECT_FALSE(round->lowTimeWarning);
    round->clock = 10;
    tick(16);
    EXPECT_EQ(round->roundsOver, 1);
}

TEST_F(RoundTest, ABlitzClockCountsUpAndNoClockMovesUnderADialog)
{
    startRound(0);
    tick(500);
    // The 500 ms tick comes on top of 16 ms already on the clock when the round has started.
    EXPECT_EQ(round->clock, 516);
    round->handleMessage("MENU", nullptr);
    // The message only asks for the menu; the next frame makes the dialog and pauses input, so
    // this tick must come before the lookup.
    tick(16);
    ASSERT_NE(round->getDialog("DIALOG_MENU"), nullptr);
    EXPECT_TRUE(round->inputPaused);
    const int idle = round->idleCountdown;
    // A full second under the open menu, long enough for either the clock or the idle countdown to
    // show that it still runs.
    ticks(100, 10);
    EXPECT_EQ(round->clock, 516) << "the frame that opens the menu stops the clock";
    EXPECT_EQ(round->idleCountdown, idle);
}

TEST_F(RoundTest, OnlyABlitzRoundSetsFourHintsToFindAndOffersThemWhenShown)
{
    for (const auto& [mode, left] :
         {std::pair{SceneGameBase::kBlitzMode, 4}, std::pair{SceneGameBase::kStandardMode, 0}}) {
        SCOPED_TRACE(mode);
        // Reset for each case so that a 4 can only come from the blitz start; the standard round
        // must leave the 0 alone.
        player->numHintsLeftToFind = 0;
        startRound(mode);
        EXPECT_EQ(player->numHintsLeftToFind, left);
        auto* more = dynamic_cast<Vantor::Button*>(round->child("BUTTON_MOREHINTS", true));
        ASSERT_NE(more, nullptr);
        if (mode == SceneGameBase::kBlitzMode) {
            EXPECT_TRUE(more->isEnabled()) << "disabled by the set-up with none left, enabled by the show";
        }
        scenes->removeScene(round.get());
    }
}

TEST_F(RoundTest, TheMenuOffersTheWayOutThatFitsTheRound)
{
    struct Case {
        int mode;
        bool bonusDue;
        bool blitzShown;
        bool mapShown;
        bool mapEnabled;
    };
    // Mode 0 shows the way to the blitz menu and the other modes the way to the map. With the
    // bonus due in mode 1 the map button stays visible but is disabled, so both properties are
    // checked.
    for (const Case& c :
         {Case{0, false, true, false, false}, Case{0, true, true, false, false}, Case{1, false, false, true, true},
          Case{1, true, false, true, false}, Case{255, false, false, true, true}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " bonus due " << c.bonusDue);
        // The player is kept between cases, so the trips left by a case with the bonus due are
        // cleared before the next one decides for itself.
        player->tripLocations.clear();
        if (c.bonusDue)
            makeBonusDue();
        startRound(c.mode);
        round->handleMessage("MENU", nullptr);
        tick(16);
        Vantor::Dialog* menu = round->getDialog("DIALOG_MENU");
        ASSERT_NE(menu, nullptr);
        auto* blitz = childOf(menu, "BUTTON_BlitzMenu");
        auto* map = childOf(menu, "BUTTON_MAP");
        EXPECT_EQ(blitz->isVisible(), c.blitzShown);
        EXPECT_EQ(map->isVisible(), c.mapShown);
        EXPECT_EQ(map->isEnabled(), c.mapEnabled);
        scenes->removeScene(round.get());
    }
}

TEST_F(RoundTest, TheMenuAtLocationOneCallsTheScriptAndSilencesTheTickButKeepsTheWarning)
{
    startRound();
    round->clock = 9000;
    tick(16);
    ASSERT_TRUE(round->lowTimeWarning);
    round->handleMessage("MENU", nullptr);
    EXPECT_EQ(calls(), "killTheMouse;");
    EXPECT_TRUE(round->lowTimeWarning);
    tick(16);
    // Away from location 1 the same message must add no script call. The recorded calls add up
    // over the test, so an unchanged string proves it.
    player->currentContainer = 2;
    round->handleMessage("MENU", nullptr);
    EXPECT_EQ(calls(), "killTheMouse;") << "only at location 1";
}

TEST_F(RoundTest, LosingTheFocusOpensThePauseAndAReleaseResumesWithSoundBack)
{
    startRound();
    const int clock = round->clock;
    focus(false);
    tick(16);
    Vantor::Dialog* pause = round->getDialog("DIALOG_PAUSE");
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(round->inputPaused);
    focus(true);
    // Having the focus back does not resume the round by itself. These 320 ms run past the pause's
    // fade-in and its delayed mute, and the clock must still read what it did before the focus was
    // lost.
    ticks(16, 20);
    EXPECT_EQ(round->clock, clock);
    EXPECT_TRUE(app->soundManager()->isMuted()) << "muted once faded in";

    EXPECT_TRUE(pause->onLeftUp(Vantor::MouseMessageData(10, 10, 0)));
    EXPECT_FALSE(app->soundManager()->isMuted());
    EXPECT_EQ(calls(), "closeAndUnpauseGame;");
    // Sound and script call return with the release itself, while the dialog still needs time to
    // fade out; only after that is the round checked as running again.
    ticks(16, 20);
    EXPECT_EQ(round->getDialog("DIALOG_PAUSE"), nullptr);
    EXPECT_FALSE(round->inputPaused);
    tick(100);
    EXPECT_LT(round->clock, clock);
}

TEST_F(RoundTest, AResumeBeforeTheDelayedMuteLeavesTheGameAudible)
{
    startRound();
    // Asks for the pause directly, so the window stays active and no change of focus plays a part.
    round->pauseRequested = true;
    tick(16);
    auto* pause = dynamic_cast<nookery6::DialogPause*>(round->getDialog("DIALOG_PAUSE"));
    ASSERT_NE(pause, nullptr);
    // The fade-in (100 ms) is over, the mute (100 ms later) still to come.
    ticks(10, 15);
    ASSERT_FALSE(app->soundManager()->isMuted());
    pause->resume();
    // Another 400 ms, far past the moment 200 ms after opening when the mute was due, so a mute
    // that outlived the resume would show here.
    ticks(10, 40);
    EXPECT_FALSE(app->soundManager()->isMuted());
}

TEST_F(RoundTest, WithAnotherDialogUpNoPauseIsMadeAndTheMenuAskedWhileInactiveGivesThePause)
{
    startRound();
    round->handleMessage("MENU", nullptr);
    // The window goes inactive between the request and the frame that would serve it. The pause
    // then takes the menu's place and the request is dropped, so the menu does not pop up later.
    window->active = false;
    tick(16);
    EXPECT_EQ(round->getDialog("DIALOG_MENU"), nullptr);
    EXPECT_NE(round->getDialog("DIALOG_PAUSE"), nullptr);
    EXPECT_FALSE(round->menuRequested);

    startRound();
    // The second half starts with a dialog already open. The same inactive window must then add no
    // pause on top of it.
    Vantor::SmartPtr<Vantor::Dialog> other = round->createDialog("DIALOG_SMALL");
    round->openDialog(other.get());
    window->active = false;
    tick(16);
    EXPECT_EQ(round->getDialog("DIALOG_PAUSE"), nullptr);
}

TEST_F(RoundTest, TheMenuOpensHelpAndSettingsOverItselfAndAsksBeforeEachExit)
{
    startRound();
    round->handleMessage("MENU", nullptr);
    tick(16);
    Vantor::Dialog* menu = round->getDialog("DIALOG_MENU");
    ASSERT_NE(menu, nullptr);
    // Counts the open dialogs of a name, because getDialog returns a single one and could not show
    // that a second request stacks a second copy over the menu.
    auto count = [&](const std::string& name) {
        int n = 0;
        for (const auto& dialog : round->dialogs())
            n += dialog->name() == name && dialog->isOpen();
        return n;
    };
    for (int i = 0; i < 2; ++i) {
        menu->handleMessage("MENUHowToPlay", nullptr);
        menu->handleMessage("MENUSettings", nullptr);
    }
    EXPECT_EQ(count("DIALOG_HELP"), 2);
    EXPECT_EQ(count("DIALOG_SETTINGS"), 2);

    menu->handleMessage("MENUMap", nullptr);
    Vantor::Dialog* question = round->getDialog("Leave?");
    ASSERT_NE(question, nullptr);
    // The left button answers no: the question goes, but the menu below it stays and keeps input
    // paused.
    click(childOf(question, "BUTTON_LEFT"));
    ticks(16, 20);
    EXPECT_NE(round->getDialog("DIALOG_MENU"), nullptr) << "the menu stays";
    EXPECT_TRUE(round->inputPaused);

    // Set beforehand because the exit to the map is the one that clears it, so a cleared flag
    // shows which exit the yes led to.
    player->replayingRound = true;
    menu->handleMessage("MENUMap", nullptr);
    click(childOf(round->getDialog("Leave?"), "BUTTON_RIGHT"));
    EXPECT_FALSE(player->replayingRound) << "the exit to the map";
}

TEST_F(RoundTest, EachWayOutOfTheMenuAsksItsOwnQuestionAndItsYesSendsItsOwnExit)
{
    struct Case {
        const char* menuCommand;
        const char* question;
        const char* exitCommand;
    };
    for (const Case& c : {Case{"MENUMainMenu", "To the main menu?", "MENU_EXIT_TO_MAINMENU"},
                          Case{"MENUBlitzMenu", "To the blitz menu?", "MENU_EXIT_TO_BLITZMENU"},
                          Case{"MENUMap", "To the map?", "MENU_EXIT_TO_MAP"}}) {
        SCOPED_TRACE(c.menuCommand);
        startRound();
        round->handleMessage("MENU", nullptr);
        tick(16);
        Vantor::Dialog* menu = round->getDialog("DIALOG_MENU");
        ASSERT_NE(menu, nullptr);
        menu->handleMessage(c.menuCommand, nullptr);
        Vantor::Dialog* question = round->getDialog("Leave?");
        ASSERT_NE(question, nullptr);
        // The three questions share the header "Leave?", by which the dialog is found, so the text
        // of this label is what tells them apart.
        auto* message = childOf<Vantor::Label>(question, "MESSAGE");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text().str(), c.question);
        // Drops whatever was recorded while the menu and the question opened, so that the
        // comparison sees just the command sent by the yes button.
        round->received.clear();
        click(childOf(question, "BUTTON_RIGHT"));
        EXPECT_EQ(round->received, std::vector<std::string>{c.exitCommand});
        scenes->removeScene(round.get());
    }
}

TEST_F(RoundTest, TheResumeButtonResumesOnceAndALaterReleaseDoesNothingMore)
{
    startRound();
    round->pauseRequested = true;
    tick(16);
    Vantor::Dialog* pause = round->getDialog("DIALOG_PAUSE");
    ASSERT_NE(pause, nullptr);
    // 320 ms reach past the fade-in and the delayed mute, so that the button has a mute to undo.
    ticks(16, 20);
    ASSERT_TRUE(app->soundManager()->isMuted());

    click(childOf(pause, "BUTTON_RESUME"));
    EXPECT_FALSE(app->soundManager()->isMuted());
    // A release while the pause fades out: no second resume.
    pause->onLeftUp(Vantor::MouseMessageData(10, 10, 0));
    EXPECT_EQ(calls(), "closeAndUnpauseGame;");
    ticks(16, 20);
    EXPECT_EQ(round->getDialog("DIALOG_PAUSE"), nullptr);
    EXPECT_FALSE(round->inputPaused);
}

TEST_F(RoundTest, ThePauseClosedOverAnotherSceneResumesNothing)
{
    testing_support::LogCapture log;
    // No round was started here, so the callback finds none to resume and has to log that instead
    // of using a null scene.
    SceneGameBase::onPauseDialogClosed(nullptr, nullptr);
    EXPECT_TRUE(log.contains("no round"));
}

TEST_F(RoundTest, AResumeAfterThePauseShowsTheLockoutCursorAgain)
{
    startRound();
    for (int i = 0; i < 4; ++i)
        press(400, 100);
    round->pauseRequested = true;
    tick(16);
    // Takes the cursor away while the lockout itself still runs, since only 16 ms of its four
    // seconds have passed. The resume must put it back, or the player would see a normal cursor
    // whose clicks are ignored.
    round->lockoutCursor.withdraw();
    round->resumeAfterPause(false);
    EXPECT_EQ(window->chooseCursorId(), kLockCursor);
    EXPECT_FALSE(round->inputPaused);
}

TEST_F(RoundTest, QuickFindsNeedFourFindsOnceTheWindowHasMovedOn)
{
    startRound();
    // Plays a find at a given clock value. The clock counts down, so smaller values are later, and
    // the count is raised before the check as the check relies on both.
    auto find = [&](int clock) {
        round->clock = clock;
        ++round->foundCount;
        round->checkQuickFinds();
    };
    // Three finds at 1000, 1500 and 2000 ms after 300000: in the opening window the third is
    // already enough.
    find(299000);
    find(298500);
    EXPECT_FALSE(round->quickFindsFlag);
    find(298000);
    EXPECT_TRUE(round->quickFindsFlag);

    round->quickFindsFlag = false;
    round->foundCount = 0;
    // The window starts at 300000 again, but the first find comes 10 seconds later, so the window
    // has to move on. The finds at 289500 and 289000 are then not enough, and only the fourth, at
    // 288800 and 1200 ms after the first, raises the flag.
    round->quickWindowStart = 300000;
    find(290000);
    find(289500);
    find(289000);
    EXPECT_FALSE(round->quickFindsFlag);
    find(288800);
    EXPECT_TRUE(round->quickFindsFlag);
}

TEST_F(RoundTest, TheOpeningTutorialFollowsItsOrderAndMode)
{
    startRound();
    struct Case {
        int mode;
        int round;
        std::vector<int> seen;
        int tutorial;
    };
    // The result is the first tutorial of the mode's order not yet seen, or -1 for none. In mode 1
    // with 0 and 1 seen that is 2, and with all seven seen it is -1. Round 2 gives none even when
    // nothing was seen, mode 0 knows only number 6, and mode 255 has none.
    for (const Case& c : {Case{1, 1, {}, 0}, Case{1, 1, {0, 1}, 2}, Case{1, 1, {0, 1, 2, 4, 9, 5, 3}, -1},
                          Case{1, 2, {}, -1}, Case{0, 1, {}, 6}, Case{0, 1, {6}, -1}, Case{255, 1, {}, -1}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " round " << c.round << " seen " << c.seen.size());
        player->seenTutorial.fill(false);
        for (int n : c.seen)
            player->seenTutorial[static_cast<std::size_t>(n)] = true;
        round->mode = c.mode;
        round->round = c.round;
        EXPECT_EQ(round->nextTutorial(), c.tutorial);
    }
}

TEST_F(RoundTest, ATutorialOpensItsDialogPausesAndMarksItSeen)
{
    startRound();
    player->seenTutorial.fill(false);
    struct Case {
        int n;
        bool first;
        const char* dialog;
        const char* command;
    };
    // Numbers 8 and 10 have no dialog. For them the call must return false and leave the round
    // unpaused, and after the loop neither may be marked as seen, or it would count as shown
    // without the player having read it.
    for (const Case& c :
         {Case{0, true, "DIALOG_MEDIUM", "TUTORIAL_PLAY"}, Case{2, false, "DIALOG_MEDIUM_THERM", "TUTORIAL_CONTINUE_2"},
          Case{9, false, "DIALOG_MEDIUM_EXCLAMATION", "TUTORIAL_CONTINUE_9"}, Case{8, false, nullptr, nullptr},
          Case{10, false, nullptr, nullptr}}) {
        SCOPED_TRACE(c.n);
        // An earlier case leaves the round paused under its dialog, so the flag is lowered to show
        // what this call does.
        round->inputPaused = false;
        EXPECT_EQ(SceneGameBase::showTutorial(*round, c.n, c.first), c.dialog != nullptr);
        if (!c.dialog) {
            EXPECT_FALSE(round->inputPaused);
            continue;
        }
        EXPECT_TRUE(round->inputPaused);
        EXPECT_TRUE(player->seenTutorial[static_cast<std::size_t>(c.n)]);
        bool found = false;
        for (const auto& dialog : round->dialogs())
            found = found || (dialog->isOpen() && dialog->child("BUTTON_CENTER", true));
        EXPECT_TRUE(found);
    }
    EXPECT_FALSE(player->seenTutorial[8]);
    EXPECT_FALSE(player->seenTutorial[10]);
}

TEST_F(RoundTest, AContinueTutorialStopsTheWarningSoThatItCanStartAgain)
{
    startRound();
    round->clock = 9000;
    tick(16);
    ASSERT_TRUE(round->lowTimeWarning);
    ASSERT_TRUE(SceneGameBase::showTutorial(*round, 1, false));
    EXPECT_FALSE(round->lowTimeWarning) << "free to start again";
}

TEST_F(RoundTest, TheBonusModeKindComesFromTheTripsEntry)
{
    startRound();
    player->currentTrip = 3;
    struct Case {
        const char* script;
        const char* kind;
        int index;
    };
    // The entry is matched by a numeric tripOrder equal to the current trip, and the kind is the
    // part of modeType before the underscore: ELIMINATING_2 gives ELIMINATING, the name at index
    // 3. The hole before [2] and the plain 5 must be passed over without ending the search. A
    // modeType without an underscore, absent or not a string, a tripOrder given as a string, and a
    // nil table all give an empty kind and -1.
    for (const Case& c : {
             Case{"bonusTripData = { [2] = { { tripOrder = 3, modeType = 'ELIMINATING_2' } } }", "ELIMINATING", 3},
             Case{"bonusTripData = { { { tripOrder = 3, modeType = 'X' } } }", "", -1},
             Case{"bonusTripData = { { { tripOrder = 3 } } }", "", -1},
             Case{"bonusTripData = { { { tripOrder = 3, modeType = 7 } } }", "", -1},
             Case{"bonusTripData = { { { tripOrder = '3', modeType = 'SORTING_1' } } }", "", -1},
             Case{"bonusTripData = { 5, { { tripOrder = 3, modeType = 'SORTING_1' } } }", "SORTING", 1},
             Case{"bonusTripData = { { 'x' }, { { tripOrder = 4, modeType = 'PICKING_1' } } }", "", -1},
             Case{"bonusTripData = nil", "", -1},
         }) {
        SCOPED_TRACE(c.script);
        // Each script assigns the global table anew, so nothing of the previous case is left in
        // the Lua state.
        app->luaState()->runString(c.script);
        EXPECT_EQ(round->bonusModeKind(), c.kind);
        EXPECT_EQ(round->bonusModeIndex(), c.index);
    }
}

// Texts that name only some of the sixteen modes leave the others empty; a
// trip without bonus data must still find no mode there, or its bonus round
// opens an introduction with no text.
TEST(BonusModeIndex, AKindIsFoundByItsExactNameAndNoKindIsFoundNowhere)
{
    // The third name is left empty on purpose: a plain search for the empty kind would stop there
    // and return 2 instead of -1.
    const std::vector<std::string> names = {"PICKING", "SORTING", "", "MATCHING"};
    struct Case {
        const char* kind;
        int index;
    };
    for (const Case& c : {Case{"SORTING", 1}, Case{"MATCHING", 3}, Case{"sorting", -1}, Case{"X", -1}, Case{"", -1}}) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(nookery6::bonusModeIndexOf(names, c.kind), c.index);
    }
}

TEST_F(RoundTest, ASecondRoundLeavesBothNameListsAtSixteenAndItsNameSetsTheLocation)
{
    startRound();
    EXPECT_EQ(SceneGameBase::bonusModeNames().size(), 16u);
    // A value that neither name below stands for, so that the 5 can only have come from "L5". The
    // second node's name holds no location and must leave that 5 as it is.
    player->currentContainer = 9;
    Vantor::PropertyNode location("L5", "CountingRound");
    round->readProperties(&location);
    EXPECT_EQ(player->currentContainer, 5);
    Vantor::PropertyNode other("Nowhere", "CountingRound");
    round->readProperties(&other);
    EXPECT_EQ(player->currentContainer, 5);
    // Counted again after more properties were read, since a list that is appended to on each
    // reading would have grown beyond sixteen.
    EXPECT_EQ(SceneGameBase::bonusModeNames().size(), 16u);
}

struct TrophyCase {
    const char* what;
    int mode;
    // Runs after the shared set-up of the case and changes only what its condition needs; a trophy
    // of -1 means that none may be awarded.
    std::function<void(nookery6::Nookery6Player&, SceneGameBase&)> given;
    int trophy;
};

TEST_F(RoundTest, TheTrophyStepAwardsTheFirstConditionThatHolds)
{
    auto allOthers = [](nookery6::Nookery6Player& p, SceneGameBase&) {
        for (int& time : p.blitzBestTime)
            time = 60000;
    };
    // Each case differs from the set-up in what its trophy needs. The clock of 239999 is one
    // millisecond under four minutes, where the set-up's 250000 is above. With trophies 1 to 4
    // held, the round without a wrong click still qualifies for 4, but a held trophy is passed
    // over and the quick finds bring 11.
    const TrophyCase cases[] = {
        {"blitz, all other times", 0, allOthers, 7},
        {"blitz under four minutes", 0, [](auto&, auto& r) { r.clock = 239999; }, 14},
        {"blitz without wrong clicks", 0,
         [](auto&, auto& r) {
             r.clock = 250000;
             r.wrongClickMade = false;
         },
         5},
        {"standard, no wrong click", 1, [](auto&, auto& r) { r.roundOver = true; }, 4},
        {"standard, trophies 1-4 held", 1,
         [](auto& p, auto& r) {
             for (int t : {1, 2, 3, 4})
                 p.gotTrophy[static_cast<std::size_t>(t)] = true;
             r.roundOver = true;
             r.quickFindsFlag = true;
         },
         11},
        {"the game complete replaces it", 1,
         [](auto& p, auto& r) {
             p.completedEntireGame = true;
             r.roundOver = true;
         },
         8},
        {"not all served", 1, [](auto&, auto& r) { r.customersServed = 2; }, -1},
    };
    for (const TrophyCase& c : cases) {
        SCOPED_TRACE(c.what);
        player->gotTrophy.fill(false);
        player->blitzBestTime.fill(nookery6::Nookery6Player::kNoTime);
        player->completedEntireGame = false;
        startRound(c.mode);
        round->customerTarget = 3;
        round->customersServed = 3;
        // A blitz case starts with a wrong click so that trophy 5 cannot come before the one being
        // tested; a standard case starts without, which is the condition for trophy 4.
        round->wrongClickMade = c.mode == 0 ? true : false;
        round->hintPicturesFlag = false;
        if (c.mode == 0)
            round->clock = 250000;
        c.given(*player, *round);
        // Taken after the case's own changes, which may hand out trophies themselves, so the loop
        // below counts only what awardTrophy adds and fails on any extra one.
        const auto before = player->gotTrophy;
        round->awardTrophy();
        for (int t = 0; t < nookery6::Nookery6Player::kTrophies; ++t) {
            const auto i = static_cast<std::size_t>(t);
            EXPECT_EQ(player->gotTrophy[i] && !before[i], t == c.trophy) << t;
        }
        if (c.trophy > 0) {
            EXPECT_EQ(player->gotTrophyWhere[static_cast<std::size_t>(c.trophy)], 1);
            EXPECT_TRUE(round->inputPaused);
        }
        scenes->removeScene(round.get());
    }
}

TEST_F(RoundTest, TrophyZeroIsRecordedSilentlyAndTheRoundEnds)
{
    player->bonusRoundCompleted[14] = true;
    startRound();
    round->customerTarget = 1;
    round->customersServed = 1;
    // Without this, trophy 4 for a standard round free of wrong clicks could be awarded and open
    // its dialog.
    round->wrongClickMade = true;
    round->hintPicturesFlag = false;
    round->awardTrophy();
    EXPECT_TRUE(player->gotTrophy[0]);
    EXPECT_EQ(round->getDialog("DIALOG_MEDIUM_TROPHY"), nullptr);
    EXPECT_NE(round->getDialog("Gold"), nullptr) << "no trophy dialog: the round's end follows at once";
}

// Data without the trophy dialog's template.
class RoundWithoutTrophyDialogTest : public RoundTest {
protected:
    // Set in the constructor, which gtest runs before SetUp, so the reduced templates are in place
    // when the fixture starts up.
    RoundWithoutTrophyDialogTest() { dialogTemplates = roundDialogs("DIALOG_MEDIUM_TROPHY"); }
};

TEST_F(RoundWithoutTrophyDialogTest, TrophiesWithoutTheirDialogAreKeptAndTheRoundStillEnds)
{
    startRound();
    round->customerTarget = 1;
    round->customersServed = 1;
    round->wrongClickMade = false;
    round->roundOver = true;
    round->quickFindsFlag = true;
    round->hintPicturesFlag = false;
    // One call has to award both trophies and end the round: there is no dialog whose closing
    // would call the next step.
    round->awardTrophy();
    EXPECT_TRUE(player->gotTrophy[4]);
    EXPECT_TRUE(player->gotTrophy[11]) << "the next trophy follows as after a close";
    EXPECT_NE(round->getDialog("Gold"), nullptr) << "the round ends instead of standing paused";
}

TEST_F(RoundTest, TheEndOfTheGameGoesToTheVignetteOnceTrophyEightIsHeld)
{
    startRound();
    player->completedEntireGame = true;
    // With the game complete but trophy 8 not yet held, the same step would award that trophy
    // first; holding it lets the step go on to the vignette.
    player->gotTrophy[8] = true;
    round->awardTrophy();
    EXPECT_TRUE(player->seenEndgameVignette);
    EXPECT_FALSE(round->inputPaused);
}

// A section of that name with one resource that counts as loaded.
std::shared_ptr<Vantor::ResourceSection> loadedSection(Vantor::ResourceManager& resources, const std::string& name)
{
    auto section = std::make_shared<Vantor::ResourceSection>();
    section->setName(name);
    auto bytes = std::make_shared<Vantor::ResourceFileBytes>();
    // Marked as loaded without reading a file, so that an unload by the round shows up in
    // isLoaded.
    bytes->markLoaded();
    section->addResource("BYTES", bytes);
    resources.addSection(section);
    return section;
}

TEST_F(RoundTest, OnlyTheExitToTheMapClearsTheReplayAndEveryExitUnloadsTheRoundsSection)
{
    struct Case {
        int target;
        bool replayingAfter;
        bool unloaded;
    };
    // Target 7 is no exit: the round stays on screen, so its pictures stay.
    for (const Case& c :
         {Case{0, false, true}, Case{1, true, true}, Case{2, true, true}, Case{3, true, true}, Case{7, true, false}}) {
        SCOPED_TRACE(c.target);
        Vantor::ResourceManager& resources = *app->resourceManager();
        // The two sections named after the round must go on an exit. The third has the name both
        // of them begin with, so unloading by too short a prefix would take it as well.
        const auto own = loadedSection(resources, "scenegame_1_L1");
        const auto extra = loadedSection(resources, "scenegame_1_L1_ani");
        const auto shared = loadedSection(resources, "scenegame");
        startRound();
        player->replayingRound = true;
        round->exitToScene(c.target);
        EXPECT_EQ(player->replayingRound, c.replayingAfter);
        EXPECT_EQ(!own->isLoaded(), c.unloaded);
        EXPECT_EQ(!extra->isLoaded(), c.unloaded);
        EXPECT_TRUE(shared->isLoaded()) << "every round's section stays";
        scenes->removeScene(round.get());
    }
}

TEST_F(RoundTest, TheBestTimesExitShowsTheScreenItPrepared)
{
    startRound(0);
    player->currentContainer = 6;
    // Made before the exit, so a lookup by name could find this screen instead of the one on which
    // the exit set the new time and location 6.
    Vantor::SmartPtr<Vantor::Scene> older = scenes->createScene("SCENE_BLITZ_TIMES", "");
    round->exitToScene(3);
    auto* times = dynamic_cast<nookery6::SceneBlitzTimes*>(scenes->requestedScene());
    ASSERT_NE(times, nullptr);
    EXPECT_NE(times, older.get()) << "not an older screen of that name";
    EXPECT_TRUE(times->newBestTime);
    EXPECT_EQ(times->newBestLocation, 6);
    int made = 0;
    for (const auto& scene : scenes->scenes())
        made += scene->name() == "SCENE_BLITZ_TIMES";
    EXPECT_EQ(made, 2) << "the older one and the prepared one, no third";
}

// The switch to the story vignette queues the next trip's vignette dialog,
// unless this was the last trip or every round is done.
TEST_F(RoundTest, TheVignettePreloadsTheNextTripsDialogUnlessTheGameIsDone)
{
    struct Case {
        int trip;
        bool allRoundsDone;
        bool preloaded;
    };
    for (const Case& c : {Case{3, false, true}, Case{16, false, false}, Case{3, true, false}}) {
        SCOPED_TRACE(testing::Message() << "trip " << c.trip << (c.allRoundsDone ? ", all done" : ""));
        Vantor::ResourceManager& resources = *app->resourceManager();
        auto next = std::make_shared<Vantor::ResourceSection>();
        // The section of the following trip: trip 3 gives "scenevignetteDialog_Trip4". For trip 16
        // a section 17 is added too, so that only the rule for the last trip keeps it from being
        // queued.
        next->setName("scenevignetteDialog_Trip" + std::to_string(c.trip + 1));
        next->addResource("BYTES", std::make_shared<Vantor::ResourceFileBytes>());
        resources.addSection(next);
        startRound();
        player->currentTrip = c.trip;
        // Gives every round a score of 10 to count as done, or 0 to take that back, because the
        // player keeps the scores of the previous case.
        for (int location = 1; location <= nookery6::Nookery6Player::kLocations; ++location)
            for (int n = 1; n <= nookery6::Nookery6Player::kRounds; ++n)
                player->setRoundScore(location, n, c.allRoundsDone ? 10 : 0);
        {
            // The loader cannot take the section while the lock is held.
            Vantor::MutexLock hold(resources.lock());
            // Forgets earlier loading, so that a progress below 1 can only come from what
            // goToVignette queues. The lock held above keeps that from finishing before it is
            // read.
            resources.clearLoadProgress();
            round->goToVignette();
            EXPECT_EQ(resources.getLoadProgress() < 1.0f, c.preloaded);
            resources.clearLoadProgress();
        }
        scenes->removeScene(round.get());
    }
}

TEST_F(RoundTest, TheProximityKindFollowsTheTypeWord)
{
    struct Case {
        const char* word;
        int kind;
        bool needle;
    };
    // The word must match exactly, so "Spinner" gives -1 like the empty word, and of the three
    // known words only "spinner" has a needle.
    for (const Case& c : {Case{"spinner", 7, true}, Case{"animator", 8, false}, Case{"pointer", 6, false},
                          Case{"Spinner", -1, false}, Case{"", -1, false}}) {
        SCOPED_TRACE(c.word);
        const nookery6::ProximityKind kind = nookery6::proximityKind(c.word);
        EXPECT_EQ(kind.kind, c.kind);
        EXPECT_EQ(kind.hasNeedle, c.needle);
    }
}

TEST_F(RoundTest, AFreePointAvoidsVisibleChildrenAndGivesUpAfterFiveHundredTries)
{
    startRound();
    Vantor::SmartPtr<Vantor::Sprite> node = new Vantor::Sprite(100.0f, 100.0f, 50.0f, 50.0f);
    // The child is placed relative to its parent, so it covers y 100 to 125 of a node that reaches
    // from 100 to 150, and a free point must lie at 125 or below it on the screen.
    Vantor::SmartPtr<Vantor::Sprite> cover = new Vantor::Sprite(0.0f, 0.0f, 50.0f, 25.0f);
    cover->becomeChildOf(node.get());
    Vantor::Point_t<float> point;
    ASSERT_TRUE(SceneGameBase::findFreePoint(*node, point));
    EXPECT_TRUE(SceneGameBase::isPointClear(*node, point));
    EXPECT_GE(point.y, 125.0f);

    // Now the child covers the whole node and no try can succeed, so the search must end by itself
    // and return false.
    cover->setSize(50.0f, 50.0f);
    EXPECT_FALSE(SceneGameBase::findFreePoint(*node, point));
}

} // namespace
