// The bonus round's flow: its start, each set, the presses on junk, the
// named messages of its buttons, dialogs and script, right and wrong
// answers, the win and the way out.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/Rand.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scene/Sprite.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/bonus/SceneGameBonus.h"
#include "games/nookery6/dialogs/DialogMedium.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/screens/SceneChanges.h"
#include "games/nookery6/screens/ScreenServices.h"

#include <algorithm>
#include <limits>

namespace nookery6 {

namespace {

constexpr int kMusicStepDelayMs = 100;
constexpr int kMusicFadeOutMs = 100;
constexpr int kMusicDelayMs = 200;
constexpr int kMusicFadeInMs = 100;
// The bonus music opens with the kit's loop flag alone.
constexpr int kBonusMusicFlags = 2;
// Goes to awaitScript twice, as its third argument and again as a value for the script itself, so
// that both sides work with the same time. kCheckResultsDelayMs is used the same way.
constexpr int kReallyStartDelayMs = 50;
constexpr int kCheckResultsDelayMs = 100;
constexpr int kConsoleSparkleFadeMs = 200;
// Upper bound of the number endRound appends to "BONUS_WIN_BODY_". Raising it needs label texts
// for the new numbers.
constexpr int kWinBodies = 5;
constexpr const char* kMusicStep = "StartMusicLoop";

} // namespace

// Prepares the scene but leaves play switched off. The drawer is set up and the slot counts are
// cleared before beginRound fills the drawer, and play is turned on later by the message "Delay
// really start round".
void SceneGameBonus::onActivated()
{
    SceneGameBase::onActivated();
    if (timerLabel)
        timerLabel->setVisible(false);
    m_ContainerNumber = 1;
    if (std::shared_ptr<Nookery6Player> player = currentNookery6Player()) {
        // The script's table is read defensively: a missing table, a missing entry for the trip or
        // a useContainer that is no number leaves the container at 1. A number is held to the
        // range -1000 to 1000, so 2500 becomes 1000.
        Vantor::LuaVar table = luaGlobal("containerToUse").get();
        Vantor::LuaVar entry = table.isTable() ? table.getField(player->currentTrip).get() : Vantor::LuaVar();
        Vantor::LuaVar use = entry.isTable() ? entry.getField("useContainer").get() : Vantor::LuaVar();
        if (use.isNumber())
            m_ContainerNumber = std::clamp(Vantor::saturatedInt(use.toNumber()), -1000, 1000);
    }
    setUpDrawer();
    // Introduced: no clicks, no clock, until the set really starts.
    playActive = false;
    clockStopped = true;
    for (const auto& checkmark : m_SetCheckmarks)
        if (checkmark)
            checkmark->setVisible(false);
    clearSlotCounts();
    beginRound();
    resetIdleDelay(false);
}

// Only books the step; onStep picks the music when the step comes back under the same name.
void SceneGameBonus::scheduleMusicStep() { scheduleStep(kMusicStepDelayMs, kMusicStep); }

// Does not turn play on itself. "ReallyStartBonusMode" refreshes the console and waits on a
// script, whose message "Delay really start round" then releases input and clock. When the
// tutorial opens, that message is not sent from here.
void SceneGameBonus::beginRound()
{
    clearCollectionTray();
    scheduleMusicStep();
    fillDrawer();
    createGoalItem();
    // Without its dialog (no mode for the trip) the round starts at once.
    if (!showTutorial(*this, kBonusIntroTutorial, true))
        deliverLater("ReallyStartBonusMode", 0);
}

// Later sets have no introduction, so this turns input, play and clock on directly instead of
// going through the start messages. The caller has already raised m_CurrentSet and dropped the old
// goal item.
void SceneGameBonus::beginNextSet()
{
    clearCollectionTray();
    scheduleMusicStep();
    fillDrawer();
    createGoalItem();
    refreshConsole();
    inputPaused = false;
    playActive = true;
    clockStopped = false;
}

// Starts the same trip again without the tutorial, which is why the three play flags are set here.
// Without a player the scene's own round number stands in for the trip. The player's
// replayingRound mark stays set until winBonusRound clears it.
void SceneGameBonus::replayRound()
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    if (player)
        player->replayingRound = true;
    setMode(kBonusMode, player ? player->currentTrip : round);
    clearCollectionTray();
    hideAllJunk();
    scheduleMusicStep();
    fillDrawer();
    createGoalItem();
    inputPaused = false;
    playActive = true;
    clockStopped = false;
}

void SceneGameBonus::refreshConsole()
{
    updateLegend();
    updateConsoleCounter();
    updateRunningTotal();
}

