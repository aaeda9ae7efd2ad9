#include "games/nookery6/screens/SceneNookery6.h"

#include "engine/frame/core/Log.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery_shared/QuitQuestion.h"

namespace nookery6 {

bool SceneNookery6::onCloseRequest() { return nookery_shared::askQuitQuestionOnWindowClose(); }

void SceneNookery6::leaveSceneManager()
{
    if (std::shared_ptr<Vantor::SceneManager> scenes = sceneManager())
        scenes->removeScene(this);
}

Vantor::GameNode* SceneNookery6::required(const std::string& name) const
{
    Vantor::GameNode* node = child(name, true);
    if (!node)
        Vantor::log("%s: the scene has no node \"%s\"; what needs it is skipped", this->name().c_str(), name.c_str());
    return node;
}

} // namespace nookery6
