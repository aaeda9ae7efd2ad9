#pragma once
#include "engine/frame/input/iInputListener.h"
#include "engine/scene/Sprite.h"

#include <memory>
#include <string>

namespace Vantor {

class ModifierGroup;
class PropertyVector;
class SceneManager;

// The application's scene manager, when there is one.
std::shared_ptr<SceneManager> applicationSceneManager();

// One screen of a game (a title, a menu, a round, a transition). The scene
// manager shows one at a time; a scene moves through four states and tells
// its Lua table and its subclass about each move:
//   new -> (first show: components, "onInitialize", onFirstShow) -> hidden
//   hidden -> show ("onShow") -> shown -> activate ("onActivate") -> active
//   active -> deactivate ("onDeactivate") -> shown -> hide ("onHide") -> hidden
// A new or hidden scene is invisible and suspended, so it is neither drawn
// nor ticked, and its own animation group is paused. Main thread only.
class Scene : public Sprite, public iInputListener {
public:
    enum State { kNew = 0, kHidden = 1, kShown = 2, kActive = 3 };

    class _Factory : public NodeFactory<Scene> {};

    // The owner is the scene manager that switches to and from the scene;
    // transitions hand it their scene entered. The scene's animation group
    // joins the owner's; without an owner the scene has none.
    explicit Scene(const std::shared_ptr<SceneManager>& owner = applicationSceneManager());
    ~Scene() override;

    // The node's keys; "scenecomponents" is kept for the first show.
    void readProperties(const PropertyNode* node) override;
    // The node's and the input keys; "sceneComponents" is kept for the
    // first show.
    void readLua(const LuaVar& table) override;
    void writeLua(LuaVar& table) const override;
    // Only an active scene and its children take input.
    bool isInputListener() const override { return true; }

    // Shows a new or hidden scene (a shown or active one stays as it is).
    virtual void show();
    // Shows, then makes a shown scene visible, ticked and listening.
    void activate();
    void deactivate();
    // Deactivates, then makes a shown scene invisible and suspended.
    virtual void hide();

    // Asked when the player closes the game window: true keeps the game
    // running.
    virtual bool onCloseRequest() { return false; }
    virtual void onFirstShow() {}
    virtual void onActivated() {}
    virtual void onDeactivated() {}

    State state() const { return m_state; }
    const std::weak_ptr<SceneManager>& owner() const { return m_owner; }
    void setOwner(std::weak_ptr<SceneManager> owner) { m_owner = std::move(owner); }
    // The modifiers that belong to the scene: they run only while it is
    // active.
    const std::shared_ptr<ModifierGroup>& animationGroup() const { return m_group; }

    // The node under which the scene's components live, linked into the
    // scene at its first show.
    GameNode* componentNode() const { return m_components.get(); }
    void addComponent(const SmartPtr<GameNode>& component);

protected:
    // Runs at the end of every show from the hidden state.
    virtual void onShowing() {}

    // Off: the scene forgets pressed buttons and neither it nor its
    // children receive input.
    void setInputActive(bool on);

private:
    void initializeComponents();
    // Calls the table's method of that name when it is a function.
    void callHook(const char* name);

    State m_state = kNew;
    SmartPtr<GameNode> m_components;
    std::shared_ptr<PropertyVector> m_sceneComponents;
    std::weak_ptr<SceneManager> m_owner;
    std::shared_ptr<ModifierGroup> m_group;
};

} // namespace Vantor