// Handles the music step alone and passes other names to the base class. Without a sound manager
// or the stream the step ends quietly and the round goes on without this music.
void SceneGameBonus::onStep(const std::string& name)
{
    if (name != kMusicStep) {
        SceneGameBase::onStep(name);
        return;
    }
    std::shared_ptr<Vantor::SoundManager> sound = gameSoundManager();
    const auto& resources = Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    std::shared_ptr<Vantor::SoundStream> music =
        resources ? resources->getSoundStream("music", "MUSIC_BONUS_LOOP") : nullptr;
    if (!sound || !music)
        return;
    // The step is booked again for each new set, on a replay and when a dialog closes. If the
    // bonus music is already the current stream, only its volume is brought back to full, so it
    // does not start over.
    if (sound->currentStream() == music)
        sound->setStreamVolume(music, 1.0f);
    else
        sound->crossfadeTo(music, kMusicFadeOutMs, 1.0f, kMusicFadeInMs, kMusicDelayMs, kBonusMusicFlags);
}

// Refuses presses once the round is won and while a wrong answer is being sent back (bonusBusy).
// Otherwise the first junk item found in clickedItems is handled and the rest of the list is
// dropped, so one press picks at most one item.
bool SceneGameBonus::onItemClicked(const Vantor::MouseMessageData& at)
{
    if (roundOver || bonusBusy)
        return false;
    SceneGameBase::onItemClicked(at);
    for (const auto& item : clickedItems) {
        if (item->itemType != FindableItem::kJunk)
            continue;
        // The loop variable refers to an entry of clickedItems, so clear() would leave it
        // dangling. This pointer of its own keeps the item alive through onJunkClicked.
        Vantor::SmartPtr<FindableItem> junk = item;
        clickedItems.clear();
        return onJunkClicked(*junk);
    }
    return false;
}

// Works off itemsUnderClick one item per update, and only while nothing is travelling, because
// travellingItem has room for a single flight. Items still queued when the set is complete are
// thrown away.
void SceneGameBonus::update(int elapsedMs)
{
    SceneGameBase::update(elapsedMs);
    if (inputPaused)
        return;
    updateDrawer(elapsedMs);
    if (travellingItem || itemsUnderClick.empty())
        return;
    if (isSetComplete()) {
        itemsUnderClick.clear();
        return;
    }
    // Taken as a pointer of its own before the entry is erased, so the item lives until
    // onJunkClicked returns.
    Vantor::SmartPtr<FindableItem> item = itemsUnderClick.front();
    itemsUnderClick.erase(itemsUnderClick.begin());
    onJunkClicked(*item);
}

