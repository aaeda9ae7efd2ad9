#pragma once
#include "engine/frame/core/RefCountable.h"
#include "games/nookery5/engine/LuaArgument.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace Vantor {
class GameNode;
class ResourceManager;
class Scene;
class SoundManager;
} // namespace Vantor

namespace nookery5 {

class Nookery5Player;

// The running game's services as the screens use them; each is empty or
// null when the game has none (tests, a missing manifest command).
std::shared_ptr<Vantor::ResourceManager> resources();
std::shared_ptr<Vantor::SoundManager> soundManager();
// The current player; null when the player list is empty.
std::shared_ptr<Nookery5Player> currentPlayer();
// The setting "showmoregames"; true without a settings store.
bool showMoreGames();

// Cross-fades the music to the stream of the section "music": the current
// music fades out over `fadeOutMs`, the stream starts after `delayMs` in the
// stream mode and fades in over `fadeInMs` to the volume. Nothing without
// sound or without that stream (logged).
void crossfadeMusic(const std::string& stream, int fadeOutMs, int fadeInMs, int delayMs, int streamMode, float volume);
// The front end's fade: out over 1000 ms, in after 600 ms over 100 ms, looped.
void crossfadeMusic(const std::string& stream, float volume);

// Calls the global Lua function with the nodes as its arguments (a null
// node is passed as nil); a missing function is reported by the Lua host.
void callLua(const std::string& function, std::initializer_list<Vantor::GameNode*> nodes);
// The node's own Lua table as an argument; nil for null.
Vantor::LuaArgument nodeArgument(Vantor::GameNode* node);
// Calls the global Lua function with up to five arguments; true when it
// was there and ran without an error (a failure is logged by the host).
bool callLuaWith(const std::string& function, std::initializer_list<Vantor::LuaArgument> arguments);

// A change of screen to a new scene of the template (named after it):
// optionally the load progress cleared and a section queued, then
// "TRANSITION_DEFAULT" installed and the scene requested: the new one, or
// the first scene of that name in the list (the menu: one made earlier
// and not yet removed is entered, the new one waits for a later visit).
struct SceneChange {
    const char* sceneTemplate;
    const char* sectionToLoad = nullptr;
    bool clearProgress = false;
    bool requestFirstFound = false;
};
Vantor::SmartPtr<Vantor::Scene> changeScene(const SceneChange& change);

// The named node below the scene; logged by name when missing, so that the
// step that needs it is skipped.
Vantor::GameNode* requiredChild(const Vantor::Scene& scene, const std::string& name);
// The same, of the kind the step needs; null for a node of another kind.
template <class T>
T* requiredChildAs(const Vantor::Scene& scene, const std::string& name)
{
    return dynamic_cast<T*>(requiredChild(scene, name));
}

} // namespace nookery5
