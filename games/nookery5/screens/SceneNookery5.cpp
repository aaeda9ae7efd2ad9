#include "games/nookery5/screens/SceneNookery5.h"

#include "engine/scenes/SceneManager.h"

namespace nookery5 {

void SceneNookery5::leaveSceneManager()
{
    // The manager may hold the last reference.
    Vantor::SmartPtr<SceneNookery5> hold(this);
    if (std::shared_ptr<Vantor::SceneManager> scenes = sceneManager())
        scenes->removeScene(this);
}

} // namespace nookery5
