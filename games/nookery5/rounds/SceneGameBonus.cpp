#include "games/nookery5/rounds/SceneGameBonus.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/Rand.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/Button.h"
#include "engine/scene/Easing.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/rounds/SceneGameBonusTools.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/ShuffleOrder.h"
#include "games/nookery_shared/StreamMode.h"

#include <vector>

namespace nookery5 {

namespace {

using bonus_tools::glide;
using bonus_tools::isGame;
using bonus_tools::kBuild;
using bonus_tools::kCombine;
using bonus_tools::kFirstBonusLocation;
using bonus_tools::kMatch;
using bonus_tools::kMove;
using bonus_tools::namedGroup;
using bonus_tools::numbered;
using bonus_tools::setButtonImage;

// The prize's scale by bonus location (13-16) and game.
constexpr float kPrizeScale[4][4] = {
    {0.5f, 0.25f, 0.5f, 0.5f}, {0.75f, 0.75f, 0.5f, 1.0f}, {0.5f, 0.4f, 0.6f, 0.25f}, {0.25f, 0.25f, 0.75f, 0.5f}};

constexpr int kStingerFadeMs = 100;
constexpr int kStingerDelayMs = 300;
constexpr int kMusicLoopAfterMs = 9800;
constexpr int kLoopFadeMs = 500;
constexpr int kLoopDelayMs = 200;

using nookery_shared::kLoopedStream;
using nookery_shared::kPlayedOnceStream;

constexpr int kLowerPauseMs = 500;
constexpr int kLowerMs = 1500;
constexpr int kTimeUpDelayMs = 500;
constexpr int kHintSoonMs = 9000;
constexpr int kHintLaterMs = 13000;
constexpr int kHintSpreadMs = 3000;

const char* const kTimeUpStep = "BonusTimeUp";
const char* const kMusicLoopStep = "StartMusicLoop";

using nookery_shared::labelText;

} // namespace

SceneGameBonus::SceneGameBonus() = default;

SceneGameBonus::~SceneGameBonus()
{
    pairs.clear();
    heldItem = nullptr;
}

float SceneGameBonus::sceneWidth() const { return width() > 0.0f ? width() : 800.0f; }

float SceneGameBonus::sceneHeight() const { return height() > 0.0f ? height() : 600.0f; }

float SceneGameBonus::prizeScale(int location, int mode)
{
    const int row = location - kFirstBonusLocation;
    if (row < 0 || row >= 4 || !isGame(mode))
        return 1.0f;
    return kPrizeScale[row][mode - 1];
}

void SceneGameBonus::setMode(int newMode, int newRound)
{
    SceneGameBase::setMode(newMode, newRound);
    clockMs = kBonusClockMs;
    clockCountsDown = true;
}

void SceneGameBonus::onInitialize()
{
    SceneGameBase::onInitialize();
    setUpScreen();
}

void SceneGameBonus::onActivated()
{
    SceneGameBase::onActivated();
    showInstructions();
}

void SceneGameBonus::showInstructions()
{
    Vantor::SmartPtr<DialogMedium> dialog = DialogMedium::open(
        "DIALOG_MEDIUM", labelText("BONUS_ROUND_HEADER"), labelText(numbered("BONUS_INSTRUCTIONS_", location, mode)),
        true, "BONUS_INSTRUCTIONS_PLAY", "", "");
    roundPaused = true;
    if (!dialog) {
        // Without its dialog the game could never begin.
        startGame();
        return;
    }
    setButtonImage(dialog->centerButton(), "button_play");
    dialog->becomeChildOf(this);
    dialog->show();
}

void SceneGameBonus::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "BONUS_REPLAY")
        replayRound();
    else if (command == "BONUS_ATTIC")
        exitToScene(kToAttic);
    else if (command == "BONUS_INSTRUCTIONS_PLAY")
        startGame();
    else
        SceneGameBase::handleMessage(command, sender);
}

void SceneGameBonus::startGame()
{
    crossfadeMusic("Sound_Stinger_Bonus_" + std::to_string(mode), kStingerFadeMs, kStingerFadeMs, kStingerDelayMs,
                   kPlayedOnceStream, 1.0f);
    scheduleStep(kMusicLoopAfterMs, kMusicLoopStep);
    switch (mode) {
    case kBuild: lowerBoard(&SceneGameBonus::revealBuild); break;
    case kCombine: lowerBoard(&SceneGameBonus::beginPlay); break;
    case kMatch:
    case kMove: beginPlay(); break;
    default: Vantor::log("%s: mode %d is no bonus game; play never begins", name().c_str(), mode); break;
    }
}

