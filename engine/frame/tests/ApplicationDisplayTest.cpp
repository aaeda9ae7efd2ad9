/*
 * Runs a small game from its manifest to its shutdown on a real display and checks what it leaves
 * behind. The manifest starts the services, the scene file gives each screen its successor and
 * transition, and a Lua script notes each activation in a global string. The screens drive the run
 * themselves: after three updates each moves on, and the last one sends the window a close
 * request. FixtureGame copies the results out while the services still exist, and the test
 * compares them once the run has returned.
 */
#include "engine/frame/Application.h"
#include "engine/frame/GameWindowWin32.h"
#include "engine/frame/LuaState.h"
#include "engine/frame/LuaTableRef.h"
#include "engine/frame/ObjectFactory.h"
#include "engine/frame/PropertyNode.h"
#include "engine/media/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneTransitionFadeBlack.h"
#include "engine/scene/SceneTransitionSlide.h"
#include "platform/registry/RegistryKey.h"
#include "testing/FakeClock.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/SharedDisplay.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

using namespace Vantor;

namespace {

// Each screen waits a few frames, then moves on through the transition its
// template names; the last one closes the window as the player would.
class ScriptedScreen : public Scene {
public:
    // Registered below as "Screen", the element name that the scene file uses for the three
    // screens.
    class _Factory : public NodeFactory<ScriptedScreen> {};

    ScriptedScreen()
    {
        setSize(320, 240);
        setDrawKind(kDrawColor);
    }
    void readProperties(const PropertyNode* node) override
    {
        // The base reads its own properties first. A null node leaves both strings empty, which
        // makes this a last screen.
        Scene::readProperties(node);
        if (node) {
            m_next = node->getText("next");
            m_transition = node->getText("transition");
        }
    }
    void update(int) override
    {
        // Equality with 3 rather than a lower bound: the count keeps rising if updates continue
        // during the transition, so the move is requested only once.
        if (++m_frames != 3)
            return;
        if (!m_next.empty()) {
            // Set before gotoScene, so that the change of scene finds the transition already
            // chosen.
            gApplication->sceneManager()->setTransition(m_transition);
            gApplication->sceneManager()->gotoScene(m_next);
            return;
        }
        // Going through the window's event handler, instead of calling setRunning(false), puts the
        // closing path itself under test.
        platform::WindowEvent close;
        close.type = platform::WindowEventType::CloseRequested;
        std::dynamic_pointer_cast<GameWindowWin32>(gApplication->gameWindow())->onEvent(close);
    }

private:
    int m_frames = 0;
    std::string m_next;
    std::string m_transition;
};

class FixtureGame : public Application {
public:
    void registerFactories() override
    {
        // The base class registers the engine's types; the three names added here must match the
        // element names in kScenes.
        Application::registerFactories();
        objectFactory()->registerFactory("Screen", std::make_shared<ScriptedScreen::_Factory>());
        objectFactory()->registerFactory("SlideTransition", std::make_shared<SceneTransitionSlide::_Factory>());
        objectFactory()->registerFactory("FadeBlackTransition",
                                         std::make_shared<SceneTransitionFadeBlack::_Factory>());
    }
    void createScenes() override
    {
        // The same names are the template ids in kScenes and the keys that game.lua passes to
        // vtx.getScene.
        for (const char* name : {"title", "menu", "round"})
            sceneManager()->createScene(name, "");
    }
    void loadGameScripts() override { luaState()->runFile("scripts/game.lua", false); }
    void saveState() override
    {
        // Read before the base class goes on with saving, while the Lua state and the renderer can
        // still be asked. The test can then check plain members after the run.
        trail = luaState()->getGlobal("trail").toStdString();
        presented = renderer() && renderer()->initialised();
        Application::saveState();
    }

