/*
 * Drives cross-fades between two scenes by hand-fed time and checks when the picture of the old
 * scene is taken, how it fades and when the transition ends. A transition is chosen by template
 * name, started by going to the other scene and advanced by stepping the manager, the node tree
 * and the frame together. What varies is the resource loader: none at all, one that has stopped,
 * and one held busy by its lock.
 */
#include "games/nookery5/engine/SceneTransitionAlpha.h"

#include "engine/frame/input/GameWindowWin32.h"
#include "engine/frame/core/Mutex.h"
#include "engine/frame/resources/ResourceFileBytes.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceSection.h"
#include "engine/gui/GuiFactories.h"
#include "engine/scene/AnimTree.h"
#include "engine/scenes/SceneManager.h"
#include "testing/AnimTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

// Two scenes under a scene manager and the cross-fades of the templates.
struct SceneTransitionAlphaTest : scene_test::AnimTest {
    SmartPtr<GameTree> root = new GameTree(lua);
    std::shared_ptr<DataManager> data;
    std::shared_ptr<SceneManager> manager;
    SmartPtr<Scene> a = new Scene();
    SmartPtr<Scene> b = new Scene();

    SceneTransitionAlphaTest()
    {
        auto window = std::make_shared<GameWindowWin32>(true, nullptr);
        window->width = 400;
        window->height = 300;
        gApplication->setGameWindow(window);
        // Registered under the tag that the templates below use, so the manager's object factory
        // can make the transition from them.
        gApplication->objectFactory()->registerFactory("AlphaTransition",
                                                       std::make_shared<SceneTransitionAlpha::_Factory>());
        registerGuiFactories(*gApplication->objectFactory());
        data = loadTemplates("<root><Node id='scenes'>"
                             "<AlphaTransition id='plain'/>"
                             "<AlphaTransition id='quick'><Integer id='time'>200</Integer>"
                             "<String id='wait'>false</String></AlphaTransition>"
                             "</Node></root>");
        manager = std::make_shared<SceneManager>(lua, data, gApplication->objectFactory(), root.get(), tree);
        manager->addScene(a, "a");
        manager->addScene(b, "b");
        // Enters the first scene and gives the manager one update, so that each test sets out from
        // scene "a".
        manager->gotoScene("a");
        manager->update(16);
    }
    ~SceneTransitionAlphaTest() override
    {
        // The manager goes first, then the loader and window are taken back out of the global
        // application.
        manager.reset();
        gApplication->setResourceManager(nullptr);
        gApplication->setGameWindow(nullptr);
    }
    void step(int ms)
    {
        manager->update(ms);
        GameNode::tickTree(root.get(), ms);
        frame(ms);
    }
    SceneTransitionAlpha* start(const char* name)
    {
        // The order matters: the transition must be set before the scene change that uses it, and
        // it is read in between. A template of another type would give null, which the callers
        // assert against.
        manager->setTransition(name);
        auto* fade = dynamic_cast<SceneTransitionAlpha*>(manager->transition());
        manager->gotoScene("b");
        return fade;
    }
    // A loader that has stopped: it never reports its loading done.
    bool stopLoader()
    {
        auto loader = std::make_shared<ResourceManager>();
        loader->requestStop();
        gApplication->setResourceManager(loader);
        // True only if the loader really stopped within two seconds; otherwise the test would not
        // be checking a stopped loader.
        return loader->waitFor(2000);
    }
};

TEST_F(SceneTransitionAlphaTest, WithoutKeysItWaitsForLoadingAndFadesForASecond)
{
    // The test keeps its own reference, so the fade can still be read after the manager has let go
    // of it.
    SmartPtr<SceneTransitionAlpha> fade(start("plain"));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->time(), 1000);
    EXPECT_TRUE(fade->waitsForLoader());
    step(16);
    ASSERT_NE(fade->snapshot(), nullptr);
    EXPECT_EQ(a->state(), Scene::kHidden) << "swapped at once: the scene entered is live underneath";
    EXPECT_TRUE(b->isVisible());
    step(500);
    // 500 of 1000 ms leave half the alpha; the tolerance of 0.05 equals 50 ms, enough to absorb a
    // 16 ms frame.
    EXPECT_NEAR(fade->snapshot()->color().alpha(), 0.5f, 0.05f);
    step(500);
    EXPECT_EQ(fade->snapshot()->color().alpha(), 0.0f);
    // The picture is already fully faded, and these short frames let the manager finish the change
    // and drop the transition.
    step(16);
    step(16);
    EXPECT_EQ(manager->currentScene(), b.get());
    EXPECT_EQ(manager->transition(), nullptr);
}

