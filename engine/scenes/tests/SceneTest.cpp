/*
 * Checks the life of a single scene without a scene manager: from hidden to shown to active and
 * back, with the hooks that run on the way and the visibility, input and suspension flags left
 * behind. The fixture's scene records its C++ and Lua hooks in one Lua string, so their order can
 * be compared as text. The later tests check that component descriptions are only kept when read
 * and turn into nodes under content() at the first show.
 */
#include "engine/scenes/Scene.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "testing/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace Vantor;

namespace {

// A scene that writes its C++ hooks into the same Lua trail as its Lua
// hooks, so one string shows the order of both.
class TracingScene : public Scene {
public:
    void onFirstShow() override { trace("onFirstShow"); }
    void onActivated() override { trace("onActivated"); }
    void onDeactivated() override { trace("onDeactivated"); }

private:
    void trace(const char* hook)
    {
        // getGlobal gives a reference to the global and not a copy of its text, so set writes the
        // longer string back where the Lua hooks read it.
        LuaTableRef trail = luaTable().state()->getGlobal("trail");
        trail.set(trail.toStdString() + hook + ",");
    }
};

struct SceneTest : scene_test::SceneTest {
    SmartPtr<GameTree> root = new GameTree(lua);
    SmartPtr<TracingScene> scene = new TracingScene();

    SceneTest()
    {
        gApplication->objectFactory()->registerFactory("Scene", std::make_shared<Scene::_Factory>());
        scene->becomeChildOf(root.get());
        lua->runString("trail = ''");
        // The hooks are set after the scene is constructed, yet onInitialize is still caught,
        // because it runs at the first show.
        runWith(scene.get(),
                "for _, hook in ipairs({'onInitialize', 'onShow', 'onActivate', 'onDeactivate', 'onHide'}) do\n"
                "  node[hook] = function(self) trail = trail .. hook .. ',' end\n"
                "end");
    }
    // Reads the trail without emptying it; a test that wants only the later hooks resets the
    // global itself.
    std::string trail() { return lua->getGlobal("trail").toStdString(); }
};

TEST_F(SceneTest, ActivatingANewSceneRunsEveryHookOnceInOrder)
{
    // Reading only stores the description. The badge is expected under content() after the
    // activation.
    scene->readLua(lua->runString("return { sceneComponents = { { name = 'badge' } } }"));

    scene->activate();

    // Activating a hidden scene shows it first. The first show runs onInitialize and onFirstShow
    // ahead of onShow, and on activation the Lua hook comes before the C++ one.
    EXPECT_EQ(trail(), "onInitialize,onFirstShow,onShow,onActivate,onActivated,");
    EXPECT_EQ(scene->state(), Scene::kActive);
    EXPECT_TRUE(scene->isVisible());
    EXPECT_FALSE(scene->isSuspended());
    EXPECT_TRUE(scene->selfInputActive && scene->childrenInputActive);
    ASSERT_EQ(scene->content()->parent(), scene.get());
    EXPECT_NE(scene->content()->child("badge", false), nullptr);
}

TEST_F(SceneTest, AShownSceneIsNotShownAgainAndANewOneIsInvisibleAndSuspended)
{
    EXPECT_FALSE(scene->isVisible());
    EXPECT_TRUE(scene->isSuspended());
    scene->show();
    // The second call finds the scene already shown and adds nothing to the trail.
    scene->show();
    EXPECT_EQ(trail(), "onInitialize,onFirstShow,onShow,");
    EXPECT_EQ(scene->state(), Scene::kShown);
    EXPECT_FALSE(scene->isVisible()) << "showing alone does not make a hidden scene visible";
}

TEST_F(SceneTest, DeactivatingKeepsTheSceneOnScreenAndHidingTakesItOff)
{
    scene->activate();
    lua->runString("trail = ''");
    scene->deactivate();
    EXPECT_EQ(scene->state(), Scene::kShown);
    EXPECT_TRUE(scene->isVisible());
    EXPECT_FALSE(scene->selfInputActive || scene->childrenInputActive) << "on screen but deaf";
    // Deactivating a scene that is only shown must leave it fit to be activated again, since the
    // hiding below has to start from the active state.
    scene->deactivate();
    scene->activate();
    lua->runString("trail = ''");

    scene->hide();

    // Hiding an active scene deactivates it first, so both deactivation hooks come ahead of
    // onHide.
    EXPECT_EQ(trail(), "onDeactivate,onDeactivated,onHide,");
    EXPECT_EQ(scene->state(), Scene::kHidden);
    EXPECT_FALSE(scene->isVisible());
    EXPECT_TRUE(scene->isSuspended());
    scene->hide();
    EXPECT_EQ(trail(), "onDeactivate,onDeactivated,onHide,") << "hiding a hidden scene does nothing";
}

TEST_F(SceneTest, ComponentsOfThePropertyTemplateAreMadeAtTheFirstShow)
{
    PropertyStore store;
    ASSERT_TRUE(store.parseBuffer("<root><Scene id='menu'><Vector id='scenecomponents'>"
                                  "<Sprite id='a'><String id='name'>title</String></Sprite>"
                                  "<GameNode id='b'><String id='name'>buttons</String></GameNode>"
                                  "</Vector></Scene></root>"));
    scene->readProperties(store.getNodePtr("menu"));
    // The template has been read, but no node exists until the scene is shown.
    EXPECT_EQ(scene->content()->firstChild(), nullptr);

    scene->show();

    GameNode* first = scene->content()->firstChild();
    ASSERT_NE(first, nullptr);
    // The nodes take their names from the "name" value and not from the template's id "a", and
    // they keep the order of the vector.
    EXPECT_EQ(first->name(), "title");
    ASSERT_NE(first->nextSibling(), nullptr);
    EXPECT_EQ(first->nextSibling()->name(), "buttons");
}

// Making an object of a list's value can run script code; here each value's
// reading adds one more value to the list (at most 100). The scene's
// components, and the children and components a script sets, are made of
// what the list held when the walk began.
TEST_F(SceneTest, ValuesAddedToAListWhileItIsMadeIntoNodesAreNotMade)
{
    struct Case {
        const char* name;
        const char* use; // hands "list" over
        bool show;       // the scene reads "described" and is shown
    };
    const Case cases[] = {
        {"scene components at the first show", "described = { sceneComponents = list }", true},
        {"children set by a script", "node:set({ children = list })", false},
        {"dialog components set by a script", "node:set({ components = list })", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<Scene> fresh = new Scene();
        // A value is an empty table, so asking it for "name" calls __index, which counts and
        // appends another such value. Reading the first value makes the count 1 and the list two
        // long. A walk over the growing list would read the second too and go on until 100; a walk
        // that keeps to the starting length stops at 1.
        runWith(fresh.get(), std::string("made = 0\n"
                                         "list = {}\n"
                                         "local function value()\n"
                                         "  return setmetatable({}, { __index = function(_, key)\n"
                                         "    if key == 'name' and made < 100 then\n"
                                         "      made = made + 1\n"
                                         "      list[#list + 1] = value()\n"
                                         "    end\n"
                                         "  end })\n"
                                         "end\n"
                                         "list[1] = value()\n")
                                 + c.use);
        // The two script cases make their nodes inside runWith. This case only fills `described`
        // there, so the scene must still read it and be shown before anything is made.
        if (c.show) {
            fresh->readLua(lua->getGlobal("described"));
            fresh->show();
        }
        EXPECT_EQ(lua->getGlobal("made").toNumber(), 1.0);
    }
}

} // namespace