// Much of the round runs as chains of messages. A pick lands with "arrivedAtCollectionTray" and is
// judged by "checkResultsOfLastClick"; an item sent back goes through "bounceJunk" and
// "cleanUpReturnedJunk". The names are matched as plain text, so a changed name must also change
// where it is sent. Unknown names go to the base class.
void SceneGameBonus::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "Replay new bonus round") {
        clearBonusRound();
    } else if (command == "AllowShakeButton") {
        enableNudgeButton(true);
    } else if (command == "StopNudgingContainerBottom") {
        enableNudgeButton(true);
        m_Nudging = false;
    } else if (command == "closeAndUnpauseGame") {
        inputPaused = false;
        if (animationGroup())
            animationGroup()->setPaused(false);
        scheduleMusicStep();
    } else if (command == "Do nudge") {
        auto* nudge = dynamic_cast<Vantor::Button*>(nudgeButtonNode());
        // A second nudge is refused until "StopNudgingContainerBottom" clears m_Nudging.
        // "AllowShakeButton" enables the button but does not clear that flag.
        if (m_Nudging || m_DrawerHeld || !nudge || !nudge->isEnabled())
            return;
        nudge->setEnabled(false);
        m_Nudging = true;
        grabHandCursor.withdraw();
        nudgeContainer();
        kickJunk();
        if (hintSparkle)
            hintSparkle->setVisible(false);
    } else if (command == "Replay bonus round") {
        replayRound();
    } else if (command == "ReallyStartBonusMode") {
        refreshConsole();
        awaitScript("delayReallyStartRound", "Delay really start round", kReallyStartDelayMs,
                    static_cast<Vantor::GameNode*>(this), kReallyStartDelayMs);
    } else if (command == "Delay start round") {
        beginRound();
    } else if (command == "Delay really start round") {
        inputPaused = false;
        playActive = true;
        clockStopped = false;
    } else if (command == "RejumbleJunk") {
        rejumbleJunk();
    } else if (command == "wrongAnswers") {
        startReturningWrongItems();
    } else if (command == "bounceJunk") {
        bounceReturnedJunk();
    } else if (command == "EmptyMovingJunkVarNow") {
        // Opens the way for the next flight: update and sendTrayItemBack both hold off while
        // travellingItem is set.
        travellingItem = nullptr;
    } else if (command == "reverseGoodJobStamper") {
        callRoundScript("reverseGoodJobStamper", static_cast<Vantor::GameNode*>(stamper.get()));
    } else if (command == "cleanUpReturnedJunk") {
        cleanUpReturnedJunk();
        // Each returned item asks for one more "sendToContainer" while the count is above 0, then
        // lowers it. With a count of 2, the first return asks for another item and leaves 1; the
        // second asks again, reaches 0 and has bonusBusy turned off. At 0 a return asks for
        // nothing further. A request that meets an empty tray does nothing.
        if (itemMovesUnderWay > 0) {
            awaitScript("delaySendToContainer", "sendToContainer", 0, static_cast<Vantor::GameNode*>(this));
            if (--itemMovesUnderWay == 0)
                awaitScript("delayTurningOffWrongAnswerBoolean", "delayTurningOffWrongAnswerBoolean", 0,
                            static_cast<Vantor::GameNode*>(this));
        }
        updateRunningTotal();
        updateConsoleCounter();
    } else if (command == "startSubsequentRounds") {
        // The place where the set number moves on between sets. The subset count goes back to 1
        // with it, and a step from 0 to 1 starts no next set, since beginNextSet is for the second
        // set onwards.
        ++m_CurrentSet;
        dropGoalItem();
        m_CurrentSubset = 1;
        if (m_CurrentSet > 1)
            beginNextSet();
    } else if (command == "updateCollectionTrayGrandSetTotals") {
        updateConsoleCounter();
    } else if (command == "updateReturnArrow") {
        updatePutBackButton();
    } else if (command == "updateConsoleAndGoalForNextSet") {
        ++m_CurrentSubset;
        createGoalItem();
        refreshConsole();
    } else if (command == "Return to map") {
        returnToMap();
    } else if (command == "dropJunkOutOfCollectionTray") {
        dropJunkOutOfTray();
    } else if (command == "arrivedAtCollectionTray") {
        // The copy joins trayItems before the message that empties travellingItem, so one of the
        // two holds it throughout. Judging comes a little later, with the item already counted in
        // the tray.
        if (travellingItem)
            trayItems.push_back(travellingItem);
        awaitScript("delayEmptyingMovingJunk", "EmptyMovingJunkVarNow", 0, static_cast<Vantor::GameNode*>(this));
        updatePutBackButton();
        awaitScript("checkResultsOfLastClick", "checkResultsOfLastClick", kCheckResultsDelayMs,
                    static_cast<Vantor::GameNode*>(this), kCheckResultsDelayMs);
    } else if (command == "checkResultsOfLastClick") {
        judgeTray();
    } else if (command == "clearOutCollectionTray" || command == "clearCollectionTray"
               || command == "DelayClearingCollectionTray") {
        clearCollectionTray();
    } else if (command == "doEndRoundDialog") {
        endRound();
    } else if (command == "delayTurningOffWrongAnswerBoolean") {
        bonusBusy = false;
    } else if (command == "sendToContainer") {
        sendTrayItemBack();
    } else {
        SceneGameBase::handleMessage(command, sender);
    }
}

