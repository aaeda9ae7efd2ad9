/*
 * Keeps the game's scenes under one node and changes from one to the next inside update. gotoScene
 * and setNextScene just store a request; switchScene then goes straight to that scene, or first
 * makes the installed transition the current scene. A transition ends by requesting the scene it
 * enters, so such a change takes two passes through switchScene. From the first pass on,
 * currentScene, the Lua global "scene" and the animation tree already refer to the scene entered.
 * A shared_ptr must own the manager before scenes are added, because self() gives each of them a
 * weak owner.
 */
#include "engine/scenes/SceneManager.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/DataManager.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/input/InputHandler.h"
#include "engine/frame/lua/LuaBinding.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/runtime/Message.h"
#include "engine/frame/runtime/MessageSender.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/GameNode.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneTransition.h"

#include <algorithm>

namespace Vantor {

namespace {

// Must list every name bindLuaFunctions binds: the destructor unbinds by this list, and a name
// left out would keep a closure on the destroyed manager.
const char* const kLuaFunctions[] = {"getScene", "createScene", "setTransition", "gotoScene"};

} // namespace

SceneManager::SceneManager(const std::shared_ptr<LuaState>& lua, std::weak_ptr<DataManager> dataManager,
                           std::weak_ptr<ObjectFactory> factory, GameNode* gameTreeRoot,
                           const std::shared_ptr<AnimTree>& animTree)
    : m_lua(lua), m_dataManager(std::move(dataManager)), m_factory(std::move(factory)),
      m_scenesNode(new GameNode("ScenesNode", lua)), m_animTree(animTree)
{
    // Without a tree m_group stays null, and adoptAnimationGroup then leaves each scene's group
    // where it is.
    if (animTree)
        m_group = animTree->addPermanentGroup("Scene Manager");
    if (gameTreeRoot)
        m_scenesNode->becomeChildOf(gameTreeRoot);
    // bindLuaFunctions uses the state unchecked and relies on this test.
    if (lua && lua->interpreter()) {
        lua->getGlobal("scenes").set(m_scenesNode.get());
        bindLuaFunctions();
    }
}

SceneManager::~SceneManager()
{
    // The closures hold this manager; scripts that run later find no
    // functions, and copies they kept do nothing, instead of reaching a
    // dead manager.
    if (std::shared_ptr<LuaState> lua = m_lua.lock())
        lua->unbindVtxFunctions(kLuaFunctions, this);
    // Node and group are marked while still held here, since others may keep references to them
    // after the members are released below.
    m_scenesNode->setObsolete(true);
    if (m_group)
        m_group->setCancelled(true);
    m_transition.reset();
    m_group.reset();
    m_scenesNode.reset();
    m_requestedScene.reset();
    m_currentScene.reset();
    m_previousScene.reset();
    m_scenes = {};
    if (gApplication && gApplication->messageSender())
        gApplication->messageSender()->removeListener(this);
}

void SceneManager::bindLuaFunctions()
{
    std::shared_ptr<LuaState> lua = m_lua.lock();
    LuaTableRef vtx = lua->vtxTable();
    vtx.getField("getScene").bindMember(&SceneManager::getScene, this);
    vtx.getField("createScene").bindMember(&SceneManager::createSceneFromLua, this);
    vtx.getField("setTransition").bindMember(&SceneManager::setTransition, this);
    vtx.getField("gotoScene").bindMember(&SceneManager::gotoScene, this);
}

void SceneManager::addScene(const SmartPtr<Scene>& scene, const std::string& name)
{
    if (!scene)
        return;
    scene->setName(name);
    scene->setOwner(self());
    m_scenes.push_back(scene);
    scene->becomeChildOf(m_scenesNode.get());
    adoptAnimationGroup(*scene);
}

void SceneManager::adoptAnimationGroup(Scene& scene)
{
    const std::shared_ptr<ModifierGroup>& group = scene.animationGroup();
    // A group already in place is left alone, so a repeated call changes nothing. Otherwise it
    // leaves its old parent before it gets the new one.
    if (!group || !m_group || group->parent() == m_group)
        return;
    group->detach();
    m_group->addChild(group);
}

SmartPtr<Scene> SceneManager::createScene(const std::string& templateName, const std::string& name)
{
    std::shared_ptr<DataManager> data = m_dataManager.lock();
    if (!data)
        return {};
    SmartPtr<Scene> scene = data->createScene(templateName).cast<Scene>();
    // When the template makes no scene, addScene ignores the null and the caller gets it back.
    addScene(scene, name.empty() ? templateName : name);
    return scene;
}

SmartPtr<Scene> SceneManager::createSceneFromLua(const LuaVar& description)
{
    std::shared_ptr<ObjectFactory> factory = m_factory.lock();
    if (!factory || !description.isTable())
        return {};
    SmartPtr<Scene> scene = factory->createFromLua(description).cast<Scene>();
    if (scene)
        addScene(scene, scene->name());
    return scene;
}

std::weak_ptr<SceneManager> SceneManager::self()
{
    // lock() gives null while no shared_ptr owns the manager, as during its constructor; the owner
    // handed out is then empty.
    return std::static_pointer_cast<SceneManager>(weak_from_this().lock());
}

Scene* SceneManager::getScene(const std::string& name) const
{
    // When names repeat, the scene added first wins. The caller gets a plain pointer and no share
    // in the ownership.
    for (const SmartPtr<Scene>& scene : m_scenes)
        if (scene->name() == name)
            return scene.get();
    return nullptr;
}

void SceneManager::removeScene(Scene* scene)
{
    if (!scene)
        return;
    // The list may hold the last reference, so this one keeps the scene valid until the function
    // returns. A current scene also lives on in m_currentScene until the next switch.
    SmartPtr<Scene> hold(scene);
    scene->setObsolete(true);
    VtVector<SmartPtr<Scene>> kept;
    for (const SmartPtr<Scene>& listed : m_scenes)
        if (listed.get() != scene)
            kept.push_back(listed);
    m_scenes = std::move(kept);
    if (std::shared_ptr<LuaState> lua = m_lua.lock())
        lua->collectGarbage();
}

void SceneManager::gotoScene(const std::string& name) { setNextScene(getScene(name)); }

void SceneManager::setNextScene(Scene* scene)
{
    if (m_requestedScene.get() != scene)
        m_requestedScene = scene;
}

void SceneManager::setTransition(const std::string& templateName)
{
    std::shared_ptr<DataManager> data = m_dataManager.lock();
    m_transition = data ? data->createScene(templateName).cast<SceneTransition>() : SmartPtr<SceneTransition>();
    if (!m_transition)
        return;
    m_transition->setOwner(self());
    // The transition is linked beside the scenes but not put into m_scenes, so getScene does not
    // find it.
    m_transition->becomeChildOf(m_scenesNode.get());
    adoptAnimationGroup(*m_transition);
}

bool SceneManager::isTransitionRunning() const
{
    // An installed transition counts as running once switchScene has made it the current scene,
    // and no longer once m_transition is reset.
    return m_transition && m_currentScene.get() == m_transition.get();
}

Scene* SceneManager::currentScene() const
{
    if (isTransitionRunning())
        return m_transition->sceneEntered().get();
    return m_currentScene.get();
}

void SceneManager::update(int)
{
    // An obsolete scene that is still active stays listed until a switch has deactivated it.
    const auto dropped = [](const SmartPtr<Scene>& scene) {
        return scene->isObsolete() && scene->state() != Scene::kActive;
    };
    // Runs every frame: the list is copied only when a scene goes.
    if (std::any_of(m_scenes.begin(), m_scenes.end(), dropped)) {
        VtVector<SmartPtr<Scene>> kept;
        for (const SmartPtr<Scene>& scene : m_scenes)
            if (!dropped(scene))
                kept.push_back(scene);
        m_scenes = std::move(kept);
    }

    if (m_currentScene) {
        // A request that comes before the current scene is active stays in m_requestedScene and is
        // tried again next frame.
        if (m_currentScene->state() == Scene::kActive && m_requestedScene) {
            switchScene();
            releasePreviousScene();
        }
        // A running transition stays drawn above every scene, also above
        // scenes added after it.
        if (isTransitionRunning() && m_transition->parent())
            m_transition->becomeChildOf(m_transition->parent());
    } else if (m_requestedScene) {
        switchScene();
    }
}

// Example: A is current, transition T is installed and B is requested. The first pass gives T the
// pair A and B and makes T current. When T requests B at its end, the second pass finds T running,
// drops it and makes B current.
void SceneManager::switchScene()
{
    SmartPtr<SceneTransition> transition = m_transition;
    // Read before any member changes, because the answer depends on both m_transition and
    // m_currentScene.
    bool finishing = isTransitionRunning();
    SmartPtr<Scene> next;
    if (!transition || finishing) {
        next = m_requestedScene;
        if (finishing) {
            transition->setObsolete(true);
            if (transition->animationGroup())
                transition->animationGroup()->setCancelled(true);
            // Ends the transition's role at once: publishGlobals below clears the global, and the
            // next switch is direct unless setTransition installs another.
            m_transition.reset();
        }
    } else {
        transition->setScenes(m_currentScene.get(), m_requestedScene.get());
        next = transition;
    }
    m_previousScene = m_currentScene;
    m_currentScene = next;
    // Cleared before the scenes are called below, so that a request made from show, deactivate or
    // activate survives for a later frame.
    m_requestedScene.reset();
    publishGlobals();
    if (std::shared_ptr<AnimTree> tree = m_animTree.lock()) {
        Scene* shown = currentScene();
        tree->setCurrentSceneGroup(shown ? shown->animationGroup() : nullptr);
    }
    // At the end of a transition the scene entered is already on screen, shown by swapScenes, and
    // must not be shown a second time.
    if (!finishing)
        m_currentScene->show();
    if (m_previousScene)
        m_previousScene->deactivate();
    m_currentScene->activate();
}

void SceneManager::releasePreviousScene()
{
    // Goes on only when deactivate has taken the scene left back to kShown.
    if (!m_previousScene || m_previousScene->state() != Scene::kShown)
        return;
    resetInputStates(m_previousScene.get());
    // Under a transition the scene left stays on screen until the
    // transition itself hides it.
    if (!isTransitionRunning())
        m_previousScene->hide();
    // For a finished transition this is the manager's last own reference, as m_transition and
    // m_currentScene have let go of it already.
    m_previousScene.reset();
}

void SceneManager::publishGlobals()
{
    std::shared_ptr<LuaState> lua = m_lua.lock();
    if (!lua || !lua->interpreter())
        return;
    lua->getGlobal("scene").set(currentScene());
    if (isTransitionRunning())
        lua->getGlobal("transition").set(m_transition.get());
    else
        lua->getGlobal("transition").setNil();
}

bool SceneManager::isOpenDialogOf(GameNode* scene, GameNode* node) const
{
    auto* owner = dynamic_cast<Scene*>(scene);
    auto* dialog = dynamic_cast<Dialog*>(node);
    // A scene is refused even if it also casts to Dialog.
    if (!owner || !dialog || dynamic_cast<Scene*>(node))
        return false;
    for (const SmartPtr<Dialog>& listed : owner->dialogs())
        if (listed.get() == dialog)
            return dialog->isOpen();
    return false;
}

bool SceneManager::removeFromCurrentScene(Dialog& dialog)
{
    Scene* scene = currentScene();
    if (!scene)
        return false;
    // The result tells whether there was a scene to ask, not whether the dialog was in its list.
    scene->removeDialog(&dialog);
    return true;
}

void SceneManager::onMessage(const Message& message)
{
    // In the Nookery5 form closing the window asks no scene.
    if (message.type() != kMsgCloseRequested || engineVariant() == EngineVariant::Nookery5)
        return;
    Scene* scene = currentScene();
    std::shared_ptr<CancelMessage> request = message.dataAs<CancelMessage>();
    // The flag is only ever raised here, so a veto set by another listener stands.
    if (scene && request && scene->onCloseRequest())
        request->cancel = true;
}

} // namespace Vantor
