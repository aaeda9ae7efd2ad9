/*
 * Gives the game's screens their shared behaviour: the quit question when the window is closed,
 * removal from the scene manager, node lookup that logs a missing name, and a crossfade into the
 * looped menu music.
 */
#include "games/nookery6/screens/SceneNookery6.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/screens/ScreenServices.h"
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

void SceneNookery6::playMenuMusic()
{
    std::shared_ptr<Vantor::SoundManager> sounds = gameSoundManager();
    // The reference keeps the pointer from this expression alive to the end of the method. Without
    // the sound manager or the resources, the current music is left playing.
    const auto& resources = Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    if (sounds && resources)
        sounds->crossfadeTo(resources->getSoundStream("music", "MUSIC_MENU_LOOP"), 1000, 0.7f, 100, 600,
                            Vantor::SoundManager::kStreamLooped);
}

} // namespace nookery6
