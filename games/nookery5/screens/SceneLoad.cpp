/*
 * Adds up the time of the updates and moves on to the main menu once the minimum stay is over and
 * the resource manager, if there is one, reports loading done.
 */
#include "games/nookery5/screens/SceneLoad.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scenes/SceneManager.h"

namespace nookery5 {

void SceneLoad::update(int elapsedMs)
{
    SceneNookery5::update(elapsedMs);
    if (m_finished)
        return;
    m_elapsedMs += elapsedMs;
    if (m_elapsedMs < kMinimumStayMs)
        return;
    const std::shared_ptr<Vantor::ResourceManager> resources =
        Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    if (resources && !resources->isLoadingDone())
        return;
    std::shared_ptr<Vantor::SceneManager> scenes = sceneManager();
    if (!scenes)
        return;
    // Set only once a scene manager is at hand, so earlier updates simply try again and later ones
    // return at the top.
    m_finished = true;
    scenes->setTransition("TRANSITION_DEFAULT");
    scenes->gotoScene("SCENE_SELECTION");
}

} // namespace nookery5
