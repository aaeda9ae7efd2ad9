#include "games/nookery6/screens/SceneTrophy.h"

#include "games/nookery6/screens/SceneChanges.h"

namespace nookery6 {

void SceneTrophy::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "TrophyMainMenu") {
        setInputActive(false);
        gotoSceneWithDefaultTransition("sceneselection", "SCENE_SELECTION");
        return;
    }
    SceneNookery6::handleMessage(command, sender);
}

void SceneTrophy::onHide()
{
    SceneNookery6::onHide();
    leaveSceneManager();
}

} // namespace nookery6
