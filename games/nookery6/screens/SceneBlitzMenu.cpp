#include "games/nookery6/screens/SceneBlitzMenu.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/resources/ResourceManager.h"
#include "games/nookery6/screens/SceneChanges.h"

namespace nookery6 {

namespace {
constexpr const char* kStartBlitz = "START_BLITZ_";
}

void SceneBlitzMenu::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "BLITZ_MENU") {
        setInputActive(false);
        if (Vantor::gApplication && Vantor::gApplication->resourceManager())
            Vantor::gApplication->resourceManager()->clearLoadProgress();
        gotoSceneWithDefaultTransition("sceneselection", "SCENE_SELECTION");
        return;
    }
    if (command.rfind(kStartBlitz, 0) == 0) {
        // The location number is checked by the starter.
        if (startBlitzRound(Vantor::stringToInt(command.substr(std::string(kStartBlitz).size()))))
            setInputActive(false);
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
