#pragma once
#include "engine/frame/core/ToStringable.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/gui/Dialog.h"

#include <memory>
#include <string>

namespace Vantor {
class ModifierGroup;
class PlayerManager;
class Scene;
class UTF8String;
} // namespace Vantor

namespace nookery_shared {

// A command callback that calls a member function of its target dialog;
// nothing when the target is no such dialog.
template <class D, void (D::*member)()>
void memberCallback(Vantor::ToStringable* target, Vantor::ToStringable*)
{
    if (auto* dialog = dynamic_cast<D*>(target))
        (dialog->*member)();
}

// The time of a dialog's fades: the integer "DIALOG_FADE_TIME", 0 when
// missing or negative.
int dialogFadeTime();
// Plays a sound of the section "default" once at full volume; nothing when
// it is missing.
void playDefaultSound(const std::string& name);

// The scene manager's current scene (during a transition, the scene being
// entered); null when there is none.
Vantor::Scene* currentScene();
// Where dialog animations run: the scene manager's own group, which no
// scene's pause stops (a dialog over a paused round still fades); null
// without a scene manager.
std::shared_ptr<Vantor::ModifierGroup> dialogAnimations();
// The application's player manager; null without one.
Vantor::PlayerManager* playerManager();
// The global of the application's Lua state with that name; a nil
// reference without a Lua state.
Vantor::LuaTableRef luaGlobal(const std::string& name);
// The game's text for the key, as labels and dialogs take it.
Vantor::UTF8String labelText(const std::string& key);

// A child of the dialog's template, searched in its whole subtree; null and
// logged by name when the template lacks it or it is another kind of node,
// so that the step that needs it is skipped.
Vantor::GameNode* templateChild(const Vantor::Dialog& dialog, const std::string& name);
void logWrongKind(const Vantor::Dialog& dialog, const std::string& name);
template <class T>
T* templateChildAs(const Vantor::Dialog& dialog, const std::string& name)
{
    Vantor::GameNode* node = templateChild(dialog, name);
    T* typed = dynamic_cast<T*>(node);
    if (node && !typed)
        logWrongKind(dialog, name);
    return typed;
}

} // namespace nookery_shared
