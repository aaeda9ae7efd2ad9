/*
 * Tests how an application finds its manifest, runs the commands in it and shuts down, using
 * temporary folders, a controllable clock and a renderer that draws into memory. Most tests write
 * a manifest built by manifest(), let the application find it, then call runCommands() to look at
 * the services, or run() to go through the whole life including shutdown. TestApplication notes
 * which services exist just before the base class takes them down. Since finding a manifest
 * changes the current directory, the fixture puts the old one back after each test.
 */
#include "engine/frame/Application.h"
#include "engine/frame/DataManager.h"
#include "engine/frame/GameWindow.h"
#include "engine/frame/LuaState.h"
#include "engine/frame/LuaTableRef.h"
#include "engine/frame/ObjectFactory.h"
#include "engine/frame/PlayerManager.h"
#include "engine/frame/Rand.h"
#include "engine/frame/TaskManager.h"
#include "engine/media/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "platform/window/Display.h"
#include "platform/window/VideoSystem.h"
#include "testing/FakeClock.h"
#include "testing/LogCapture.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/RecordingRenderer.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Vantor;
namespace fs = std::filesystem;

namespace {

// A manifest without commands is enough where only the search for the file matters.
const char* const kEmptyManifest = "<root><Vector id='commands'/></root>";

// A manifest whose commands are given as (name, extra XML) pairs.
std::string manifest(const std::vector<std::pair<std::string, std::string>>& commands)
{
    // Name and extra are pasted in unescaped, so extra has to be well-formed XML. An empty extra
    // gives a command with nothing but its name, and an empty list gives the same content as
    // kEmptyManifest.
    std::string xml = "<root><Vector id='commands'>";
    for (const auto& [name, extra] : commands)
        xml += "<Node><String id='name'>" + name + "</String>" + extra + "</Node>";
    return xml + "</Vector></root>";
}

// Works as a child of any manifest node; the editor test puts it into a command, a list entry and
// a nested node.
const char* const kOnlyEditor = "<Boolean id='onlyeditor'>true</Boolean>";

// A renderer that starts with the given result.
class StartingRenderer : public testing_support::RecordingRenderer {
public:
    // The images go to the recording base class, which gets a fixed size of 800 by 600; the result
    // is only kept for init().
    StartingRenderer(std::shared_ptr<ImageManager> images, int result)
        : RecordingRenderer(std::move(images), 800, 600), m_result(result)
    {
    }
    // 0 stands for success and runs the real start of the base class. Another value is returned at
    // once, without starting anything.
    int init() override { return m_result == 0 ? RecordingRenderer::init() : m_result; }

private:
    int m_result;
};

// A scene that asks for the next screen, or for the end, after a few frames.
class TimedScene : public Scene {
public:
    class _Factory : public NodeFactory<TimedScene> {};
    TimedScene()
    {
        setSize(800, 600);
        setDrawKind(kDrawColor);
    }
    void update(int) override
    {
        // True only on the third update, so the request is made once even if the scene is updated
        // further while the change is under way.
        if (++frames != 3)
            return;
        // Every scene not called "first" ends the run, which makes "second" the last one.
        if (name() == "first")
            gApplication->sceneManager()->gotoScene("second");
        else
            gApplication->setRunning(false);
    }
    int frames = 0;
};

// The application as a game would derive it: its own types, a renderer
// that draws into memory, and a look at the services before they go.
class TestApplication : public Application {
public:
    using Application::Application;

    void registerFactories() override
    {
        // The engine's own types come first; the name added below is the element name used in the
        // scene file of the full run.
        Application::registerFactories();
        objectFactory()->registerFactory("TimedScene", std::make_shared<TimedScene::_Factory>());
    }
    void loadGameScripts() override
    {
        // Uses the Lua state without a null check, so a run that gets this far needs the "lua"
        // command in its manifest. The test with the minimised window has none and overrides this
        // method with an empty body.
        savedDataDirFromLua = luaState()->runString("return vtx.getSavedDataDir()").toStdString();
    }
    void shutdown() override
    {
        // Taken before the base class shuts down, since the services are what it takes away. The
        // order is factory, Lua, data, tasks, scenes, so index 3 is the task manager.
        servicesAtShutdown = {objectFactory() != nullptr, luaState() != nullptr, dataManager() != nullptr,
                              taskManager() != nullptr, sceneManager() != nullptr};
        // The cast gives null when there is no renderer, and presented then stays 0.
        if (auto drawn = std::dynamic_pointer_cast<testing_support::RecordingRenderer>(renderer()))
            presented = drawn->presents;
        Application::shutdown();
    }

