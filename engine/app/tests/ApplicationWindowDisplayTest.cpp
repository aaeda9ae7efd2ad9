// The application with a real window: these cases need an X display.
#include "engine/app/tests/ApplicationFixture.h"
#include "testing/SdlEvents.h"

using namespace app_test;
// No command here makes a scene manager, so "activatescene" cannot do its work. That is logged and
// passed over, unlike a window that cannot be made, which ends the start-up.
TEST_F(ApplicationTest, ACommandWithoutItsServiceIsSkippedWithAReason)
{
    useManifest(manifest({{"activatescene", "<String id='scene'>menu</String>"},
                          {"gamewindow", "<Integer id='width'>800</Integer><Integer id='height'>600</Integer>"},
                          {"taskmanager", ""}}));
    app.runCommands();
    EXPECT_TRUE(log.contains("Manifest command \"activatescene\" skipped: it needs the scene manager"));
    EXPECT_NE(app.taskManager(), nullptr) << "the commands after it still run";
    EXPECT_TRUE(app.isRunning());
}

TEST_F(ApplicationTest, TheWindowStartsFullScreenWhenTheScreenIsNoLargerAndTakesTheGameTitle)
{
    platform::VideoSystem video;
    platform::DisplayMode screen = platform::desktopMode(0);
    // The first case is 640 wide and must stay a window, so the screen has to be wider than that.
    ASSERT_GT(screen.width, 640) << "needs a display";
    struct Case {
        int width;
        int height;
        bool withTitle;
        bool fullscreen;
        const char* title;
    };
    // The manifest asks for a window each time, but one side reaching the screen's size is enough
    // for full screen. On a screen of 1280 by 1024, 640 by 480 stays a window, while 1280 by 480
    // and 640 by 1024 both start full screen. Without a GAME_TITLE text the title falls back to
    // the engine's own.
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
        one.createObjectFactory();
        ASSERT_TRUE(one.findManifest());
        one.runCommands();
        ASSERT_NE(one.gameWindow(), nullptr);
        EXPECT_EQ(one.isFullscreen(), c.fullscreen);
        EXPECT_EQ(one.gameWindow()->title, c.title);
        one.shutdown();
    }
}

// Each case lasts five pauses. A minimised window pauses for 40 ms at a time and gives its tasks
// no frame: 0 frames and 5 * 40 = 200 ms. One that has only lost the focus runs a frame before
// each 16 ms pause: 5 frames and 80 ms.
TEST_F(ApplicationTest, AMinimisedWindowRunsNoFramesWhileOneWithoutTheFocusPlaysOn)
{
    // Counts the frames it is given.
    struct CountingTask : iTask {
        void update(int) override { ++frames; }
        int frames = 0;
    };
    struct Windowed : TestApplication {
        // The window and the task manager exist by now and the loop has not begun, so the state
        // set here holds from the first frame on.
        void onStarted() override
        {
            taskManager()->addTask(counter);
            gameWindow()->minimised = minimised;
            gameWindow()->active = active;
        }
        // Left empty because the manifest has no "lua" command, so there is no state to run
        // scripts in.
        void loadGameScripts() override {}
        bool minimised = false;
        bool active = true;
        int pauses = 0;
        std::shared_ptr<CountingTask> counter = std::make_shared<CountingTask>();
    };
    struct Case {
        bool minimised;
        bool active;
        int frames; // in the time of five pauses
        uint64_t slept;
    };
    // A framed window that merely lost the focus goes on playing; each frame
    // sleeps out its 16 ms.
    for (const Case& c : {Case{true, true, 0, 5u * 40u}, Case{false, false, 5, 5u * 16u}}) {
        SCOPED_TRACE(c.minimised ? "minimised" : "without the focus");
        auto game = std::make_shared<Windowed>();
        game->minimised = c.minimised;
        game->active = c.active;
        game->setProgramFolder(program);
        files.write("game/data/properties/application.xml",
                    manifest({{"taskmanager", ""},
                              {"gamewindow", "<Integer id='width'>320</Integer><Integer id='height'>240</Integer>"
                                             "<Boolean id='fullscreen'>false</Boolean>"}}));
        gApplication = game;
        // The clock adds up its sleep over the cases, so each one measures the difference from
        // here.
        const uint64_t sleptBefore = clock.sleptMs();
        // The fifth pause ends the run.
        clock.setOnSleep(
            [](void* app) {
                // The clock hands back the bare pointer it was given, so the cast must name the
                // same type as game.get() returns.
                auto* self = static_cast<Windowed*>(app);
                if (++self->pauses == 5)
                    self->setRunning(false);
            },
            game.get());
        game->run();
        // The clock holds a plain pointer to the game, which goes at the end of this pass, so the
        // hook is taken off first.
        clock.setOnSleep(nullptr, nullptr);
        gApplication.reset();

        EXPECT_EQ(game->counter->frames, c.frames);
        EXPECT_EQ(clock.sleptMs() - sleptBefore, c.slept);
    }
}

