#include "games/nookery6/screens/SceneBlitzMenu.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/resources/ResourceManager.h"
#include "games/nookery6/screens/SceneChanges.h"

namespace nookery6 {

void SceneBlitzMenu::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "BLITZ_MENU") {
        setInputActive(false);
        if (Vantor::gApplication && Vantor::gApplication->resourceManager())
            Vantor::gApplication->resourceManager()->clearLoadProgress();
        gotoSceneWithDefaultTransition("sceneselection", "SCENE_SELECTION");
        return;
    }
    SceneNookery6::handleMessage(command, sender);
}

void SceneBlitzMenu::onHide()
{
    SceneNookery6::onHide();
    leaveSceneManager();
}

} // namespace nookery6
