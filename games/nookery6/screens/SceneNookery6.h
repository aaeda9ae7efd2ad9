#pragma once
#include "engine/frame/core/Log.h"
#include "engine/scenes/Scene.h"

#include <cstdint>
#include <memory>

namespace Vantor {
class Image;
}

namespace nookery6 {

// The base of every scene of the game that the player may close: a close
// request of the window asks the quit question instead, and the window
// stays open until the player answers it.
class SceneNookery6 : public Vantor::Scene {
public:
    class _Factory : public Vantor::NodeFactory<SceneNookery6> {};

    // A game scene takes nothing from a Lua description.
    void readLua(const Vantor::LuaVar&) override {}
    // Asks the quit question; true keeps the window open until the player
    // answers it.
    bool onCloseRequest() override;

    // Takes the scene out of the scene manager: the screens that are made
    // anew on every visit do this when they are hidden.
    void leaveSceneManager();

protected:
    // The named node of the scene (whole subtree); logged by name when
    // missing, and what needs it is skipped.
    Vantor::GameNode* required(const std::string& name) const;
    // The same, of the kind the scene needs; a node of another kind is
    // logged too.
    template <class T>
    T* requiredAs(const std::string& name) const
    {
        Vantor::GameNode* node = required(name);
        auto* typed = dynamic_cast<T*>(node);
        if (node && !typed)
            Vantor::log("%s: the node \"%s\" is not of the kind the scene needs; what needs it is skipped",
                        this->name().c_str(), name.c_str());
        return typed;
    }

    // The menus' music: "MUSIC_MENU_LOOP" of "music", faded in as the
    // screens behind the main menu do.
    static void playMenuMusic();
};

} // namespace nookery6
