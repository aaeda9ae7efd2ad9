/*
 * Lets dialogs reach the application's services and their template's children without checking
 * each link themselves. The lookups go from the global application, or its scene manager, to the
 * part wanted and give null, zero or a nil reference when a link is missing, so callers test just
 * the result. Nothing is cached here: each call looks again.
 */
#include "games/nookery_shared/DialogSupport.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/UTF8String.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"

#include <algorithm>

namespace nookery_shared {

int dialogFadeTime()
{
    // The conditional yields a temporary pointer, and binding it to this const reference keeps it
    // alive until the function returns.
    const std::shared_ptr<Vantor::BasicProperties>& basics =
        Vantor::gApplication ? Vantor::gApplication->basicProperties() : nullptr;
    return basics ? std::max(0, basics->integerEntry("DIALOG_FADE_TIME")) : 0;
}

void playDefaultSound(const std::string& name)
{
    if (std::shared_ptr<Vantor::Sound> sound = Vantor::getSound("default", name))
        sound->play(1.0f, 0.0f, 1.0f, false);
}

Vantor::Scene* currentScene()
{
    const std::shared_ptr<Vantor::SceneManager> scenes = Vantor::applicationSceneManager();
    // The caller gets a plain pointer without ownership; the local hold on the scene manager ends
    // here.
    return scenes ? scenes->currentScene() : nullptr;
}

Vantor::LuaTableRef luaGlobal(const std::string& name)
{
    if (Vantor::gApplication && Vantor::gApplication->luaState())
        return Vantor::gApplication->luaState()->getGlobal(name);
    return Vantor::LuaTableRef(Vantor::LuaVar(), Vantor::LuaVar());
}

std::shared_ptr<Vantor::ModifierGroup> dialogAnimations()
{
    const std::shared_ptr<Vantor::SceneManager> scenes = Vantor::applicationSceneManager();
    return scenes ? scenes->animationGroup() : nullptr;
}

Vantor::PlayerManager* playerManager()
{
    return Vantor::gApplication ? Vantor::gApplication->playerManager().get() : nullptr;
}

Vantor::GameNode* templateChild(const Vantor::Dialog& dialog, const std::string& name)
{
    Vantor::GameNode* node = dialog.child(name, true);
    // Only a missing child is logged here; templateChildAs logs a child of the wrong type, so one
    // failed lookup gives one line.
    if (!node)
        Vantor::log("%s: the template lacks \"%s\"; that step is skipped", dialog.name().c_str(), name.c_str());
    return node;
}

Vantor::UTF8String labelText(const std::string& key) { return Vantor::UTF8String(Vantor::gameText(key)); }

void logWrongKind(const Vantor::Dialog& dialog, const std::string& name)
{
    Vantor::log("%s: \"%s\" is not the kind of widget expected; that step is skipped", dialog.name().c_str(),
                name.c_str());
}

} // namespace nookery_shared
