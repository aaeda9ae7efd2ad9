/*
 * Checks how the scene manager switches scenes: the handling of requests, the order of the Lua
 * hooks, transitions, the veto on closing the window, the script functions and the animation
 * groups. gotoScene records a request and update carries it out, so the tests pair the two, mostly
 * through switchTo. The hooks of both scenes append to one Lua global, "trail", which shows their
 * order across the scenes. A transition is made from a template and spreads a switch over several
 * frames, which the tests step through by hand.
 */
#include "engine/scenes/SceneManager.h"
#include "engine/frame/data/DataManager.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/runtime/Message.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneTransition.h"
#include "testing/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace Vantor;

namespace {

// A scene that may veto the window's closing.
class VetoScene : public Scene {
public:
    using Scene::Scene;
    // True cancels the closing: the manager passes the answer on in the request's cancel flag.
    bool onCloseRequest() override { return veto; }
    bool veto = false;
};

// Swaps the scenes on its first frame and finishes on its second.
class StepTransition : public SceneTransition {
public:
    // Registered under the type name that the template "step" uses, so that setTransition can make
    // one.
    class _Factory : public NodeFactory<StepTransition> {};
    // The elapsed time is ignored, so the number of calls alone drives the transition: the first
    // swaps, the second finishes and later ones do nothing.
    void update(int) override
    {
        if (++frames == 1)
            swapScenes();
        else if (frames == 2)
            finish();
    }
    int frames = 0;
};

// Two scenes, "a" and "b", under a manager without an animation tree, and templates for a scene, a
// transition and a sprite that is neither.
struct SceneManagerTest : scene_test::SceneTest {
    SmartPtr<GameTree> root = new GameTree(lua);
    std::shared_ptr<DataManager> data;
    std::shared_ptr<SceneManager> manager;
    SmartPtr<VetoScene> a = new VetoScene();
    SmartPtr<VetoScene> b = new VetoScene();

    SceneManagerTest()
    {
        ObjectFactory& factory = *gApplication->objectFactory();
        factory.registerFactory("Scene", std::make_shared<Scene::_Factory>());
        factory.registerFactory("StepTransition", std::make_shared<StepTransition::_Factory>());
        data = loadTemplates("<root><Node id='scenes'><Scene id='menu'/><StepTransition id='step'/>"
                             "<Sprite id='picture'/></Node></root>");
        manager = std::make_shared<SceneManager>(lua, data, gApplication->objectFactory(), root.get());
        manager->addScene(a, "a");
        manager->addScene(b, "b");
        lua->runString("trail = ''");
        // The name is read once for each scene and captured by its four hooks, so an entry such as
        // "a:onShow," tells which scene ran it.
        for (Scene* scene : {static_cast<Scene*>(a.get()), static_cast<Scene*>(b.get())})
            runWith(scene,
                    "for _, hook in ipairs({'onShow', 'onActivate', 'onDeactivate', 'onHide'}) do\n"
                    "  local name = node:name()\n"
                    "  node[hook] = function(self) trail = trail .. name .. ':' .. hook .. ',' end\n"
                    "end");
    }
    // The manager is let go before the scenes, the data manager and the root that it was given.
    ~SceneManagerTest() override { manager.reset(); }