    std::string trail;
    bool presented = false;
};

// The commands run in this order, so a service has to stand before the commands that use it: the
// scene manager comes before the scenes are created, and the first scene is activated last. The
// gameid is also the last part of the registry key that the test reads.
const char* const kManifest = R"(<root><Vector id="commands">
  <Node><String id="name">application</String><String id="gameid">FixtureDisplay</String></Node>
  <Node><String id="name">basicproperties</String></Node>
  <Node><String id="name">lua</String></Node>
  <Node><String id="name">settingsmanager</String></Node>
  <Node><String id="name">datamanager</String><Vector id="files">
    <Node><String id="file">properties/texts.xml</String></Node>
    <Node><String id="file">properties/scenes.xml</String></Node></Vector></Node>
  <Node><String id="name">gametree</String></Node>
  <Node><String id="name">animtree</String></Node>
  <Node><String id="name">taskmanager</String><Integer id="max_fps">60</Integer></Node>
  <Node><String id="name">gamewindow</String><Integer id="width">320</Integer><Integer id="height">240</Integer>
    <Boolean id="fullscreen">false</Boolean></Node>
  <Node><String id="name">imagemanager</String></Node>
  <Node><String id="name">renderer</String><Boolean id="win_opengl">true</Boolean></Node>
  <Node><String id="name">inputhandler</String></Node>
  <Node><String id="name">scenemanager</String></Node>
  <Node><String id="name">createscenes</String></Node>
  <Node><String id="name">activatescene</String><String id="scene">title</String></Node>
</Vector></root>)";

// The chain is title, slide, menu, fade, round. "round" has no "next", so it is the screen that
// closes the window.
const char* const kScenes = R"(<root><Node id="scenes">
  <Screen id="title"><String id="next">menu</String><String id="transition">slide</String></Screen>
  <Screen id="menu"><String id="next">round</String><String id="transition">fade</String></Screen>
  <Screen id="round"/>
  <SlideTransition id="slide"><String id="direction">right</String><Integer id="time">50</Integer></SlideTransition>
  <FadeBlackTransition id="fade"><Integer id="time">50</Integer></FadeBlackTransition>
</Node></root>)";

} // namespace

TEST(ApplicationDisplayTest, AGameShowsItsScreensThroughTransitionsAndClosesCleanly)
{
    ASSERT_NE(testing_support::sharedDisplay(), nullptr) << "needs a display";
    // The helpers are declared before the game and so are destroyed after it.
    testing_support::TempHome home;
    testing_support::TempFolder files;
    testing_support::FakeClock clock;
    testing_support::MessageBoxRecorder boxes;
    files.write("game/data/properties/application.xml", kManifest);
    files.write("game/data/properties/scenes.xml", kScenes);
    files.write("game/data/properties/texts.xml",
                "<root><Node id='properties'><String id='GAME_TITLE'>Fixture</String></Node></root>");
    files.write("game/data/engine/config.lua", "configured = true\n");
    // The "vtx or {}" form keeps a table that already exists, so these files add to it and do not
    // wipe what was put there earlier.
    files.write("game/data/engine/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = {}\n");
    files.write("game/data/engine/Sprite.lua", "vtx = vtx or {}\nvtx.Sprite = {}\n");
    // Lua makes a new "name" for each turn of the loop, so each handler appends its own screen's
    // name.
    files.write("game/data/scripts/game.lua",
                "trail = ''\n"
                "for _, name in ipairs({'title', 'menu', 'round'}) do\n"
                "  vtx.getScene(name).onActivate = function(self) trail = trail .. name .. ',' end\n"
                "end\n");
    // Finding the manifest changes the process's current directory, so it is remembered here and
    // put back after the run.
    std::filesystem::path previous = std::filesystem::current_path();
    auto game = std::make_shared<FixtureGame>();
    game->setProgramFolder(files.path() / "game");
    // The screens reach the scene manager and the window through this global, so it must be set
    // before run(). The local pointer keeps the game alive for the checks after the reset.
    gApplication = game;
    game->run();
    gApplication.reset();
    std::filesystem::current_path(previous);

    EXPECT_TRUE(boxes.shown().empty());
    // One entry for each activation, in order: a skipped, repeated or swapped screen would change
    // the string.
    EXPECT_EQ(game->trail, "title,menu,round,");
    EXPECT_TRUE(game->presented);
    auto stored = platform::RegistryKey::open(platform::RegistryHive::CurrentUser,
                                              "Software\\Quillmarch\\Games\\FixtureDisplay")
                      .value("shutdowncorrect");
    // Fatal on failure, because the next line dereferences the value.
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->text, "boolean:true");
}
