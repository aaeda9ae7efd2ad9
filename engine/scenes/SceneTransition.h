#pragma once
#include "engine/scenes/Scene.h"

#include <memory>

namespace Vantor {

class Modifier;

// A scene that the scene manager puts between the scene left and the scene
// entered. It hides the one and shows the other when it chooses, and at its
// end asks its owner to make the scene entered current. Either scene may be
// missing (the first switch of a game has no scene left, and a scene may go
// while the transition runs); what would act on it is then skipped.
class SceneTransition : public Scene {
public:
    // Its own, so that the name makes a transition and not the base scene.
    class _Factory : public NodeFactory<SceneTransition> {};

    // Owned by the application's scene manager; node and animation group
    // are both named "TransitionScene".
    SceneTransition();

    void readProperties(const PropertyNode* node) override;
    void readLua(const LuaVar& table) override;

    void setScenes(Scene* left, Scene* entered);
    // Hides the scene left and shows the scene entered.
    void swapScenes();
    // Requests the scene entered from the scene manager.
    void finish();

    SmartPtr<Scene> sceneLeft() const { return m_sceneLeft.lock(); }
    SmartPtr<Scene> sceneEntered() const { return m_sceneEntered.lock(); }
    // Whether the change waits for the resource loader to finish.
    bool waitsForLoader() const { return m_wait; }
    void setWait(bool wait) { m_wait = wait; }

protected:
    // The scene left ignores input while it is still on screen.
    void onShow() override;
    // True when waiting is on and the resource loader is still busy.
    bool loaderBusy() const;
    // Runs the modifier in the transition's animation group (the
    // application's animation tree when the transition has none).
    void animate(const std::shared_ptr<Modifier>& modifier);
    // The game's size: the game window's, when there is one.
    static Point_t<float> screenSize();

private:
    WeakPtr<Scene> m_sceneLeft;
    WeakPtr<Scene> m_sceneEntered;
    bool m_wait = true;
};

} // namespace Vantor