    // Returns the hooks run since the last call and empties the trail. A bare call therefore
    // throws away what led up to the step under test.
    std::string trail()
    {
        std::string text = lua->getGlobal("trail").toStdString();
        lua->runString("trail = ''");
        return text;
    }
    // Without a transition this one update completes the switch; with one it only begins it.
    void switchTo(const char* name)
    {
        manager->gotoScene(name);
        manager->update(16);
    }
};

TEST_F(SceneManagerTest, TheFirstRequestShowsTheSceneAndPublishesIt)
{
    EXPECT_EQ(manager->scenesNode()->parent(), root.get());
    switchTo("a");
    EXPECT_EQ(trail(), "a:onShow,a:onActivate,");
    EXPECT_EQ(manager->currentScene(), a.get());
    EXPECT_EQ(a->state(), Scene::kActive);
    // Besides switching, the manager publishes the current scene to scripts as the global `scene`
    // and the node that holds the scenes as `scenes`.
    EXPECT_TRUE(lua->runString("return scene == vtx.getScene('a') and scenes:name() == 'ScenesNode'").toBool());
}

TEST_F(SceneManagerTest, ADirectSwitchShowsActivatesAndHidesInOneFrame)
{
    switchTo("a");
    trail();
    switchTo("b");
    // The new scene is shown before the old one is deactivated, and the old one is hidden last, so
    // at each step at least one of them is shown.
    EXPECT_EQ(trail(), "b:onShow,a:onDeactivate,b:onActivate,a:onHide,");
    EXPECT_EQ(a->state(), Scene::kHidden);
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(b->state(), Scene::kActive);
}

TEST_F(SceneManagerTest, OnlyTheLastRequestOfAFrameCountsAndAnUnknownNameCancels)
{
    switchTo("a");
    manager->gotoScene("b");
    manager->gotoScene("a");
    EXPECT_EQ(manager->requestedScene(), a.get());
    manager->gotoScene("b");
    // An unknown name clears the pending request for b instead of leaving it in place, so the
    // update finds nothing to do and a stays current.
    manager->gotoScene("nowhere");
    EXPECT_EQ(manager->requestedScene(), nullptr);
    trail();
    manager->update(16);
    EXPECT_EQ(trail(), "");
    EXPECT_EQ(manager->currentScene(), a.get());
}

TEST_F(SceneManagerTest, RequestingTheCurrentSceneActivatesItAgain)
{
    switchTo("a");
    trail();
    switchTo("a");
    // The scene is neither hidden nor shown on the way, only deactivated and activated once more.
    EXPECT_EQ(trail(), "a:onDeactivate,a:onActivate,");
    EXPECT_EQ(a->state(), Scene::kActive);
    EXPECT_TRUE(a->isVisible());
}

TEST_F(SceneManagerTest, AnObsoleteSceneLeavesTheListOnlyWhenNoLongerActive)
{
    switchTo("a");
    // The flag alone does not unlist an active scene: a survives this update, and only after the
    // switch to b has hidden it does a further update drop it.
    a->setObsolete(true);
    manager->update(16);
    EXPECT_EQ(manager->getScene("a"), a.get());
    switchTo("b");
    manager->update(16);
    EXPECT_EQ(manager->getScene("a"), nullptr);
}

TEST_F(SceneManagerTest, TheCurrentSceneDecidesWhetherTheWindowCloses)
{
    struct Case {
        const char* scene;
        bool veto;
        bool cancelled;
    };
    // The cases build on each other. In the first no scene is current, so the veto set on a counts
    // for nothing; from the second on a is current and its answer decides.
    for (const Case& c : {Case{nullptr, true, false}, Case{"a", false, false}, Case{"a", true, true}}) {
        SCOPED_TRACE(c.scene ? c.scene : "no scene");
        if (c.scene)
            switchTo(c.scene);
        a->veto = c.veto;
        auto request = std::make_shared<CancelMessage>();
        manager->onMessage(Message(kMsgCloseRequested, request));
        EXPECT_EQ(request->cancel, c.cancelled);
    }
    // The last case left a's veto on, so a flag that stays false here shows that the message id
    // decides, not the type of the payload.
    auto other = std::make_shared<CancelMessage>();
    manager->onMessage(Message(kMsgKeyDown, other));
    EXPECT_FALSE(other->cancel);
}

// In the Nookery5 form closing the window asks no scene: the game ends.
TEST_F(SceneManagerTest, TheNookery5FormAsksNoSceneAboutClosing)
{
    switchTo("a");
    a->veto = true;
    for (const auto& [variant, cancelled] :
         {std::pair{EngineVariant::Nookery6, true}, {EngineVariant::Nookery5, false}}) {
        gApplication->setVariant(variant);
        auto request = std::make_shared<CancelMessage>();
        manager->onMessage(Message(kMsgCloseRequested, request));
        EXPECT_EQ(request->cancel, cancelled);
    }
    gApplication->setVariant(EngineVariant::Nookery6);
}

TEST_F(SceneManagerTest, ASwitchThroughATransitionKeepsTheOldSceneOnScreenUntilItSwaps)
{
    switchTo("a");
    // The opposite vetoes tell which scene is asked: only b would cancel, so the cancelled request
    // further down proves that b answers.
    a->veto = false;
    b->veto = true;
    manager->setTransition("step");
    StepTransition* step = dynamic_cast<StepTransition*>(manager->transition());
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(manager->isTransitionRunning()) << "installed, not running";
    trail();

    switchTo("b");
    EXPECT_TRUE(manager->isTransitionRunning());
    // This first frame only deactivates a, which stays shown and visible. The manager already
    // names b as the current scene, although none of b's hooks has run.
    EXPECT_EQ(trail(), "a:onDeactivate,");
    EXPECT_EQ(a->state(), Scene::kShown);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(manager->currentScene(), b.get()) << "the scene entered answers for the transition";
    auto request = std::make_shared<CancelMessage>();
    manager->onMessage(Message(kMsgCloseRequested, request));
    EXPECT_TRUE(request->cancel);
    EXPECT_TRUE(lua->runString("return scene == vtx.getScene('b') and transition ~= nil").toBool());

    // After b is attached once more, the update must still leave the transition as the third
    // child, behind both scenes, since later children are drawn on top.
    b->becomeChildOf(manager->scenesNode());
    manager->update(16);
    EXPECT_EQ(manager->scenesNode()->firstChild()->nextSibling()->nextSibling(), step)
        << "the running transition is drawn above every scene";

    // The manager's updates have not advanced the transition, so this is its first frame, the one
    // that swaps. The next call finishes it, and the manager then activates b and drops the
    // transition in its own update.
    step->update(16);
    EXPECT_EQ(trail(), "a:onHide,b:onShow,");
    step->update(16);
    manager->update(16);
    EXPECT_EQ(trail(), "b:onActivate,");
    EXPECT_EQ(b->state(), Scene::kActive);
    EXPECT_TRUE(step->isObsolete());
    EXPECT_EQ(step->state(), Scene::kHidden);
    EXPECT_EQ(manager->transition(), nullptr);
    EXPECT_FALSE(manager->isTransitionRunning());
    EXPECT_TRUE(lua->runString("return scene == vtx.getScene('b') and transition == nil").toBool());

    // A transition serves a single switch; the next one needs another setTransition or goes
    // directly.
    switchTo("a");
    EXPECT_EQ(manager->currentScene(), a.get()) << "the next switch is direct";
}

TEST_F(SceneManagerTest, ATransitionAtTheFirstSwitchHasNoSceneLeft)
{
    manager->setTransition("step");
    StepTransition* step = dynamic_cast<StepTransition*>(manager->transition());
    // No scene was current before, so the swap finds nothing to hide. Two transition frames and
    // one manager update must still bring a to the active state.
    switchTo("a");
    step->update(16);
    step->update(16);
    manager->update(16);
    EXPECT_EQ(manager->currentScene(), a.get());
    EXPECT_EQ(a->state(), Scene::kActive);
}

TEST_F(SceneManagerTest, ATemplateThatIsNoTransitionLeavesNoneInstalled)
{
    manager->setTransition("step");
    // The template exists but makes a sprite. The transition installed before is given up all the
    // same, so a failed call does not leave "step" waiting for the next switch.
    manager->setTransition("picture");
    EXPECT_EQ(manager->transition(), nullptr);
    manager->setTransition("missing");
    EXPECT_EQ(manager->transition(), nullptr);
}

TEST_F(SceneManagerTest, ScriptsCreateAndSwitchScenes)
{
    // The script checks both outcomes: a table of class Scene gives a scene that gotoScene finds
    // by its name, while one of class Sprite gives nil.
    EXPECT_TRUE(lua->runString("local s = vtx.createScene({ class = 'Scene', name = 'c' })\n"
                               "vtx.gotoScene('c')\n"
                               "return s ~= nil and vtx.createScene({ class = 'Sprite' }) == nil")
                    .toBool());
    manager->update(16);
    ASSERT_NE(manager->getScene("c"), nullptr);
    EXPECT_EQ(manager->currentScene(), manager->getScene("c"));
    // A scene made from a template is on the manager's list at once, without a call of addScene.
    SmartPtr<Scene> menu = manager->createScene("menu", "");
    EXPECT_EQ(manager->getScene("menu"), menu.get());

    manager.reset();
    EXPECT_TRUE(lua->runString("return vtx.gotoScene == nil").toBool()) << "no function outlives the manager";
}

TEST_F(SceneManagerTest, ASceneAnimatesOnlyWhileActive)
{
    std::shared_ptr<AnimTree> tree = AnimTree::create(lua);
    // The fixture's manager has no animation tree, so this test builds a second manager with one,
    // over the same root.
    auto animated = std::make_shared<SceneManager>(lua, data, gApplication->objectFactory(), root.get(), tree);
    // Only a scene constructed with the manager gets an animation group, placed under the
    // manager's own. Adding a scene to the manager later, as with `second`, does not give it one.
    SmartPtr<Scene> first = new Scene(animated);
    SmartPtr<Scene> second = new Scene();
    animated->addScene(first, "first");
    animated->addScene(second, "second");
    std::shared_ptr<ModifierGroup> group = first->animationGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->parent(), animated->animationGroup());
    EXPECT_EQ(animated->animationGroup()->parent(), tree);
    EXPECT_EQ(second->animationGroup(), nullptr) << "made without a manager";
    EXPECT_TRUE(group->isPaused());

    animated->gotoScene("first");
    animated->update(16);
    EXPECT_FALSE(group->isPaused());
    EXPECT_EQ(tree->currentSceneGroup(), group) << "scripts animate under the scene on screen";

    animated->gotoScene("second");
    animated->update(16);
    EXPECT_TRUE(group->isPaused()) << "hidden";
    // The second scene has no group, so the tree itself takes that place and not the paused group
    // of the first scene.
    EXPECT_EQ(tree->currentSceneGroup(), tree);

    // The manager's group is cancelled together with the manager; the scene's group still holds on
    // to it, so it can be looked at afterwards.
    animated.reset();
    EXPECT_TRUE(group->parent()->isCancelled());
}

} // namespace
