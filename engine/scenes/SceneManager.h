#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/VtVector.h"
#include "engine/frame/input/CheatManager.h"
#include "engine/frame/runtime/iMessageListener.h"
#include "engine/frame/runtime/iTask.h"
#include "engine/gui/iDialogOwner.h"
#include "engine/scenes/Scene.h"

#include <memory>
#include <string>

namespace Vantor {

class AnimTree;
class DataManager;
class GameNode;
class LuaState;
class LuaVar;
class ModifierGroup;
class ObjectFactory;
class Scene;
class SceneTransition;

// Owns the scenes of a game and shows one at a time. A switch is requested
// by name (gotoScene) and performed at the start of the next frame, directly
// or through the transition installed beforehand (setTransition). Scripts
// reach it through vtx.getScene, vtx.createScene, vtx.setTransition and
// vtx.gotoScene; the globals "scenes", "scene" and "transition" follow it.
// It runs first among the frame's tasks. Main thread only.
class SceneManager : public iTask,
                     public iMessageListener,
                     public iCheatContext,
                     public iDialogOwner,
                     public BaseObject {
public:
    SceneManager(const std::shared_ptr<LuaState>& lua, std::weak_ptr<DataManager> dataManager,
                 std::weak_ptr<ObjectFactory> factory, GameNode* gameTreeRoot,
                 const std::shared_ptr<AnimTree>& animTree = {});
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Names the scene, keeps it and links it under "ScenesNode".
    void addScene(const SmartPtr<Scene>& scene, const std::string& name);
    // From the data manager's scene templates; named after the template
    // when the name is empty. Null when the template makes no scene.
    SmartPtr<Scene> createScene(const std::string& templateName, const std::string& name);
    // From a Lua description ("class" names the type); null when it is not
    // a scene.
    SmartPtr<Scene> createSceneFromLua(const LuaVar& description);
    Scene* getScene(const std::string& name) const;
    void removeScene(Scene* scene);

    // Requests the scene of that name for the next frame; an unknown name
    // cancels a pending request.
    void gotoScene(const std::string& name);
    void setNextScene(Scene* scene);
    // Installs the transition template for the next switch; anything that
    // is not a transition leaves no transition installed.
    void setTransition(const std::string& templateName);

    // The scene on screen; during a transition the scene it enters.
    Scene* currentScene() const override;
    // Whether the node is an open dialog of the scene's dialog list.
    bool isOpenDialogOf(GameNode* scene, GameNode* node) const override;
    // A closing dialog leaves the scene shown now.
    bool removeFromCurrentScene(Dialog& dialog) override;
    Scene* requestedScene() const { return m_requestedScene.get(); }
    SceneTransition* transition() const { return m_transition.get(); }
    // Whether a transition is on screen now, carrying the switch to the
    // scene currentScene() names; false while one is only installed.
    bool isTransitionRunning() const;
    GameNode* scenesNode() const { return m_scenesNode.get(); }
    // "Scene Manager": the parent of every scene's animation group.
    const std::shared_ptr<ModifierGroup>& animationGroup() const { return m_group; }
    const VtVector<SmartPtr<Scene>>& scenes() const { return m_scenes; }

    // Drops closed scenes and performs a requested switch.
    void update(int milliseconds) override;
    // The window's close request: the current scene may veto it.
    void onMessage(const Message& message) override;

private:
    void switchScene();
    void releasePreviousScene();
    void publishGlobals();
    // Moves the scene's animation group under the manager's.
    void adoptAnimationGroup(Scene& scene);
    void bindLuaFunctions();
    std::weak_ptr<SceneManager> self();

    std::weak_ptr<LuaState> m_lua;
    std::weak_ptr<DataManager> m_dataManager;
    std::weak_ptr<ObjectFactory> m_factory;
    VtVector<SmartPtr<Scene>> m_scenes;
    SmartPtr<Scene> m_previousScene;
    SmartPtr<Scene> m_currentScene;
    SmartPtr<Scene> m_requestedScene;
    SmartPtr<GameNode> m_scenesNode;
    std::shared_ptr<ModifierGroup> m_group;
    std::weak_ptr<AnimTree> m_animTree;
    SmartPtr<SceneTransition> m_transition;
};

} // namespace Vantor
