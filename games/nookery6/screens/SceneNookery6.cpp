#include "games/nookery6/screens/SceneNookery6.h"

#include "engine/scenes/SceneManager.h"
#include "games/nookery_shared/QuitQuestion.h"

namespace nookery6 {

bool SceneNookery6::onCloseRequest() { return nookery_shared::askQuitQuestionOnWindowClose(); }

void SceneNookery6::leaveSceneManager()
{
    if (std::shared_ptr<Vantor::SceneManager> scenes = sceneManager())
        scenes->removeScene(this);
}

} // namespace nookery6
