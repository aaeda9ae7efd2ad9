// The round's clock, the pause and the menu, and its handling of presses.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/ModifierBlink.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/Sprite.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundLookup.h"
#include "engine/sound/SoundNode.h"
#include "games/nookery6/rounds/ItemState.h"
#include "games/nookery6/rounds/ProximitySensor.h"
#include "games/nookery6/rounds/SceneGameBase.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/PauseSound.h"

namespace nookery6 {

namespace {

constexpr int kClockBlinkMs = 500;
constexpr int kQuickWindowMs = 3000;
constexpr int kQuickFinds = 3;

const nookery_shared::RoundRules& rules() { return nookery_shared::kNookery6Rounds; }

// Having no window counts as active, so that the clock is not held up by a missing window.
bool windowActive()
{
    const auto& window = Vantor::gApplication ? Vantor::gApplication->gameWindow() : nullptr;
    return !window || window->active;
}

// Shows or hides, enables or disables a button of the menu; a missing one
// is logged and skipped.
void setMenuButton(Vantor::Dialog& menu, const char* name, bool shown, bool enabled)
{
    auto* button = nookery_shared::templateChildAs<Vantor::Button>(menu, name);
    if (!button)
        return;
    button->setVisible(shown);
    button->setEnabled(enabled);
}

} // namespace

void SceneGameBase::update(int elapsedMs)
{
    // The base class is updated even while the round is paused; only the round's own clock and
    // countdown stand still.
    SceneNookery6::update(elapsedMs);
    // Returning here leaves pauseRequested and menuRequested set, so a request made during a pause
    // is handled on the first update after it.
    if (inputPaused) {
        if (proximitySensor && proximitySensor->beepSound)
            proximitySensor->beepSound->stop(false);
        return;
    }
    const bool inactive = !windowActive();
    if (pauseRequested || menuRequested || inactive) {
        openRequestedDialog(inactive);
        // Cleared only after the call, which reads both flags, and cleared even when no dialog
        // opened, so a failed request is not repeated on each update.
        pauseRequested = false;
        menuRequested = false;
    }
    // If a dialog has just opened, inputPaused is already set and the clock does not count this
    // frame.
    updateTimer(elapsedMs);
    idleCountdown -= elapsedMs;
    // Fires on each update while the countdown is at or below zero, so onIdle has to see that it
    // is raised again.
    if (idleCountdown <= 0)
        onIdle(0);
}

void SceneGameBase::openRequestedDialog(bool inactive)
{
    Vantor::SmartPtr<Vantor::Dialog> dialog;
    // The menu opens only when nothing else asks for a stop. A pause request or an inactive window
    // wins over it and gives the pause dialog, provided no other dialog is open.
    if (menuRequested && !pauseRequested && !inactive) {
        dialog = createDialog("DIALOG_MENU");
        if (dialog) {
            const bool blitz = mode == kBlitzMode;
            // A due bonus round leaves the map button visible but disabled, so the player cannot
            // leave for the map through it.
            const bool bonusDue = !blitz && bonusRoundDue();
            setMenuButton(*dialog, "BUTTON_BlitzMenu", blitz, true);
            setMenuButton(*dialog, "BUTTON_MAP", !blitz, !blitz && !bonusDue);
        }
    } else if (dialogs().empty()) {
        dialog = createDialog("DIALOG_PAUSE");
    }
    if (!dialog)
        return;
    dialog->becomeChildOf(this);
    dialog->show();
    inputPaused = true;
}

void SceneGameBase::updateTimer(int elapsedMs)
{
    if (clockStopped || inputPaused || !windowActive() || !dialogs().empty())
        return;
    const bool bonusDue = bonusRoundDue();
    if (countsDown) {
        clock -= elapsedMs;
        // Clamps the overshoot: 10 ms left and a 16 ms frame give -6, shown as 0. A round with the
        // bonus due must end inside this block, because the code further down returns early for
        // it; other rounds end at the last test of the method.
        if (clock < 0) {
            clock = 0;
            checkQuickFinds();
            if (bonusDue) {
                stopLowTimeWarning();
                playRoundSound("SFX_UI_clock_expire");
                onRoundOver();
            }
        }
    } else {
        clock += elapsedMs;
    }
    if (timerLabel)
        timerLabel->setText(Vantor::UTF8String(Vantor::formatTime(clock)));
    if (bonusDue || !countsDown)
        return;
    if (nookery_shared::startsLowTimeWarning(rules(), clock, countsDown, lowTimeWarning)) {
        if (lowTimeBar && animationGroup())
            animationGroup()->addChild(
                Vantor::ModifierBlink::create(lowTimeBar.get(), 0.0f, 1.0f, kClockBlinkMs, kClockBlinkMs, 0, 0));
        // Made at the first warning and kept, so later warnings play the same node and
        // stopLowTimeWarning can reach it.
        if (!clockSound)
            clockSound = new Vantor::SoundNode(Vantor::getSound("scenegame", "SFX_UI_clock_10seconds"));
        clockSound->play(1.0f, 0.0f, 1.0f, true);
        lowTimeWarning = true;
    }
    // onRoundOver has to lead to clockStopped being set, as stopClockAndAwardTrophy does;
    // otherwise the next update would end the round again.
    if (clock <= 0) {
        stopLowTimeWarning();
        playRoundSound("SFX_UI_clock_expire");
        onRoundOver();
    }
}

// Leaves lowTimeWarning as it is. A caller that wants the warning to be able to start again must
// clear the flag itself, as showTutorial does.
void SceneGameBase::stopLowTimeWarning()
{
    if (clockSound)
        clockSound->stop(false);
    if (lowTimeBar)
        lowTimeBar->cancelAnimations();
}

void SceneGameBase::checkQuickFinds()
{
    // The absolute value makes this work for clocks running either way. A window opened at 200000
    // and checked at 198000 is 2000 ms old: 3 finds set the flag and keep the window, while a
    // fourth find sets it and starts a new one. After more than 3000 ms the count starts over from
    // the current clock.
    const int window = std::abs(clock - quickWindowStart);
    if (window <= kQuickWindowMs) {
        if (foundCount >= kQuickFinds)
            quickFindsFlag = true;
        if (foundCount <= kQuickFinds)
            return;
    }
    foundCount = 0;
    quickWindowStart = clock;
}

void SceneGameBase::onMessage(const Vantor::Message& message)
{
    // Messages only leave a request; update opens the dialog. Losing the focus asks for nothing if
    // the round is already paused, so no second pause follows when it resumes.
    if (message.type() == Vantor::kMsgPauseKey) {
        pauseRequested = true;
    } else if (message.type() == Vantor::kMsgActivationChanged) {
        auto active = Vantor::Message::boolData(message);
        if (active && !active->value && !getDialog("DIALOG_PAUSE") && !inputPaused)
            pauseRequested = true;
    }
}

void SceneGameBase::onPauseDialogClosed(Vantor::ToStringable*, Vantor::ToStringable*)
{
    // Ignores both arguments and takes the current scene, which need not be a round by the time
    // the dialog closes.
    auto* round = dynamic_cast<SceneGameBase*>(nookery_shared::currentScene());
    if (!round) {
        Vantor::log("onPauseDialogClosed: the current scene is no round; nothing resumes");
        return;
    }
    round->resumeAfterPause(false);
}

void SceneGameBase::resumeAfterPause(bool evenWhenBonusDue)
{
    inputPaused = false;
    if (penalty.penaltyLock && (evenWhenBonusDue || !bonusRoundDue()))
        raiseLockoutCursor();
    // The delayed steps wait in this group, so a lockout interrupted by the pause now runs on to
    // its end step.
    if (animationGroup())
        animationGroup()->setPaused(false);
}

void SceneGameBase::resumeSounds()
{
    nookery_shared::resumeMusic();
    playRoundSound("SOUND_UNPAUSE");
    nookery_shared::setGameMuted(false);
}

void SceneGameBase::onItemPressed(FindableItem* item, Vantor::Scene*)
{
    if (!item)
        return;
    // The bonus round takes a press only while nothing else is moving or showing, and drops others
    // without a sound. With no goodJobNode set, no press is accepted.
    if (mode == kBonusMode) {
        if (!inputPaused && playActive && !bonusBusy && !travellingItem && itemAnswersClicks(*item) && goodJobNode
            && !goodJobNode->isVisible())
            clickedItems.emplace_back(item);
        return;
    }
    // Accepted presses are only collected here; onLeftDown acts on them and empties the list.
    if (inputPaused || !playActive)
        playRoundSound("SFX_UI_cursor_neg");
    else
        clickedItems.emplace_back(item);
}

void SceneGameBase::onItemPressed(nookery_shared::FindableItemBase& item)
{
    onItemPressed(dynamic_cast<FindableItem*>(&item), nookery_shared::currentScene());
}

bool SceneGameBase::onLeftDown(const Vantor::MouseMessageData& at)
{
    bool taken = false;
    if (!inputPaused && playActive) {
        // The bonus round itself routes its presses so even when it is no
        // longer due (a replay).
        if (mode == kBonusMode || bonusRoundDue()) {
            // Kept separately because the list itself is emptied at the end of this method.
            lastClickCount = static_cast<int>(clickedItems.size());
            if (!clickedItems.empty()) {
                taken = !itemFound(*clickedItems.front()) && onItemClicked(at);
            } else if (travellingItem) {
                // While an item travels, the drawer items under the press are remembered, each one
                // once however often it is pressed.
                for (const auto& item : drawerItems)
                    if (item->isInside(at)
                        && std::find(itemsUnderClick.begin(), itemsUnderClick.end(), item) == itemsUnderClick.end())
                        itemsUnderClick.push_back(item);
            }
        } else if (!penalty.penaltyLock) {
            // Only the first pressed item counts. If it is already found, the click is used up
            // without a penalty; only a click that hit no item can be a wrong empty click. During
            // a lockout neither is looked at.
            if (!clickedItems.empty()) {
                if (!itemFound(*clickedItems.front()))
                    onItemClicked(at);
            } else if (nookery_shared::isWrongEmptyClick(rules(), at.y, mode == kBlitzMode || mode == kStandardMode)) {
                onWrongClick();
            }
        }
    }
    // Runs even when paused or locked out, so that presses from this click cannot be taken for
    // part of the next.
    clickedItems.clear();
    return taken;
}

bool SceneGameBase::onItemClicked(const Vantor::MouseMessageData&)
{
    if (roundOver || clickedItems.empty())
        return false;
    // Types 0 and 1 cost a wrong click and are refused; true tells the caller that the item may be
    // handled further.
    const int type = itemType(*clickedItems.front());
    if (type == 0 || type == 1) {
        onWrongClick();
        return false;
    }
    return true;
}

void SceneGameBase::onWrongClick()
{
    playRoundSound("SFX_UI_cursor_neg");
    // Stays set however many clicks the penalty later forgets, and so rules out trophies 4 and 5
    // for this round.
    wrongClickMade = true;
    const nookery_shared::WrongClickPenalty::Outcome outcome = penalty.wrongClick(bonusRoundDue());
    // Each counted click schedules its own forgetting, so clicks spaced far enough apart do not
    // add up to a lockout.
    if (outcome.counted)
        scheduleStep(rules().forgetAfterMs, nookery_shared::kForgetWrongClickStep);
    if (outcome.locked) {
        raiseLockoutCursor();
        scheduleStep(rules().lockoutMs, nookery_shared::kLockoutEndStep);
    }
}

void SceneGameBase::onStep(const std::string& name)
{
    // Other names are ignored here. The cursor is dropped only if lockoutOver agrees that the
    // lockout has ended, not merely because the step arrived.
    if (name == nookery_shared::kForgetWrongClickStep)
        penalty.forgetOne();
    else if (name == nookery_shared::kLockoutEndStep && penalty.lockoutOver())
        dropLockoutCursor();
}

} // namespace nookery6