// Decides what the latest pick led to. A set with a single subset is judged after each arrival; a
// set with several waits until isSubsetReady says so. The outcome is nothing yet, a wrong answer,
// the next subset, the next set or the win, and all but the win itself are handed on through
// script waits.
void SceneGameBonus::judgeTray()
{
    updateConsoleCounter();
    updateRunningTotal();
    if (isSingleSubsetSet()) {
        if (isSetComplete()) {
            if (!isTrayAtTarget())
                return;
            showSetCheckmark();
            stampGoodJob();
            dropGoalItem();
            // The next set is counted once, by "startSubsequentRounds", as
            // after a set judged in subsets; only the last set counts here.
            if (m_CurrentSet + 1 > getNumSets()) {
                ++m_CurrentSet;
                winBonusRound();
            } else {
                awaitScript("wonSet", "startSubsequentRounds", 0, static_cast<Vantor::GameNode*>(this));
            }
            return;
        }
        // An unfinished set is not wrong in itself, as more picks may follow. In MATCHING mode a
        // pair that differs can be told at once, which takes two items in the tray.
        if (!isBonusMode("MATCHING") || trayItems.size() < 2)
            return;
        const FindableItem& last = *trayItems[trayItems.size() - 1];
        const FindableItem& previous = *trayItems[trayItems.size() - 2];
        bool differ = false;
        // In MATCHING_1 the set decides which tag is compared: tag index 1 in set 2, index 2 in
        // set 3. Both items must have enough tags, or the pair is not called different. MATCHING_2
        // and MATCHING_3 compare the image names of the first two tray items instead.
        if (isBonusVariant("MATCHING_1") && m_CurrentSet == 2)
            differ = last.tagCount() >= 2 && previous.tagCount() >= 2 && last.tagAt(1) != previous.tagAt(1);
        else if (isBonusVariant("MATCHING_1") && m_CurrentSet == 3)
            differ = last.tagCount() >= 3 && previous.tagCount() >= 3 && last.tagAt(2) != previous.tagAt(2);
        else if (isBonusVariant("MATCHING_2") || isBonusVariant("MATCHING_3"))
            differ = trayItems[1]->getImageName() != trayItems[0]->getImageName();
        if (differ) {
            bonusBusy = true;
            markWrongAnswer();
        }
        return;
    }
    if (!isSubsetReady())
        return;
    if (!isSetComplete()) {
        // Set before the items start back, so that onItemClicked refuses presses meanwhile.
        // "delayTurningOffWrongAnswerBoolean" lifts it.
        bonusBusy = true;
        markWrongAnswer();
        return;
    }
    // Subsets count from 1. With a total of 3, subset 2 gives 3 <= 3 and leads to another goal;
    // subset 3 gives 4 <= 3, which fails, and the set is finished.
    if (m_CurrentSubset + 1 <= getTotalSubsets()) {
        awaitScript("wonSet", "updateConsoleAndGoalForNextSet", 0, static_cast<Vantor::GameNode*>(this));
        return;
    }
    showSetCheckmark();
    stampGoodJob();
    if (m_CurrentSet + 1 > getNumSets())
        winBonusRound();
    else
        awaitScript("startWinBonusSessionBeforeNextSet", "startSubsequentRounds", 0,
                    static_cast<Vantor::GameNode*>(this));
}

// Sets how many returns will each ask for a further one, then starts them by message. MATCHING
// uses 1; other modes use the tray's size, and only when the tray holds exactly the number to
// find.
void SceneGameBonus::markWrongAnswer()
{
    if (isBonusMode("MATCHING")) {
        itemMovesUnderWay = 1;
    } else if (static_cast<int>(trayItems.size()) == numToFindOrNone()) {
        itemMovesUnderWay = static_cast<int>(trayItems.size());
    } else {
        return;
    }
    awaitScript("delayWrongAnswers", "wrongAnswers", 0, static_cast<Vantor::GameNode*>(this));
}

void SceneGameBonus::showSetCheckmark()
{
    // Sets count from 1 and the checkmarks from 0, so set 2 shows m_SetCheckmarks[1]. A set
    // without a checkmark shows nothing.
    const int index = m_CurrentSet - 1;
    if (index < 0 || index >= static_cast<int>(m_SetCheckmarks.size()) || !m_SetCheckmarks[index])
        return;
    m_SetCheckmarks[index]->becomeChildOf(this);
    m_SetCheckmarks[index]->setVisible(true);
}

// Relies on showSetCheckmark having run first: once the third checkmark is visible no stamp is
// made, so finishing set 3 goes on without one.
void SceneGameBonus::stampGoodJob()
{
    const bool thirdShown = m_SetCheckmarks.size() >= 3 && m_SetCheckmarks[2] && m_SetCheckmarks[2]->isVisible();
    if (!goodJobNode || !stamper || thirdShown)
        return;
    stamper->becomeChildOf(this);
    goodJobNode->becomeChildOf(this);
    goodJobNode->moveBehind(stamper.get());
    callRoundScript("stampGoodJobStamper", static_cast<Vantor::GameNode*>(stamper.get()),
                    static_cast<Vantor::GameNode*>(goodJobNode.get()), static_cast<Vantor::GameNode*>(this));
    callRoundScript("delayStamperSound", static_cast<Vantor::GameNode*>(this));
}