// A loader that is not running never finishes: waiting on it would hold the
// old screen for ever.
TEST_F(SceneTransitionAlphaTest, NeitherFormWaitsForALoaderThatDoesNotRun)
{
    ASSERT_TRUE(stopLoader());
    for (const char* name : {"plain", "quick"}) {
        SmartPtr<SceneTransitionAlpha> fade(start(name));
        ASSERT_NE(fade, nullptr) << name;
        step(16);
        EXPECT_NE(fade->snapshot(), nullptr) << name;
        // 80 frames of 16 ms are 1280 ms, longer than the one-second fade, so a transition that
        // hangs fails the check below and does not loop for ever.
        for (int frame = 0; frame < 80 && manager->transition(); ++frame)
            step(16);
        EXPECT_EQ(manager->currentScene(), b.get()) << name;
        // Goes back to "a", so that the second form starts from the same scene as the first.
        manager->gotoScene("a");
        for (int frame = 0; frame < 80 && manager->currentScene() != a.get(); ++frame)
            step(16);
    }
}

// A running loader with a section queued that it cannot take while the test
// holds its lock: only the waiting form holds the old screen, and it starts
// its fade once the section has loaded.
TEST_F(SceneTransitionAlphaTest, OnlyTheWaitingFormHoldsTheOldScreenWhileSectionsLoad)
{
    auto loader = std::make_shared<ResourceManager>();
    gApplication->setResourceManager(loader);
    auto section = std::make_shared<ResourceSection>();
    section->setName("level");
    section->addResource("BYTES", std::make_shared<ResourceFileBytes>());
    loader->addSection(section);
    // Taken before loading starts, so the loader has no chance to finish the section before the
    // checks on the quick form.
    MutexLock hold(loader->lock());
    ASSERT_TRUE(loader->startLoading("level"));

    SmartPtr<SceneTransitionAlpha> quick(start("quick"));
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->time(), 200);
    step(16);
    EXPECT_NE(quick->snapshot(), nullptr) << "no wait: the fade starts while the section loads";
    EXPECT_EQ(a->state(), Scene::kHidden);
    // The quick template sets its time to 200 ms, so this single step covers the whole fade.
    step(200);
    EXPECT_EQ(quick->snapshot()->color().alpha(), 0.0f) << "over its own 200 ms";
    for (int frame = 0; frame < 10 && manager->transition(); ++frame)
        step(16);
    EXPECT_EQ(manager->currentScene(), b.get());
    manager->gotoScene("a");
    for (int frame = 0; frame < 80 && manager->currentScene() != a.get(); ++frame)
        step(16);
    ASSERT_EQ(manager->currentScene(), a.get());

    SmartPtr<SceneTransitionAlpha> plain(start("plain"));
    ASSERT_NE(plain, nullptr);
    for (int frame = 0; frame < 5; ++frame)
        step(16);
    EXPECT_EQ(plain->snapshot(), nullptr) << "waiting: no change shown";
    EXPECT_NE(a->state(), Scene::kHidden);
    // The lock has to be released before the wait, since the loader cannot take the section while
    // the test holds it.
    hold.unlock();
    loader->waitForLoading(1);
    ASSERT_TRUE(section->isLoaded());
    step(16);
    ASSERT_NE(plain->snapshot(), nullptr) << "loaded: the fade starts";
    EXPECT_EQ(plain->snapshot()->parent(), plain.get()) << "the picture goes with the transition";
    EXPECT_EQ(a->state(), Scene::kHidden);
}

} // namespace
} // namespace Vantor
