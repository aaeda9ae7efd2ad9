/*
 * Runs what the rounds of a location have in common: the clock, clicks on items, the penalty for
 * wrong clicks, the hint sparkle, pausing and leaving. Pressed items gather in clickedItems, and
 * the scene's left-button handler then judges the batch and empties it. Pause and menu requests
 * only set flags; the next update of an unpaused round opens the dialog and sets roundPaused,
 * which holds the clock, the hint countdown and clicks until resumeRound. Delayed steps hang in
 * the scene's animation group, which is paused along with the round. Subclasses add their own play
 * by overriding the virtual methods.
 */
#include "games/nookery5/rounds/SceneGameBase.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/Rand.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/frame/runtime/MessageSender.h"
#include "engine/gui/Dialog.h"
#include "engine/gui/Label.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierBlink.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierFrame.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scene/Sprite.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundNode.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/rounds/LocationCodes.h"
#include "games/nookery5/screens/SceneBlitzTimes.h"
#include "games/nookery5/screens/ScreenServices.h"

#include <algorithm>

namespace nookery5 {

namespace {

constexpr int kBlinkMs = 500;
constexpr int kSparkleFadeMs = 300;
constexpr int kSparkleFrameMs = 40;
constexpr int kSparkleShowMs = 3000;
constexpr int kSparkleHideMs = 200;
// Share of the item's width and height left out at each edge. A 100 wide item gets its sparkle
// between 15 and 85.
constexpr float kSparkleInset = 0.15f;
// Distance the sparkle's position keeps from the scene's edges and from the top bar.
constexpr float kSparkleMargin = 3.0f;

const nookery_shared::RoundRules& rules() { return nookery_shared::kNookery5Rounds; }

// A sprite of the section's image; the image missing, an empty sprite
// (logged), so the frame's steps still have their node.
Vantor::SmartPtr<Vantor::Sprite> roundSprite(const std::string& section, const std::string& image)
{
    return Vantor::SmartPtr<Vantor::Sprite>(new Vantor::Sprite(0.0f, 0.0f, SceneGameBase::roundImage(section, image)));
}

// Without an application or its generator the lower bound comes back, so the sparkle still gets a
// valid place.
float randomFloat(float low, float high)
{
    if (Vantor::gApplication && Vantor::gApplication->random())
        return Vantor::gApplication->random()->nextFloat(low, high);
    return low;
}

} // namespace

SceneGameBase::SceneGameBase() { lockoutCursor.setRequester(this); }

// The message sender was given a plain pointer to this scene, so the registration has to end here
// if hide has not already ended it.
SceneGameBase::~SceneGameBase()
{
    if (lowTimeSound)
        lowTimeSound->stop(false);
    lowTimeSound = nullptr;
    lowTimeBar = nullptr;
    for (auto& star : starSprites)
        star = nullptr;
    timerLabel = nullptr;
    hintSparkle = nullptr;
    clickedItems.clear();
    lockoutCursor.withdraw();
    listen(false);
}

// Acts only on a change: m_listening keeps a second show from registering the scene twice and lets
// both hide and the destructor ask for removal. Without a message sender the flag stays as it was,
// so a later call can still do the work.
void SceneGameBase::listen(bool on)
{
    if (on == m_listening || !Vantor::gApplication || !Vantor::gApplication->messageSender())
        return;
    m_listening = on;
    if (on)
        Vantor::gApplication->messageSender()->addListener(static_cast<Vantor::iMessageListener*>(this));
    else
        Vantor::gApplication->messageSender()->removeListener(static_cast<Vantor::iMessageListener*>(this));
}

// The index counts from 0 and location from 1, so the first code gives location 1. A name that is
// no location code leaves location unchanged.
void SceneGameBase::takeLocationFromName()
{
    const int index = locationIndex(name());
    if (index >= 0)
        location = index + 1;
}

// The way back from location to code. A location outside the table gives the first code instead of
// reading past the array.
std::string SceneGameBase::locationCode() const
{
    return location >= 1 && location <= static_cast<int>(LOCATION_CODES.size())
        ? LOCATION_CODES[static_cast<std::size_t>(location - 1)]
        : LOCATION_CODES[0];
}

int SceneGameBase::topBarHeight() const { return nookery_shared::topBarHeight(rules(), isBonusMode()); }

// A missing sound is logged and skipped; the round goes on without it.
void SceneGameBase::playRoundSound(const std::string& name, float pitch)
{
    if (std::shared_ptr<Vantor::Sound> sound = Vantor::getSound("scenegame", name))
        sound->play(1.0f, 0.0f, pitch, false);
    else
        Vantor::log("Round: no sound \"%s\" in section \"scenegame\"", name.c_str());
}

// Looks the name up before asking for the image. The result is null, with a log line, when there
// is no manager, no such resource or no picture.
std::shared_ptr<Vantor::Image> SceneGameBase::roundImage(const std::string& section, const std::string& name)
{
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    std::shared_ptr<Vantor::Image> picture =
        manager && manager->findResource(section, name) ? manager->getImage(section, name) : nullptr;
    if (!picture)
        Vantor::log("Round: no image \"%s\" in section \"%s\"", name.c_str(), section.c_str());
    return picture;
}

void SceneGameBase::show()
{
    SceneNookery5::show();
    listen(true);
}

// Set-up waits for the first show because a virtual call from the constructor would not reach a
// subclass's onInitialize.
void SceneGameBase::onFirstShow()
{
    SceneNookery5::onFirstShow();
    onInitialize();
}

void SceneGameBase::onInitialize()
{
    takeLocationFromName();
    hintSparkle = roundSprite("default", "HINT_SPARKLE");
    hintSparkle->becomeChildOf(this);
    hintSparkle->setAnchorPoint(Vantor::AnchorPoint::kCenter);
    hintSparkle->setPivotPoint(Vantor::AnchorPoint::kCenter);
    hintSparkle->setAlpha(0.0f);
    timerLabel = dynamic_cast<Vantor::Label*>(requiredChild(*this, "LABEL_TIMER"));
    lowTimeBar = roundSprite("scenegame", "UIBAR_lowtime");
    // The bar shares the label's parent and sits behind it, so the digits stay readable while it
    // blinks. Without a label it has no parent, but the pointer is still set.
    if (timerLabel && timerLabel->parent()) {
        lowTimeBar->becomeChildOf(timerLabel->parent());
        lowTimeBar->moveBehind(timerLabel.get());
    }
    lowTimeBar->setAlpha(0.0f);
    // Comes last, so an overriding setUpItems finds the location, the timer label and the sparkle
    // in place.
    setUpItems();
}

void SceneGameBase::hide()
{
    // Keeps the scene alive to the end of the method, since leaving the scene manager may release
    // the last other reference.
    Vantor::SmartPtr<SceneGameBase> hold(this);
    lockoutCursor.withdraw();
    closeRoundDialogs();
    listen(false);
    if (lowTimeSound)
        lowTimeSound->stop(false);
    SceneNookery5::hide();
    leaveSceneManager();
}

void SceneGameBase::closeRoundDialogs()
{
    for (const char* name : {"CTEXT_MENU_STOP", "DIALOG_MENU"})
        if (Vantor::Dialog* dialog = getDialog(name))
            removeDialog(dialog);
}

// Only notes the request; the dialog is built later in update, not in the middle of message
// delivery.
void SceneGameBase::onMessage(const Vantor::Message& message)
{
    if (message.type() == Vantor::kMsgPauseKey) {
        pauseRequested = true;
    } else if (message.type() == Vantor::kMsgActivationChanged) {
        // A closed pause leaves the scene's dialogs, so every loss of the
        // focus in an unpaused round pauses it.
        auto active = Vantor::Message::boolData(message);
        if (active && !active->value && !getDialog("DIALOG_PAUSE") && !roundPaused)
            pauseRequested = true;
    }
}

// The base update runs in a paused round too; the clock, the hint countdown and new dialog
// requests do not.
void SceneGameBase::update(int elapsedMs)
{
    SceneNookery5::update(elapsedMs);
    if (roundPaused)
        return;
    updateTimer(elapsedMs);
    hintCountdownMs -= elapsedMs;
    // The countdown goes on falling below zero, so the handler is called every unpaused frame
    // until something sets a new value.
    if (hintCountdownMs <= 0)
        onHintCountdownExpired();
    if (!pauseRequested && !menuRequested)
        return;
    lockoutCursor.withdraw();
    // Asked again because the clock and hint handlers above are virtual and may have paused the
    // round since the first check.
    if (!roundPaused)
        openRequestedDialog();
    // Both requests are dropped even when no dialog could be opened, so a missing template is not
    // tried and logged again every frame.
    pauseRequested = false;
    menuRequested = false;
}

// When pause and menu are asked for in the same frame, pause wins and the menu request is lost.
// The round counts as paused only once a dialog exists; with no template it simply plays on.
void SceneGameBase::openRequestedDialog()
{
    const char* name = pauseRequested ? "DIALOG_PAUSE" : "DIALOG_MENU";
    Vantor::SmartPtr<Vantor::Dialog> dialog(getDialog(name));
    if (!dialog)
        dialog = createDialog(name);
    if (!dialog) {
        Vantor::log("%s: no dialog template \"%s\"", this->name().c_str(), name);
        return;
    }
    if (!pauseRequested) {
        // The blitz menu is offered in blitz rounds, the attic in the others.
        if (Vantor::GameNode* blitz = dialog->child("BUTTON_BlitzMenu", true))
            blitz->setVisible(mode == kBlitzMode);
        if (Vantor::GameNode* attic = dialog->child("BUTTON_ATTIC", true))
            attic->setVisible(mode != kBlitzMode);
    }
    dialog->becomeChildOf(this);
    dialog->show();
    roundPaused = true;
    // Clearing the flag lets updateTimer start the warning afresh after the pause if the clock is
    // still low.
    if (lowTimeWarningOn) {
        stopLowTimeWarning();
        lowTimeWarningOn = false;
    }
    if (animationGroup())
        animationGroup()->setPaused(true);
}

// Leaves lowTimeWarningOn to the caller: opening a dialog clears it so that the warning can
// return, while the end of the countdown keeps it set.
void SceneGameBase::stopLowTimeWarning()
{
    if (lowTimeSound)
        lowTimeSound->stop(false);
    if (lowTimeBar)
        lowTimeBar->cancelAnimations();
}

void SceneGameBase::resumeRound()
{
    roundPaused = false;
    ++resumeCount;
    // update withdrew the lockout cursor before the dialog opened. The step that ends the lockout
    // was paused with the animation group, so a lock still in force needs its cursor back.
    if (penalty.penaltyLock)
        lockoutCursor.raise();
    if (animationGroup())
        animationGroup()->setPaused(false);
}

// A static form for callers that hold the scene only as a ToStringable; null or an object of
// another type is ignored.
void SceneGameBase::resumeRoundCallback(Vantor::ToStringable* scene, Vantor::ToStringable*)
{
    if (auto* round = dynamic_cast<SceneGameBase*>(scene))
        round->resumeRound();
}

void SceneGameBase::updateTimer(int elapsedMs)
{
    if (clockStopped)
        return;
    // Stops at zero: 10 ms left and a 16 ms frame give 0, not -6, so the label never shows a
    // negative time.
    if (clockCountsDown)
        clockMs = std::max(0, clockMs - elapsedMs);
    else
        clockMs += elapsedMs;
    if (timerLabel)
        timerLabel->setText(Vantor::UTF8String(Vantor::formatTime(clockMs)));
    if (!clockCountsDown)
        return;
    if (nookery_shared::startsLowTimeWarning(rules(), clockMs, clockCountsDown, lowTimeWarningOn)) {
        if (lowTimeBar && animationGroup())
            animationGroup()->addChild(
                Vantor::ModifierBlink::create(lowTimeBar.get(), 0.0f, 1.0f, kBlinkMs, kBlinkMs, 0, 0));
        // The sound node is made at the first warning and reused by later ones.
        if (!lowTimeSound) {
            std::shared_ptr<Vantor::Sound> sound = Vantor::getSound("scenegame", "SFX_UI_clock_10seconds");
            if (!sound)
                Vantor::log("Round: no sound \"SFX_UI_clock_10seconds\" in section \"scenegame\"");
            lowTimeSound = new Vantor::SoundNode(sound);
        }
        lowTimeSound->play(1.0f, 0.0f, 1.0f, true);
        lowTimeWarningOn = true;
    }
    // Stays true on later frames while the clock rests at 0, so onTimeUp has to set clockStopped
    // for the sound and the call to come once.
    if (clockMs <= 0) {
        stopLowTimeWarning();
        playRoundSound("SFX_UI_clock_expire");
        onTimeUp();
    }
}

void SceneGameBase::onItemPressed(nookery_shared::FindableItemBase& item)
{
    addClickedItem(dynamic_cast<FindableItem*>(&item));
}

// The penalty lock is left out on purpose of this test: items pressed during a lockout are still
// collected, and onLeftDown throws them away.
bool SceneGameBase::takesClicks() const { return !roundPaused && clicksAccepted && !clockStopped; }

void SceneGameBase::addClickedItem(FindableItem* item)
{
    if (item && takesClicks())
        clickedItems.emplace_back(item);
}

// Relies on the pressed items having been reported before this call, since an empty list is taken
// as a click on nothing. Only the front item decides: if it is already found, the click does
// nothing and costs nothing.
bool SceneGameBase::onLeftDown(const Vantor::MouseMessageData& at)
{
    if (takesClicks() && !penalty.penaltyLock) {
        if (!clickedItems.empty()) {
            if (!clickedItems.front()->found)
                onItemsClicked(at);
        } else if (nookery_shared::isWrongEmptyClick(rules(), at.y, mode == kBlitzMode || mode == kStoryMode,
                                                     isBonusMode())) {
            onWrongClick();
        }
    }
    // Emptied whether or not the click counted, so items pressed during a lockout cannot take part
    // in the next click.
    clickedItems.clear();
    return true;
}

// The base takes no item: types 0 and 1 are wrong clicks, other types are ignored. Rounds in which
// items can be found override this.
void SceneGameBase::onItemsClicked(const Vantor::MouseMessageData&)
{
    if (roundOver || clickedItems.empty())
        return;
    const int type = clickedItems.front()->itemType;
    if (type == 0 || type == 1)
        onWrongClick();
}

// Each counted click schedules its own forgetting, so wrong clicks lapse one at a time and not all
// together. Counting and locking are tested apart because one click may do both.
void SceneGameBase::onWrongClick()
{
    playRoundSound("SFX_UI_cursor_neg");
    const nookery_shared::WrongClickPenalty::Outcome outcome = penalty.wrongClick(false);
    if (outcome.counted)
        scheduleStep(rules().forgetAfterMs, nookery_shared::kForgetWrongClickStep);
    if (outcome.locked) {
        lockoutCursor.raise();
        scheduleStep(rules().lockoutMs, nookery_shared::kLockoutEndStep);
    }
}

// Receives the steps scheduled by onWrongClick, told apart by name. The cursor goes only if the
// penalty confirms that the lockout is over.
void SceneGameBase::onPenaltyExpired(const std::string& step)
{
    if (step == nookery_shared::kForgetWrongClickStep)
        penalty.forgetOne();
    else if (step == nookery_shared::kLockoutEndStep && penalty.lockoutOver())
        lockoutCursor.withdraw();
}

// The method is called through a member pointer, so a subclass's override of onPenaltyExpired
// receives the step.
std::shared_ptr<Vantor::Modifier> SceneGameBase::makeDelayedStep(const std::string& step)
{
    return Vantor::createMethodModifier<SceneGameBase, const std::string&>(this, &SceneGameBase::onPenaltyExpired,
                                                                           step);
}

// The step is the delay's child and runs after it. Time spent in a dialog does not count, as the
// group is paused; without a group the step is dropped.
void SceneGameBase::scheduleStep(int delayMs, const std::string& step)
{
    if (!animationGroup())
        return;
    auto delay = Vantor::ModifierDelay::create(delayMs);
    delay->addChild(makeDelayedStep(step));
    animationGroup()->addChild(delay);
}

void SceneGameBase::showHintSparkle(Vantor::Sprite& item)
{
    if (!hintSparkle || !animationGroup())
        return;
    // The bounds are relative to the item, so its position is added below. An item at x 200 with
    // bounds from 0 to 100 gets a sparkle between 215 and 285.
    const Vantor::RectF shape = item.geometry()->bounds();
    const float left = shape.x + kSparkleInset * shape.w;
    const float top = shape.y + kSparkleInset * shape.h;
    float x = randomFloat(left, left + shape.w * (1.0f - 2.0f * kSparkleInset)) + item.x();
    float y = randomFloat(top, top + shape.h * (1.0f - 2.0f * kSparkleInset)) + item.y();
    const float lowX = kSparkleMargin;
    const float highX = width() - kSparkleMargin;
    const float lowY = static_cast<float>(topBarHeight()) + kSparkleMargin;
    const float highY = height() - kSparkleMargin;
    // An item partly off the scene or under the top bar could place its sparkle out of sight, so
    // the point is pulled back inside the margins.
    x = x <= lowX ? lowX : std::min(x, highX);
    y = y <= lowY ? lowY : std::min(y, highY);
    hintSparkle->setPosition(x, y);
    hintSparkle->cancelAnimations();
    // Fading in from the present alpha avoids a jump when the last sparkle is still partly
    // visible.
    const float startAlpha = hintSparkle->color().alpha();
    auto group = std::make_shared<Vantor::ModifierGroup>("SparkleItem", true);
    group->addChild(Vantor::ModifierAlpha::create(hintSparkle.get(), startAlpha, 1.0f, kSparkleFadeMs));
    group->addChild(Vantor::ModifierFrame::create(hintSparkle.get(), kSparkleFrameMs));
    auto delay = Vantor::ModifierDelay::create(kSparkleShowMs);
    auto fadeOut = Vantor::ModifierAlpha::create(hintSparkle.get(), startAlpha, 0.0f, kSparkleFadeMs);
    // The call works on the scene, not the sparkle, so a cancel of the
    // sparkle's animations moves it up in place of the fade.
    fadeOut->addChild(Vantor::createMethodModifier(this, &SceneGameBase::hideHintSparkle));
    delay->addChild(fadeOut);
    group->addChild(delay);
    animationGroup()->addChild(group);
}

// The end of a sparkle's life: it fades from whatever alpha it has, and the wait for the next hint
// begins.
void SceneGameBase::hideHintSparkle()
{
    if (hintSparkle) {
        // Old fades and the frame animation must stop first, or they would work on the sparkle
        // along with the new fade.
        hintSparkle->cancelAnimations();
        if (animationGroup())
            animationGroup()->addChild(
                Vantor::ModifierAlpha::create(hintSparkle.get(), hintSparkle->color().alpha(), 0.0f, kSparkleHideMs));
    }
    // Runs even without a sparkle node, so the hint countdown always gets a new start.
    restartHintCountdown(false);
}

void SceneGameBase::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "MENU") {
        menuRequested = true;
    } else if (command == "MENU_EXIT_TO_MAINMENU") {
        exitToScene(kToMainMenu);
    } else if (command == "MENU_EXIT_TO_ATTIC") {
        // Set before the scene changes, so that the attic finds the state already in the player.
        if (std::shared_ptr<Nookery5Player> player = currentPlayer())
            player->atticState = 6;
        exitToScene(kToAttic);
    } else if (command == "MENU_EXIT_TO_BLITZMENU") {
        exitToScene(kToBlitzMenu);
    } else {
        SceneNookery5::handleMessage(command, sender);
    }
}

