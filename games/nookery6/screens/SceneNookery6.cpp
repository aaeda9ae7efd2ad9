#include "games/nookery6/screens/SceneNookery6.h"

#include "engine/scenes/SceneManager.h"

namespace nookery6 {

void SceneNookery6::leaveSceneManager()
{
    if (std::shared_ptr<Vantor::SceneManager> scenes = sceneManager())
        scenes->removeScene(this);
}

} // namespace nookery6
