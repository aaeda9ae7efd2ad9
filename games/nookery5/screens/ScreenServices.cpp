/*
 * Gives the screens null-tolerant access to the running application's managers and builds their
 * common operations on top: music cross-fades, Lua calls and scene changes. The accessors hand
 * back an empty pointer when the application or a manager is missing or of another class, and the
 * operations fetch their services anew on each call and stop early when a needed one is absent.
 * Lua calls turn nodes into table arguments and pass through one dispatcher that picks the host
 * function by argument count. No state is held between calls.
 */
#include "games/nookery5/screens/ScreenServices.h"

#include "engine/app/Application.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/engine/Lua.h"
#include "games/nookery5/engine/SettingsManager.h"
#include "games/nookery_shared/StreamMode.h"

#include <vector>

namespace nookery5 {

namespace {
using nookery_shared::kLoopedStream;
// Any kind but the four pushes nil.
const Vantor::LuaArgument kNil{0, {}, false, 0, 0};

// The first five arguments are passed.
Vantor::LuaResult callLuaArguments(Vantor::Lua& lua, const std::string& function,
                                   const std::vector<Vantor::LuaArgument>& a)
{
    // The count is tested before any element is read, so each case touches only elements that
    // exist. With seven arguments the default case reads a[0] to a[4].
    switch (a.size()) {
    case 0: return lua.callFunction0(function);
    case 1: return lua.callFunction1(function, a[0]);
    case 2: return lua.callFunction2(function, a[0], a[1]);
    case 3: return lua.callFunction3(function, a[0], a[1], a[2]);
    case 4: return lua.callFunction4(function, a[0], a[1], a[2], a[3]);
    default: return lua.callFunction5(function, a[0], a[1], a[2], a[3], a[4]);
    }
}
} // namespace

std::shared_ptr<Vantor::ResourceManager> resources() { return Vantor::applicationResourceManager(); }

std::shared_ptr<Vantor::SoundManager> soundManager()
{
    // The cast gives an empty pointer both for no application and for one of another class, so a
    // single test covers both.
    auto application = std::dynamic_pointer_cast<Vantor::Application>(Vantor::gApplication);
    return application ? application->soundManager() : nullptr;
}

std::shared_ptr<Nookery5Player> currentPlayer()
{
    if (!Vantor::gApplication || !Vantor::gApplication->playerManager())
        return nullptr;
    // A current player of another class also comes back as null, so callers need only the one
    // check.
    return std::dynamic_pointer_cast<Nookery5Player>(Vantor::gApplication->playerManager()->currentPlayer());
}

bool showMoreGames()
{
    // A settings object of another class counts as no store, and the result is then true.
    auto store = Vantor::gApplication
        ? std::dynamic_pointer_cast<Vantor::SettingsManager>(Vantor::gApplication->gameSettings())
        : nullptr;
    return !store || store->settings().showMoreGames();
}

void crossfadeMusic(const std::string& stream, int fadeOutMs, int fadeInMs, int delayMs, int streamMode, float volume)
{
    std::shared_ptr<Vantor::SoundManager> sounds = soundManager();
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    // The null test must come before isSoundAvailable, which is called through the pointer.
    if (!sounds || !sounds->isSoundAvailable() || !manager)
        return;
    std::shared_ptr<Vantor::SoundStream> music = manager->getSoundStream("music", stream);
    if (!music) {
        Vantor::log("No music stream \"%s\" in section \"music\"", stream.c_str());
        return;
    }
    // crossfadeTo takes the volume between the two fade times, unlike the parameter order of this
    // function.
    sounds->crossfadeTo(music, fadeOutMs, volume, fadeInMs, delayMs, streamMode);
}

void crossfadeMusic(const std::string& stream, float volume)
{
    crossfadeMusic(stream, 1000, 100, 600, kLoopedStream, volume);
}

Vantor::LuaArgument nodeArgument(Vantor::GameNode* node)
{
    return node ? Vantor::LuaArgument::table(node->luaTable().reference()) : kNil;
}

void callLua(const std::string& function, std::initializer_list<Vantor::GameNode*> nodes)
{
    std::vector<Vantor::LuaArgument> arguments;
    // A null node still takes its place in the list, so the arguments after it keep their
    // positions in the Lua function.
    for (Vantor::GameNode* node : nodes)
        arguments.push_back(nodeArgument(node));
    Nookery5Main* game = application();
    // Without a Lua host the call is dropped silently; callLuaWith logs the same case and returns
    // false.
    if (game && game->lua())
        callLuaArguments(*game->lua(), function, arguments);
}

bool callLuaWith(const std::string& function, std::initializer_list<Vantor::LuaArgument> arguments)
{
    Nookery5Main* game = application();
    if (!game || !game->lua()) {
        Vantor::log("No Lua host: \"%s\" is not called", function.c_str());
        return false;
    }
    // Only the flag is handed on; values returned by the Lua function are dropped here.
    return callLuaArguments(*game->lua(), function, std::vector<Vantor::LuaArgument>(arguments)).ran;
}

Vantor::SmartPtr<Vantor::Scene> changeScene(const SceneChange& change)
{
    std::shared_ptr<Vantor::SceneManager> scenes = Vantor::applicationSceneManager();
    if (!scenes)
        return nullptr;
    Vantor::SmartPtr<Vantor::Scene> made = scenes->createScene(change.sceneTemplate, change.sceneTemplate);
    if (std::shared_ptr<Vantor::ResourceManager> manager = resources()) {
        // Clearing comes before the queueing, so that the new section starts from cleared
        // progress.
        if (change.clearProgress)
            manager->clearLoadProgress();
        if (change.sectionToLoad)
            manager->startLoading(change.sectionToLoad);
    }
    scenes->setTransition("TRANSITION_DEFAULT");
    // The lookup by name may find an older scene than the one just made, yet the new one is what
    // the caller gets back in both cases.
    if (change.requestFirstFound)
        scenes->gotoScene(change.sceneTemplate);
    else
        scenes->setNextScene(made.get());
    return made;
}

Vantor::GameNode* requiredChild(const Vantor::Scene& scene, const std::string& name)
{
    Vantor::GameNode* node = scene.child(name, true);
    if (!node)
        Vantor::log("%s: no component \"%s\"", scene.name().c_str(), name.c_str());
    return node;
}

} // namespace nookery5
