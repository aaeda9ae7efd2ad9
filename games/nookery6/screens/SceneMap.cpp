#include "games/nookery6/screens/SceneMap.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery6/screens/SceneChanges.h"
#include "games/nookery6/screens/ScreenServices.h"

namespace nookery6 {

void SceneMap::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "ButtonBackFromMap") {
        backToMainMenu();
        return;
    }
    SceneNookery6::handleMessage(command, sender);
}

void SceneMap::backToMainMenu()
{
    setInputActive(false);
    Vantor::callLuaGlobal(luaGlobal("killAllAnimations"), this);
    if (Vantor::gApplication && Vantor::gApplication->resourceManager())
        Vantor::gApplication->resourceManager()->clearLoadProgress();
    gotoSceneWithDefaultTransition("sceneselection", "SCENE_SELECTION");
}

void SceneMap::onHide()
{
    SceneNookery6::onHide();
    // The round prepared for the map is not played from here yet.
    if (std::shared_ptr<Vantor::SceneManager> scenes = sceneManager())
        scenes->removeScene(scenes->getScene("SCENE_GAME"));
    leaveSceneManager();
}

} // namespace nookery6