    // Read when the renderer is made, so a test has to set it before it runs the commands.
    int rendererResult = 0;
    std::vector<bool> servicesAtShutdown;
    std::string savedDataDirFromLua;
    int presented = 0;

protected:
    std::shared_ptr<Renderer> makeRenderer(const PropertyNode&) override
    {
        // The manifest node is ignored; the image manager and the chosen result decide everything.
        return std::make_shared<StartingRenderer>(imageManager(), rendererResult);
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() { app.setProgramFolder(program); }
    ~ApplicationTest() override
    {
        // The overload with an error code does not throw, which matters in a destructor. The body
        // runs before the members are destroyed, so the process has left the temporary folder by
        // the time that folder goes.
        std::error_code ignored;
        fs::current_path(m_previous, ignored);
    }

    // Writes the manifest into the program's "data" folder and finds it.
    void useManifest(const std::string& xml)
    {
        files.write("game/data/properties/application.xml", xml);
        // A fatal assertion in a helper returns from the helper only; the calling test carries on
        // after it.
        ASSERT_TRUE(app.findManifest());
    }
    bool savedAnything() const
    {
        fs::path root = home.dataHome() / "Quillmarch";
        // The existence test comes first because the iterator would throw on a missing folder. An
        // iterator equal to the end means the folder is empty, which also counts as nothing saved.
        return fs::exists(root) && fs::recursive_directory_iterator(root) != fs::recursive_directory_iterator();
    }

    testing_support::TempHome home;
    testing_support::TempFolder files;
    testing_support::FakeClock clock;
    testing_support::LogCapture log;
    testing_support::MessageBoxRecorder boxes;
    // Built from files, so it must be declared after it, and before app, whose folder the
    // constructor sets from it.
    fs::path program = files.path() / "game";
    TestApplication app;
    fs::path m_previous = fs::current_path();
};

} // namespace

TEST_F(ApplicationTest, TheManifestIsSearchedBesideTheProgramOnly)
{
    struct Case {
        std::vector<const char*> holders; // folders holding a manifest, relative to the temporary root
        const char* chosen; // empty: none found
    };
    // The first four cases walk outwards: the program folder beats its own "data", that beats the
    // parent's "data", and that beats the grandparent's. The last one puts manifests only in and
    // below the current directory, which must not be found.
    const Case cases[] = {
        {{"x/y/prog", "x/y/prog/data"}, "x/y/prog"}, {{"x/y/prog/data", "x/y/data"}, "x/y/prog/data"},
        {{"x/y/data", "x/data"}, "x/y/data"},        {{"x/data"}, "x/data"},
        {{"started/data", "started"}, ""},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder root;
        SCOPED_TRACE(c.chosen);
        for (const char* holder : c.holders)
            root.write(std::string(holder) + "/properties/application.xml", kEmptyManifest);
        // Made in every case, because some cases put no file into the program folder and it would
        // otherwise not exist.
        fs::create_directories(root.path() / "x/y/prog");
        fs::create_directories(root.path() / "started");
        // The search starts from a current directory unrelated to the program, so a hit cannot
        // come from a relative path.
        fs::current_path(root.path() / "started");
        TestApplication search;
        search.setProgramFolder(root.path() / "x/y/prog");

        bool found = search.findManifest();

        EXPECT_EQ(found, *c.chosen != 0);
        EXPECT_EQ(search.isRunning(), found);
        if (found) {
            // Both sides are made canonical so that a temporary folder reached through a link
            // still compares equal.
            fs::path expected = fs::canonical(root.path() / c.chosen);
            EXPECT_EQ(fs::canonical(search.workingDirectory()), expected);
            EXPECT_EQ(fs::current_path(), expected);
        }
        // Leaves the temporary root before it is destroyed at the end of this turn, and gives the
        // next case the same start.
        fs::current_path(m_previous);
    }
    // The log spans all the cases; the message is due to the last one, the only one without a
    // result.
    EXPECT_TRUE(log.contains("Error: Couldn't find application manifest file properties/application.xml"));
}

TEST_F(ApplicationTest, WithoutAManifestOnlyTheFactoryIsMadeAndNothingIsSaved)
{
    app.run();
    // Shutdown is reached even so, and finds the object factory but none of the services that
    // commands create.
    EXPECT_EQ(app.servicesAtShutdown, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_FALSE(savedAnything());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ApplicationTest, TheFramePeriodComesFromMaxFps)
{
    struct Case {
        const char* extra;
        uint64_t period;
    };
    // Without max_fps the period stays at its default of 16. Otherwise it is 1000 / fps in whole
    // milliseconds: 30 gives 33, and 2000 gives 0, which means no limit.
    for (const Case& c : {Case{"", 16}, Case{"<Integer id='max_fps'>30</Integer>", 33},
                          Case{"<Integer id='max_fps'>2000</Integer>", 0}}) {
        SCOPED_TRACE(c.extra);
        TestApplication one;
        one.setProgramFolder(program);
        files.write("game/data/properties/application.xml", manifest({{"taskmanager", c.extra}}));
        ASSERT_TRUE(one.findManifest());
        one.runCommands();
        ASSERT_NE(one.taskManager(), nullptr);
        EXPECT_EQ(one.taskManager()->framePeriod(), c.period);
    }
}

TEST_F(ApplicationTest, NodesMarkedForTheEditorAreSkippedAlsoInsideLists)
{
    files.write("game/data/scenes.xml", "<root><Node id='scenes'><Scene id='menu'/></Node></root>");
    files.write("game/data/editor.xml", "<root><Node id='scenes'><Scene id='tools'/></Node></root>");
    // The marker appears at three depths. The whole application command is dropped, one of two
    // files is dropped from its list, and the random command still runs but loses its seed node.
    useManifest(manifest(
        {{"application", std::string("<String id='gameid'>Editor Game</String>") + kOnlyEditor},
         {"datamanager",
          "<Vector id='files'><Node><String id='file'>scenes.xml</String></Node>"
          "<Node><String id='file'>editor.xml</String>"
              + std::string(kOnlyEditor) + "</Node></Vector>"},
         {"random", std::string("<Node id='seed'><Integer id='value'>7</Integer>") + kOnlyEditor + "</Node>"}}));
    // Set before the commands run, because the time at that moment becomes the seed once the seed
    // node is skipped.
    clock.set(1234);
    app.runCommands();

    // The default id shows that the marked command never set "Editor Game".
    EXPECT_EQ(app.gameId(), "<untitled>");
    ASSERT_NE(app.dataManager(), nullptr);
    EXPECT_EQ(app.dataManager()->files(), std::vector<std::string>{"scenes.xml"});
    ASSERT_NE(app.random(), nullptr);
    // Compares the first draw with that of a generator seeded with 1234. The wide range makes a
    // chance match with the skipped seed 7 very unlikely.
    EXPECT_EQ(app.random()->nextInt(0, 1 << 30), Random(1234).nextInt(0, 1 << 30))
        << "the generator is seeded from the clock";
}

TEST_F(ApplicationTest, ACommandWithoutItsServiceIsSkippedWithAReason)
{
    // The scene command comes first and no scene manager is ever made, so it has nothing to work
    // on.
    useManifest(manifest({{"activatescene", "<String id='scene'>menu</String>"},
                          {"gamewindow", "<Integer id='width'>800</Integer><Integer id='height'>600</Integer>"},
                          {"taskmanager", ""}}));
    app.runCommands();
    EXPECT_TRUE(log.contains("Manifest command \"activatescene\" skipped: it needs the scene manager"));
    EXPECT_NE(app.taskManager(), nullptr) << "the commands after it still run";
    // A skipped command is logged but does not end the program, unlike a renderer that fails to
    // start.
    EXPECT_TRUE(app.isRunning());
}

TEST_F(ApplicationTest, AFailingRendererEndsTheProgramWithoutSaving)
{
    // Makes init() return 2, which must come back in the message box both as its text and as the
    // number in brackets.
    app.rendererResult = 2;
    useManifest(manifest({{"application", "<String id='gameid'>Broken</String>"},
                          {"playermanager", "<String id='version'>1</String>"},
                          {"renderer", ""},
                          {"taskmanager", ""}}));
    app.run();

    // Fatal on failure, because the next lines index the first box.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Graphics initialization failed");
    EXPECT_EQ(boxes.shown()[0].text, Renderer::errorText(2) + " [2].");
    EXPECT_EQ(app.servicesAtShutdown[3], false) << "no command after the renderer ran";
    // The player manager's command stands before the renderer's, so players could have been saved;
    // their folder must be missing all the same.
    EXPECT_FALSE(fs::exists(home.dataHome() / "Quillmarch/Games/Broken/players"));
}

TEST_F(ApplicationTest, ASecondInstanceStopsAtItsCheck)
{
    const auto commands =
        manifest({{"application", "<String id='gameid'>Solo</String>"}, {"checkinstance", ""}, {"taskmanager", ""}});
    // Both applications read this same manifest and so share the game id "Solo". The first one
    // passes its own check and is still alive when the second makes its check.
    useManifest(commands);
    app.runCommands();
    ASSERT_TRUE(app.isRunning());

    TestApplication second;
    second.setProgramFolder(program);
    ASSERT_TRUE(second.findManifest());
    second.runCommands();
    EXPECT_FALSE(second.isRunning());
    // The task manager's command follows the check, so its absence shows that the remaining
    // commands were not run.
    EXPECT_EQ(second.taskManager(), nullptr);
}

TEST_F(ApplicationTest, AGameRunsFromItsManifestToTheSavedPlayers)
{
    files.write("game/data/engine/config.lua", "configured = true\n");
    files.write("game/data/engine/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = {}\n");
    files.write("game/data/properties/scenes.xml",
                "<root><Node id='scenes'><TimedScene id='first'/><TimedScene id='second'/></Node></root>");
    // Hooks both scenes, so they have to exist before this script runs; createScenes below makes
    // them under the same names.
    files.write("game/data/properties/game.lua",
                "trail = ''\n"
                "for _, name in ipairs({'first', 'second'}) do\n"
                "  local s = vtx.getScene(name)\n"
                "  s.onActivate = function(self) trail = trail .. name .. ',' end\n"
                "end\n");
    // No window is asked for, since the renderer draws into memory. The rate of 50 gives the 20 ms
    // period used in the last check.
    useManifest(manifest({{"application", "<String id='gameid'>Fixture</String>"},
                          {"basicproperties", ""},
                          {"lua", ""},
                          {"datamanager",
                           "<Vector id='files'><Node><String id='file'>properties/scenes.xml</String>"
                           "</Node></Vector>"},
                          {"gametree", ""},
                          {"taskmanager", "<Integer id='max_fps'>50</Integer>"},
                          {"imagemanager", ""},
                          {"renderer", "<Integer id='vertices'>4000</Integer>"},
                          {"playermanager", "<String id='version'>1</String>"},
                          {"scenemanager", ""},
                          {"createscenes", ""},
                          {"activatescene", "<String id='scene'>first</String>"}}));
    struct Scripted : TestApplication {
        using TestApplication::TestApplication;
        void createScenes() override
        {
            sceneManager()->createScene("first", "");
            sceneManager()->createScene("second", "");
        }
        void loadGameScripts() override
        {
            // The base version runs first and records the saved data folder as Lua reports it.
            TestApplication::loadGameScripts();
            luaState()->runFile("properties/game.lua", false);
        }
        void saveState() override
        {
            // Both globals are copied before the base class saves, while the Lua state can still
            // be asked.
            trail = luaState()->getGlobal("trail").toStdString();
            configured = luaState()->getGlobal("configured").toBool();
            Application::saveState();
        }
        std::string trail;
        bool configured = false;
    };
    auto shared = std::make_shared<Scripted>();
    Scripted& game = *shared;
    // The scenes use this global to change screens and to end the run. The shared pointer keeps
    // the game readable after the reset.
    gApplication = shared;
    game.setProgramFolder(program);
    game.run();
    gApplication.reset();

    // Set by engine/config.lua, which nothing in this test runs itself, so the engine must have
    // loaded it.
    EXPECT_TRUE(game.configured);
    EXPECT_EQ(game.trail, "first,second,");
    EXPECT_GT(game.presented, 0);
    EXPECT_EQ(game.servicesAtShutdown, (std::vector<bool>{true, true, true, true, true}));
    // Looks for the players in the folder that Lua was told, so the script's view and the real
    // place of saving are checked together.
    EXPECT_TRUE(fs::exists(fs::path(game.savedDataDirFromLua) / "players"));
    EXPECT_EQ(fs::path(game.savedDataDirFromLua).filename(), "Fixture");
    // Each of the two scenes counts to its third update, and the bound asks for five full periods,
    // 100 ms in all.
    EXPECT_GE(clock.sleptMs(), 5u * 20u) << "frames are held to the 20 ms period";
}

TEST_F(ApplicationTest, TheWindowStartsFullScreenWhenTheScreenIsNoLargerAndTakesTheGameTitle)
{
    // Declared first, so it is there before the display is queried and goes after the windows.
    platform::VideoSystem video;
    platform::DisplayMode screen = platform::desktopMode(0);
    ASSERT_GT(screen.width, 640) << "needs a display";
    struct Case {
        int width;
        int height;
        bool withTitle;
        bool fullscreen;
        const char* title;
    };
    // The manifest asks for a window in every case. The first size is smaller than the screen and
    // stays one; the other two match the screen in just one direction, which is enough to force
    // full screen. Only the first case supplies a title; the others fall back to the default.
    const Case cases[] = {
        {640, 480, true, false, "Fixture Game"},
        {screen.width, 480, false, true, "Quillmarch Application"},
        {640, screen.height, false, true, "Quillmarch Application"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        files.write("game/data/properties/texts.xml",
                    c.withTitle
                        ? "<root><Node id='properties'><String id='GAME_TITLE'>Fixture Game</String></Node></root>"
                        : "<root/>");
        // The text file is listed before the window command, so the title is loaded when the
        // window is made.
        files.write(
            "game/data/properties/application.xml",
            manifest({{"basicproperties", ""},
                      {"datamanager",
                       "<Vector id='files'><Node><String id='file'>properties/texts.xml"
                       "</String></Node></Vector>"},
                      {"gamewindow",
                       "<Integer id='width'>" + std::to_string(c.width) + "</Integer><Integer id='height'>"
                           + std::to_string(c.height) + "</Integer><Boolean id='fullscreen'>false</Boolean>"}}));
        TestApplication one;
        one.setProgramFolder(program);
        // Made by hand because this test calls the steps itself instead of run().
        one.createObjectFactory();
        ASSERT_TRUE(one.findManifest());
        one.runCommands();
        ASSERT_NE(one.gameWindow(), nullptr);
        EXPECT_EQ(one.isFullscreen(), c.fullscreen);
        EXPECT_EQ(one.gameWindow()->title, c.title);
        // Also by hand, so each case's application is shut down before the next one opens a
        // window.
        one.shutdown();
    }
}

TEST_F(ApplicationTest, AMinimisedWindowRunsNoFramesAndTheLoopPollsEvery40Ms)
{
    // Counts the frames it is given.
    struct CountingTask : iTask {
        // Tasks are active by default, so a single pass over the list would already raise the
        // count.
        void update(int) override { ++frames; }
        int frames = 0;
    };
    struct Minimised : TestApplication {
        void onStarted() override
        {
            // Added before the window is marked as minimised, so a count of 0 means that no frame
            // ran, not that there was no task.
            taskManager()->addTask(counter);
            gameWindow()->minimised = true;
        }
        void loadGameScripts() override {}
        int pauses = 0;
        std::shared_ptr<CountingTask> counter = std::make_shared<CountingTask>();
    };
    auto minimised = std::make_shared<Minimised>();
    minimised->setProgramFolder(program);
    files.write("game/data/properties/application.xml",
                manifest({{"taskmanager", ""},
                          {"gamewindow", "<Integer id='width'>320</Integer><Integer id='height'>240</Integer>"}}));
    gApplication = minimised;
    // The fifth idle pause ends the run.
    clock.setOnSleep(
        [](void* app) {
            auto* self = static_cast<Minimised*>(app);
            if (++self->pauses == 5)
                self->setRunning(false);
        },
        minimised.get());
    minimised->run();
    // Removed before the application goes, since the clock belongs to the fixture and outlives it.
    clock.setOnSleep(nullptr, nullptr);
    gApplication.reset();

    EXPECT_EQ(minimised->counter->frames, 0);
    // The exact total of 200 ms also rules out other sleeps, such as the task manager's wait for
    // its frame period.
    EXPECT_EQ(clock.sleptMs(), 5u * 40u);
}