TEST_F(ApplicationTest, GoingFullScreenTakesTheChosenModeAndMapsThePointerIntoTheGame)
{
    useManifest(manifest({{"gamewindow",
                           "<Integer id='width'>320</Integer><Integer id='height'>240</Integer>"
                           "<Boolean id='fullscreen'>false</Boolean>"},
                          {"renderer", ""}}));
    app.createObjectFactory();
    app.runCommands();
    app.startTasks();
    std::shared_ptr<GameWindow> window = app.gameWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(app.renderer(), nullptr);
    EXPECT_EQ(window->scaleX, 1.0f) << "a window shows the game one to one";

    // The choice the renderer makes for this display, placed as it places it.
    DisplayMode chosen;
    // The expected placement is worked out with the engine's own functions and not written as
    // numbers, because the modes on offer depend on the display the test runs on.
    const std::vector<DisplayModes> displays = systemDisplayModes();
    ASSERT_EQ(Renderer::kNone, chooseDisplayMode(displays, window->displayIndex(), 320, 240, chosen));
    const PicturePlacement expected = placePicture(320, 240, chosen, true).window;

    window->setFullscreen(true);
    EXPECT_TRUE(window->fullscreen);
    EXPECT_EQ(app.renderer()->chosenMode().width, chosen.width);
    // Scale and offset turn a pointer position on the screen into one in the 320 by 240 game, so
    // they must agree with where the picture is placed.
    EXPECT_EQ(window->scaleX, expected.scaleX);
    EXPECT_EQ(window->scaleY, expected.scaleY);
    EXPECT_EQ(window->offsetX, expected.offsetX);
    EXPECT_EQ(window->offsetY, expected.offsetY);

    // Back in a window the mapping must return to one to one without an offset, or the pointer
    // would stay shifted as in full screen.
    window->setFullscreen(false);
    EXPECT_EQ(window->scaleX, 1.0f);
    EXPECT_EQ(window->offsetX, 0.0f);
    app.shutdown();
}

// The manifest asks for full screen, but the switch is made in the loop and not by the window's
// command. With nothing waiting the game reaches full screen before its first pause. With a quit
// already in the queue the loop handles that first and ends while the window is still a window.
TEST_F(ApplicationTest, AStartsSwitchToFullScreenWaitsForTheLoopWhereASessionEndAlreadyWaitingGoesFirst)
{
    // Stops the run at the first frame's pause, and notes the window's mode
    // as the run ends.
    struct Starting : TestApplication {
        void onStarted() override
        {
            if (quitWaiting) {
                // SIGTERM came while the game was starting.
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                // SDL copies the event into its queue, so the local one may go out of scope.
                SDL_PushEvent(&quit);
            }
        }
        void loadGameScripts() override {}
        void saveState() override
        {
            // Read at this point because the window still exists while the state is being saved.
            fullscreenAtTheEnd = gameWindow()->fullscreen;
            Application::saveState();
        }
        bool quitWaiting = false;
        bool fullscreenAtTheEnd = false;
    };
    struct Case {
        bool quitWaiting;
        bool fullscreen;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.quitWaiting ? "a quit waiting" : "nothing waiting");
        auto game = std::make_shared<Starting>();
        game->quitWaiting = c.quitWaiting;
        game->setProgramFolder(program);
        files.write("game/data/properties/application.xml",
                    manifest({{"taskmanager", ""},
                              {"gamewindow", "<Integer id='width'>320</Integer><Integer id='height'>240</Integer>"
                                             "<Boolean id='fullscreen'>true</Boolean>"}}));
        gApplication = game;
        // Ends the run at its first pause, so the case without a quit also comes to an end.
        clock.setOnSleep([](void* app) { static_cast<Starting*>(app)->setRunning(false); }, game.get());
        game->run();
        clock.setOnSleep(nullptr, nullptr);
        gApplication.reset();

        EXPECT_EQ(game->fullscreenAtTheEnd, c.fullscreen);
    }
}

TEST_F(ApplicationTest, ASessionEndDuringTheCommandsStopsTheStartUpAndSavesWhatWasMade)
{
    // SIGTERM arrives while the window is being made: the commands after it,
    // the game's scripts and the loop never run, and the settings made
    // before it are saved as after a loop.
    struct Starting : TestApplication {
        // The base call runs the command first, so the quit is queued when the window already
        // exists. Each name is noted after its command, and the list thus shows where the start-up
        // stopped.
        void runCommand(const PropertyNode& command) override
        {
            Application::runCommand(command);
            ran.push_back(command.getText("name"));
            if (ran.back() == "gamewindow") {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        }
        // This and the next override only note that they were called; neither may happen once the
        // session has ended.
        void loadGameScripts() override { scriptsLoaded = true; }
        void messageLoop() override { looped = true; }
        void saveState() override
        {
            // Keeps the answer of the first save alone, so a later call, when the settings may be
            // gone, cannot overwrite it.
            if (!saved)
                settingsSaved = gameSettings() != nullptr;
            saved = true;
            Application::saveState();
        }
        std::vector<std::string> ran;
        bool scriptsLoaded = false;
        bool looped = false;
        bool saved = false;
        bool settingsSaved = false;
    };
    auto game = std::make_shared<Starting>();
    game->setProgramFolder(program);
    files.write("game/data/properties/application.xml",
                manifest({{"lua", ""},
                          {"settingsmanager", ""},
                          {"gamewindow", "<Integer id='width'>320</Integer><Integer id='height'>240</Integer>"},
                          {"random", ""}}));
    gApplication = game;
    game->run();
    gApplication.reset();
    SDL_FlushEvent(SDL_QUIT); // for whatever runs next in this process

    // "random" is missing although it is in the manifest: the waiting quit is noticed before the
    // next command starts.
    EXPECT_EQ(game->ran, (std::vector<std::string>{"lua", "settingsmanager", "gamewindow"}));
    EXPECT_FALSE(game->scriptsLoaded);
    EXPECT_FALSE(game->looped);
    // The settings manager's command ran before the quit, so the save that follows must still find
    // the settings.
    EXPECT_TRUE(game->settingsSaved);
    EXPECT_TRUE(log.contains("the session ended during start-up"));
}
