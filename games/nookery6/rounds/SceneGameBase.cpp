#include "games/nookery6/rounds/SceneGameBase.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/Label.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/screens/SceneChanges.h"
#include "games/nookery6/screens/ScreenServices.h"

namespace nookery6 {

int SceneGameBase::setMode(int mode, int roundOrTrip)
{
    m_mode = mode;
    m_roundOrTrip = roundOrTrip;
    return 0;
}

void SceneGameBase::onShow()
{
    SceneNookery6::onShow();
    if (auto* label = dynamic_cast<Vantor::Label*>(child("LABEL_ROUND", true)))
        label->setText(Vantor::UTF8String(name() + "   mode " + std::to_string(m_mode) + "   " + roundWord() + " "
                                          + std::to_string(m_roundOrTrip)));
}

void SceneGameBase::onHide()
{
    SceneNookery6::onHide();
    leaveSceneManager();
}

void SceneGameBase::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "RoundBack") {
        leaveRound();
        return;
    }
    if (command == "RoundWin") {
        if (m_mode != kBlitzMode)
            recordWin();
        leaveRound();
        return;
    }
    SceneNookery6::handleMessage(command, sender);
}

void SceneGameBase::leaveRound()
{
    setInputActive(false);
    if (std::shared_ptr<Nookery6Player> player = currentNookery6Player())
        player->replayingRound = false;
    if (Vantor::gApplication && Vantor::gApplication->playerManager())
        Vantor::gApplication->playerManager()->save();
    if (m_mode == kBlitzMode)
        gotoSceneWithDefaultTransition("blitz", "SCENE_BLITZ");
    else
        goToTravelMap();
}

} // namespace nookery6
