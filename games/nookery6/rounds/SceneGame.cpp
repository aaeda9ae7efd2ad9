#include "games/nookery6/rounds/SceneGame.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/PauseSound.h"

namespace nookery6 {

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

void SceneGame::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "closeAndUnpauseGame") {
        // The menu or the pause has closed.
        inputPaused = false;
        if (penalty.penaltyLock)
            lockoutCursor.raise();
        if (animationGroup())
            animationGroup()->setPaused(false);
        if (Vantor::SoundManager* sound = nookery_shared::roundSoundManager()) {
            sound->fadeMusicTo(1.0f);
            sound->playStream(nullptr, false, 306);
        }
        nookery_shared::setGameMuted(false);
    } else if (command == "NEW_TROPHY_CLOSE") {
        resumeSounds();
        awardTrophy();
    } else {
        SceneGameBase::handleMessage(command, sender);
    }
}

void SceneGame::resetIdleDelay(bool) { idleCountdown = kIdleDelay; }

void SceneGame::onIdle(int) { idleCountdown = kIdleDelay; }

void SceneGame::onRoundOver()
{
    clockStopped = true;
    roundOver = true;
    awardTrophy();
}

void SceneGame::endRound() { exitToScene(0); }

void SceneGame::recordWin()
{
    if (std::shared_ptr<Nookery6Player> player = currentNookery6Player())
        player->setRoundScore(player->currentContainer, player->currentRound, 15);
}

} // namespace nookery6