void SceneGameBonus::lowerBoard(void (SceneGameBonus::*then)())
{
    if (!board || !animationGroup()) {
        (this->*then)();
        return;
    }
    auto lower = namedGroup("Screen Lower");
    auto pause = Vantor::ModifierDelay::create(kLowerPauseMs);
    auto move = glide(*board, board->x(), board->y() + board->height(), kLowerMs, Vantor::Easing::kLinear);
    pause->addChild(move);
    if (mode == kBuild) {
        auto rest = Vantor::ModifierDelay::create(kLowerPauseMs);
        rest->addChild(Vantor::createMethodModifier(this, then));
        move->addChild(rest);
    } else {
        move->addChild(Vantor::createMethodModifier(this, then));
    }
    lower->addChild(pause);
    animationGroup()->addChild(lower);
}

void SceneGameBonus::revealBuild()
{
    if (finalImage)
        finalImage->setVisible(true);
    setSecondHalvesVisible(true);
    beginPlay();
}

void SceneGameBonus::beginPlay()
{
    roundPaused = false;
    clicksAccepted = true;
    clockStopped = false;
}

void SceneGameBonus::onPenaltyExpired(const std::string& step)
{
    if (step == kMusicLoopStep)
        // Looped: the stinger before it plays once.
        crossfadeMusic("Music_Bonus", kLoopFadeMs, kLoopFadeMs, kLoopDelayMs, kLoopedStream, 1.0f);
    else if (step == kTimeUpStep)
        endBonusRound();
    else
        SceneGameBase::onPenaltyExpired(step);
}

void SceneGameBonus::onItemsClicked(const Vantor::MouseMessageData& at)
{
    if (roundOver || clickedItems.empty())
        return;
    Vantor::SmartPtr<FindableItem> item = clickedItems.front();
    if (item->itemType == 0 || item->itemType == 1)
        onWrongClick();
    else if (item->itemType == FindableItem::kRequestedType)
        deliverFoundItem(*item, at);
}

void SceneGameBonus::deliverFoundItem(FindableItem& item, const Vantor::MouseMessageData& at)
{
    switch (mode) {
    case kBuild:
    case kMove: buildOrMoveClick(item, at); break;
    case kMatch: matchClick(item); break;
    case kCombine: combineClick(item); break;
    default: break;
    }
}

void SceneGameBonus::restartHintCountdown(bool soon)
{
    int spread = 0;
    if (Vantor::gApplication && Vantor::gApplication->random())
        spread = Vantor::gApplication->random()->nextInt(0, kHintSpreadMs);
    hintCountdownMs = (soon ? kHintSoonMs : kHintLaterMs) + spread;
}

void SceneGameBonus::onHintCountdownExpired()
{
    restartHintCountdown(true);
    std::vector<FindableItem*> candidates;
    for (const auto& pair : pairs) {
        if (pair->done)
            continue;
        if (pair->firstHalf && !pair->firstCopy)
            candidates.push_back(pair->firstHalf.get());
        if ((mode == kMatch || mode == kCombine) && pair->secondHalf && !pair->secondCopy)
            candidates.push_back(pair->secondHalf.get());
    }
    if (candidates.empty())
        return;
    nookery_shared::shuffleEntries(candidates);
    showHintSparkle(*candidates.front());
}

void SceneGameBonus::onWrongClick()
{
    SceneGameBase::onWrongClick();
    if (mode == kBuild || mode == kMove)
        dropHeldItem();
}

void SceneGameBonus::onTimeUp()
{
    if (clockStopped)
        return;
    clockStopped = true;
    clicksAccepted = false;
    scheduleStep(kTimeUpDelayMs, kTimeUpStep);
}

bool SceneGameBonus::onMouseMove(const Vantor::MouseMessageData& at)
{
    SceneGameBase::onMouseMove(at);
    if ((mode == kBuild || mode == kMove) && !roundPaused)
        dragHeldItem(at);
    return false;
}

bool SceneGameBonus::onLeftUp(const Vantor::MouseMessageData& at)
{
    SceneGameBase::onLeftUp(at);
    if ((mode == kBuild || mode == kMove) && !roundPaused)
        releaseHeldItem(at);
    return false;
}

} // namespace nookery5