// roundOver is set early because it blocks further presses and later makes endRound choose the win
// dialog. The win is written to the player here, but saved to the profile by returnToMap.
void SceneGameBonus::winBonusRound()
{
    grabHandCursor.withdraw();
    roundOver = true;
    dropJunkOutOfTray();
    playBonusSound("SOUND_BONUSMODE_WON");
    playActive = false;
    if (std::shared_ptr<Nookery6Player> player = currentNookery6Player()) {
        player->replayingRound = false;
        const int trip = player->currentTrip;
        if (trip >= 1 && trip <= Nookery6Player::kBonusTrips)
            player->setBonusRoundCompleted(trip, true);
        // The trip's own entry counts the win (the list keeps one entry
        // per location). The count comes from the saved profile, any int:
        // it stops at the largest.
        if (trip >= 1 && trip <= Nookery6Player::kTrips) {
            // Trips count from 1 and the list from 0, so trip 1 uses entry 0. The range check
            // above keeps the index inside the list.
            int& wins = player->blitzLocationCompleted[static_cast<std::size_t>(trip - 1)];
            if (wins < std::numeric_limits<int>::max())
                ++wins;
        }
    }
    awaitScript("doEndRoundDialog", "doEndRoundDialog", 0, static_cast<Vantor::GameNode*>(this));
}

// Opens the win dialog if the round was won, or the lose dialog if the clock has run out. With
// time left and no win there is nothing to show. Input is paused only when a dialog really opened,
// so a failed one does not lock the scene.
void SceneGameBonus::endRound()
{
    Vantor::SmartPtr<DialogMedium> dialog;
    if (roundOver) {
        Vantor::Rand* random = Vantor::gApplication ? Vantor::gApplication->random().get() : nullptr;
        // Without a random source the first body text is used.
        const int n = random ? random->nextInt(1, kWinBodies) : 1;
        dialog = DialogMedium::open(labelText("BONUS_WIN_HEADER"), labelText("BONUS_WIN_BODY_" + std::to_string(n)),
                                    true, "Return to map", "", "", "DIALOG_MEDIUM");
        if (dialog)
            dialog->setCenterButtonImage(defaultImage("BUTTON_MAP"));
    } else {
        if (clock > 0)
            return;
        dialog = DialogMedium::open(labelText("BONUS_LOSE_HEADER"), labelText("BONUS_LOSE_BODY"), false, "",
                                    "Replay bonus round", "Replay bonus round", "DIALOG_MEDIUM");
        if (dialog) {
            dialog->setLeftButtonImage(defaultImage("BUTTON_REPLAY"));
            dialog->setRightButtonImage(defaultImage("BUTTON_REPLAY"));
        }
    }
    if (!dialog)
        return;
    dialog->becomeChildOf(this);
    dialog->show();
    inputPaused = true;
}

void SceneGameBonus::onRoundOver() { stopClockAndAwardTrophy(); }

// Input goes off first and the save comes before the change of scene, so a win just recorded is in
// the saved data when the map opens.
void SceneGameBonus::returnToMap()
{
    setInputActive(false);
    if (Vantor::gApplication && Vantor::gApplication->playerManager())
        Vantor::gApplication->playerManager()->save();
    enterTravelMap();
}

void SceneGameBonus::clearBonusRound()
{
    clearCollectionTray();
    removeAllJunk();
    if (m_Legend)
        m_Legend->setVisible(false);
    if (m_PutBackButton) {
        m_PutBackButton->setEnabled(false);
        m_PutBackButton->setVisible(false);
    }
}

// Runs as the method modifier that sparkleConsole hangs on each sparkle's fade. It takes no
// argument, so m_NextConsoleSparkle remembers whose turn it is.
void SceneGameBonus::onConsoleSparkleDone()
{
    if (m_ConsoleSparkles.empty())
        return;
    if (m_NextConsoleSparkle < 0 || m_NextConsoleSparkle >= static_cast<int>(m_ConsoleSparkles.size()))
        m_NextConsoleSparkle = 0;
    Vantor::Sprite* sparkle = m_ConsoleSparkles[m_NextConsoleSparkle].get();
    if (sparkle) {
        // Running animations are dropped first, so that none works against the new fade, which
        // starts from the alpha the sparkle has now.
        sparkle->cancelAnimations();
        if (animationGroup())
            animationGroup()->addChild(
                Vantor::ModifierAlpha::create(sparkle, sparkle->color().alpha(), 0.0f, kConsoleSparkleFadeMs));
    }
    // Steps 0, 1, 2 and back to 0, even past an empty slot. With just two sparkles the index
    // reaches 2, which the range check above turns into 0 on the next call.
    m_NextConsoleSparkle = (m_NextConsoleSparkle + 1) % 3;
}

} // namespace nookery6
