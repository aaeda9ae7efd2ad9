#include "games/nookery6/screens/SceneChanges.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scenes/SceneManager.h"

namespace nookery6 {

void gotoSceneWithDefaultTransition(const std::string& section, const std::string& sceneTemplate)
{
    if (!Vantor::gApplication)
        return;
    if (const auto& resources = Vantor::gApplication->resourceManager())
        resources->startLoading(section);
    const std::shared_ptr<Vantor::SceneManager>& scenes = Vantor::gApplication->sceneManager();
    if (!scenes)
        return;
    scenes->setTransition("TRANSITION_DEFAULT");
    scenes->createScene(sceneTemplate, "");
    scenes->setNextScene(scenes->getScene(sceneTemplate));
}

void goToTravelMap()
{
    if (!Vantor::gApplication)
        return;
    if (const auto& resources = Vantor::gApplication->resourceManager()) {
        resources->clearLoadProgress();
        resources->startLoading("scenemap");
    }
    const std::shared_ptr<Vantor::SceneManager>& scenes = Vantor::gApplication->sceneManager();
    if (!scenes)
        return;
    scenes->setTransition("TRANSITION_DEFAULT");
    scenes->createScene("SCENE_MAP", "");
    scenes->gotoScene("SCENE_MAP");
    scenes->createScene("SCENE_GAME", "");
}

void startBonusRound()
{
    Vantor::log("startBonusRound: the bonus round is not in the game yet; going to the travel map");
    goToTravelMap();
}

} // namespace nookery6
