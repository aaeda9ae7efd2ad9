#include "games/nookery6/rounds/SceneGame.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/Label.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/PauseSound.h"

namespace nookery6 {

namespace {

constexpr int kLoopedStream = 306;
// Where the customer's bubble stands, left of the stand-in's buttons.
constexpr float kBubbleX = 40.0f;
constexpr float kBubbleY = 440.0f;

} // namespace

void SceneGame::setMode(int mode_, int round_)
{
    mode = mode_;
    round = round_;
    if (mode == kStandardMode) {
        clock = kStandardClock;
        quickWindowStart = kStandardClock;
        countsDown = true;
    } else {
        clock = 0;
        countsDown = false;
    }
    if (Vantor::gApplication && Vantor::gApplication->playerManager())
        Vantor::gApplication->playerManager()->save();
}

void SceneGame::collectWanted(const Vantor::GameNode& node)
{
    for (Vantor::GameNode* child = node.firstChild(); child; child = child->nextSibling()) {
        auto* item = dynamic_cast<FindableItem*>(child);
        if (item && item->itemType == FindableItem::kNormal
            && (m_wanted.empty() || item->image() == m_wanted.front()->image()))
            m_wanted.push_back(Vantor::SmartPtr<nookery_shared::FindableItemBase>(item));
        collectWanted(*child);
    }
}

void SceneGame::setUpItems()
{
    m_wanted.clear();
    collectWanted(*this);
    tools.setUpFlash();
    customerTarget = m_wanted.empty() ? 0 : 1;
}

void SceneGame::onActivated()
{
    inputPaused = false;
    lockoutCursor.withdraw();
    if (timerLabel)
        timerLabel->setVisible(true);
    const int tutorial = nextTutorial();
    if (tutorial >= 0 && showTutorial(*this, tutorial, true))
        return;
    startRound();
}

void SceneGame::startRound()
{
    endDialogShown = false;
    if (m_bubble || m_wanted.empty())
        return;
    m_bubble = new nookery_shared::RequestBubble(static_cast<int>(m_wanted.size()), m_wanted);
    m_bubble->setPosition(kBubbleX, kBubbleY);
    m_bubble->becomeChildOf(this);
    hintPicturesOnly = true;
    tools.startRound();
}

bool SceneGame::onItemClicked(const Vantor::MouseMessageData& at)
{
    if (!SceneGameBase::onItemClicked(at))
        return false;
    FindableItem* item = tools.itemUnderPhoto();
    if (tools.onToolClicked(*item, at))
        return true;
    if (!m_bubble || !m_bubble->isRequesting(*item, false)) {
        onWrongClick();
        return false;
    }
    item->found = true;
    item->setVisible(false);
    penalty.wrongClicks = 0;
    ++foundCount;
    checkQuickFinds();
    tools.onItemFound();
    m_bubble->deliverItem(*item);
    m_bubble->removeRequestedItem(*item);
    m_bubble->startJiggle();
    if (m_bubble->remainingRequests() < 1)
        serveCustomer();
    return true;
}

void SceneGame::serveCustomer()
{
    ++customersServed;
    m_bubble->setVisible(false);
    if (customersServed >= customerTarget)
        onRoundOver();
}

void SceneGame::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (tools.handleMessage(command))
        return;
    if (command == "closeAndUnpauseGame") {
        // The menu or the pause has closed.
        resumeAfterPause(true);
        if (Vantor::SoundManager* sound = nookery_shared::roundSoundManager()) {
            sound->fadeMusicTo(1.0f);
            sound->playStream(nullptr, false, kLoopedStream);
        }
        nookery_shared::setGameMuted(false);
    } else if (command == "NEW_TROPHY_CLOSE") {
        resumeSounds();
        awardTrophy();
    } else if (command == "TUTORIAL_PLAY") {
        startRound();
        inputPaused = false;
    } else {
        SceneGameBase::handleMessage(command, sender);
    }
}

void SceneGame::resetIdleDelay(bool shortDelay) { tools.hints.resetIdleDelay(shortDelay); }

void SceneGame::onIdle(int) { tools.hints.onIdle(); }

void SceneGame::update(int elapsedMs)
{
    SceneGameBase::update(elapsedMs);
    tools.update(elapsedMs);
}

bool SceneGame::onMouseMove(const Vantor::MouseMessageData& at)
{
    SceneGameBase::onMouseMove(at);
    tools.onMouseMove(at.x, at.y);
    return false;
}

nookery_shared::RequestBubble* SceneGame::customerBubble(int place) const
{
    return place == 0 && m_bubble && m_bubble->isVisible() ? m_bubble.get() : nullptr;
}

void SceneGame::onRoundOver()
{
    clockStopped = true;
    roundOver = true;
    awardTrophy();
}

void SceneGame::endRound()
{
    // The round's trophies are kept.
    if (Vantor::gApplication && Vantor::gApplication->playerManager())
        Vantor::gApplication->playerManager()->save();
    exitToScene(0);
}

void SceneGame::updateBubbleHeat(nookery_shared::RequestBubble& bubble) { tools.updateBubbleHeat(bubble); }

void SceneGame::recordWin()
{
    if (std::shared_ptr<Nookery6Player> player = currentNookery6Player())
        player->setRoundScore(player->currentContainer, player->currentRound, 15);
}

} // namespace nookery6