void SceneGameBase::exitToScene(int kind)
{
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    switch (kind) {
    case kToAttic:
        // The closing vignette takes the attic's place once bonus round 15 or 16 is completed,
        // unless storyStage is 9. Without a player the attic is shown.
        if (storyStage != 9 && player && (player->isBonusRoundCompleted(15) || player->isBonusRoundCompleted(16)))
            showClosingVignette();
        else
            changeScene({"SCENE_ATTIC", "sceneattic", false, true});
        break;
    case kToMainMenu: changeScene({"SCENE_SELECTION", "sceneselection", false, true}); break;
    case kToBlitzMenu: changeScene({"SCENE_BLITZ", "blitz", false, false}); break;
    case kToBlitzTimes:
        // changeScene hands back the new scene, and the highlight is set only if it really is the
        // times screen.
        if (auto* times = dynamic_cast<SceneBlitzTimes*>(changeScene({"SCENE_BLITZ_TIMES", "blitz"}).get())) {
            times->selectedLocation = location;
            times->highlightLocation = location;
            times->highlightNewTime = true;
        }
        break;
    default: break;
    }
    // The round's own sections go; the scene's name is the location's code,
    // not a section's.
    if (std::shared_ptr<Vantor::ResourceManager> manager = resources()) {
        // Section names go by the index from 0, hence the minus one: location 3 asks for index 2.
        const std::string section = roundSectionName(location - 1);
        if (manager->hasSection(section))
            manager->unloadSection(section);
        if (manager->hasSection(section + "_ani"))
            manager->unloadSection(section + "_ani");
    }
}

void SceneGameBase::showClosingVignette() { changeScene({"SCENE_VIGNETTE", "scenevignette", true, false}); }

void SceneGameBase::replayRound() { SceneAttic::startRound(locationCode(), round, mode); }

// Takes the location here as well, so it is right even when the mode is set before the first show.
void SceneGameBase::setMode(int newMode, int newRound)
{
    takeLocationFromName();
    mode = newMode;
    round = newRound;
}

} // namespace nookery5
