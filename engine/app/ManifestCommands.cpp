/*
 * Turns the commands of the manifest into the services of the application. runCommand finds the
 * handler for a command's name in one table, and the handler stores what it makes in the
 * application's members. Handlers read members that earlier ones filled, so the order in the
 * manifest is the order of dependence: settings before the window that asks them for the mode, the
 * window before its renderer. A handler that finds the program cannot go on clears the running
 * flag, which ends the command loop. A name that the table does not hold is passed over without a
 * word.
 */
#include "engine/app/Application.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/Rand.h"
#include "engine/frame/core/SystemText.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/DataManager.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/files/FileArchive.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/files/FilePaths.h"
#include "engine/frame/input/CheatManager.h"
#include "engine/frame/input/GameWindowWin32.h"
#include "engine/frame/input/InputHandler.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/players/GameSettings.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/runtime/TaskManager.h"
#include "engine/gui/GuiFactories.h"
#include "engine/media/ImageManager.h"
#include "engine/media/Renderer.h"
#include "engine/media/d3d9/HardwareCheck.h"
#include "engine/media/image/ResourceLookup.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/ParticleManager.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundManager.h"
#include "platform/system/Clock.h"
#include "platform/system/SingleInstance.h"
#include "platform/window/Display.h"
#include "platform/window/VideoSystem.h"
#include "platform/window/Window.h"

#include <functional>
#include <utility>

namespace Vantor {

// The manifest's commands: one creates or configures one service. A command
// that needs a service the manifest has not created yet logs why and is
// skipped.
class ManifestCommands {
public:
    using Handler = std::function<void(Application&, const PropertyNode&)>;

    // Each entry pairs one or more names with a handler, so that two names can share the same
    // work.
    static const std::vector<std::pair<std::vector<const char*>, Handler>>& table();

private:
    // Gives back the condition it was handed, so a handler can log and leave in one test.
    static bool needs(const char* command, bool present, const char* service)
    {
        if (!present)
            log("Manifest command \"%s\" skipped: it needs the %s\n", command, service);
        return present;
    }
    // Each accepted element of the vector, as a node.
    static void forEachAccepted(Application& app, const PropertyNode& command, const char* list,
                                const std::function<void(const PropertyNode&)>& visit)
    {
        // A missing list counts as an empty one, so a command may leave it out.
        std::shared_ptr<PropertyVector> elements = command.getVector(list);
        if (!elements)
            return;
        for (const PropertyPtr& element : elements->elements())
            if (const PropertyNode* node = asPropertyNode(element); node && app.acceptCommand(*node))
                visit(*node);
    }

    // The id is used by "checkinstance" and the wide screen flag by "renderer", so this command
    // has to stand before both.
    static void application(Application& app, const PropertyNode& command)
    {
        app.m_gameId = command.getText("gameid");
        app.m_widescreenContent = command.getBoolean("widescreencontent");
    }
    static void checkInstance(Application& app, const PropertyNode&)
    {
        // The instance is moved into the application when acquired, because the local pointer
        // would destroy it at the end of this handler. When another one holds the id, the program
        // stops here and run saves nothing, so the files of the running game stay untouched.
        auto instance = std::make_unique<platform::SingleInstance>(app.m_gameId);
        if (instance->acquire()) {
            app.m_instance = std::move(instance);
            return;
        }
        log("Another instance of %s is running: it was asked to come forward\n", app.m_gameId.c_str());
        app.m_running = false;
    }
    static void basicProperties(Application& app, const PropertyNode&)
    {
        if (!needs("basicproperties", app.m_objectFactory != nullptr, "object factory"))
            return;
        app.createBasicProperties();
    }
    static void gameTree(Application& app, const PropertyNode&)
    {
        // The tree gets the Lua state as it is now, which is null if "lua" has not run yet. The
        // tooltip factory waits for this command because it needs the tree.
        app.m_gameTree = new GameTree(app.m_luaState);
        if (app.m_objectFactory)
            registerTooltipFactory(*app.m_objectFactory, app.m_gameTree.get());
    }
    static void imageManager(Application& app, const PropertyNode&)
    {
        app.m_imageManager = std::make_shared<ImageManager>(app.m_taskManager);
    }
    static void random(Application& app, const PropertyNode& command)
    {
        // An accepted seed node seeds with its "value" (0 when it has none),
        // the high bits carrying the sign; without one the clock seeds.
        std::shared_ptr<PropertyNode> seed = command.getNode("seed");
        if (seed && app.acceptCommand(*seed)) {
            const int value = propertyToInteger(seed->getPropertyPtr("value"));
            // The sign goes in as a second number: 7 seeds with 7 and 0, while -5 seeds with
            // 4294967291 and 0xFFFF, so that it differs from a positive seed with the same low
            // bits.
            app.m_random = std::make_shared<Random>(static_cast<uint32_t>(value), value < 0 ? 0xFFFF : 0);
        } else {
            app.m_random = std::make_shared<Random>(static_cast<uint32_t>(platform::timeGetTime()));
        }
    }
    static void sceneManager(Application& app, const PropertyNode&)
    {
        // Takes five members as they stand at this moment. Nothing is checked or logged, so the
        // commands that make them must come earlier in the manifest.
        app.m_sceneManager = std::make_shared<SceneManager>(app.m_luaState, app.m_dataManager, app.m_objectFactory,
                                                            app.m_gameTree.get(), app.m_animTree);
    }
    static void activateScene(Application& app, const PropertyNode& command)
    {
        if (needs("activatescene", app.m_sceneManager != nullptr, "scene manager"))
            app.m_sceneManager->gotoScene(command.getText("scene"));
    }
    static void taskManager(Application& app, const PropertyNode& command)
    {
        app.m_taskManager = std::make_shared<TaskManagerTimed>();
        // Without the property the task manager keeps its own limit.
        if (command.hasProperty("max_fps"))
            app.m_taskManager->setMaxFps(propertyToInteger(command.getPropertyPtr("max_fps")));
    }
    // The configuration script runs as soon as the state exists, so commands further down find its
    // settings made. The Nookery5 form goes without it.
    static void lua(Application& app, const PropertyNode&)
    {
        app.createLuaState();
        if (app.variant() != EngineVariant::Nookery5)
            app.m_luaState->runFile("engine/config.lua", false);
    }
    static void fileArchive(Application& app, const PropertyNode& command)
    {
        // The two tables run in parallel: the place of the type's name picks the mode, so a new
        // type needs an entry in both, at the same place. "encryptzip" stands at 3 and gives zip
        // and scrambled together. The null ends the names and has no mode. The default 0 means a
        // plain file.
        static const char* const kTypes[] = {"file", "zip", "encryptfile", "encryptzip", nullptr};
        static const int kModes[] = {0, ModeZip, ModeScrambled, ModeZip | ModeScrambled};
        int mode = kModes[command.getEnum("type", kTypes, 0)];
        // The archive is one of the game's data files: a name that leads out
        // of the data folder is refused (and logged), and no archive is set.
        std::string file = command.getText("file");
        if (!isSafeDataPath(file))
            return;
        app.setFileArchive(std::make_shared<FileArchive>(file, mode));
    }
    static void dataManager(Application& app, const PropertyNode& command)
    {
        app.createDataManager();
        // The names are gathered first and loaded together by the one call below.
        forEachAccepted(app, command, "files",
                        [&](const PropertyNode& file) { app.m_dataManager->files().push_back(file.getText("file")); });
        app.m_dataManager->load();
    }
    // Works in three steps. The resource files are read first, because the sections are named in
    // them. The preload sections are then started and waited for, so they are there before the
    // next command. The load sections are only started, and go on loading while the start-up
    // continues.
    static void resourceManager(Application& app, const PropertyNode& command)
    {
        app.createResourceManager();
        ResourceManager& resources = *app.m_resourceManager;
        forEachAccepted(app, command, "files",
                        [&](const PropertyNode& file) { resources.addResourceFile(file.getText("file")); });
        resources.loadResourceFiles();
        forEachAccepted(app, command, "preloadsections",
                        [&](const PropertyNode& section) { resources.startLoading(section.getText("section")); });
        resources.waitForLoading(10);
        // Cleared between the two groups, so that the progress of the sections started next does
        // not include the finished ones.
        resources.clearLoadProgress();
        forEachAccepted(app, command, "loadsections",
                        [&](const PropertyNode& section) { resources.startLoading(section.getText("section")); });
    }
    static void inputHandler(Application& app, const PropertyNode&)
    {
        // Window and tree are passed as they are, so "gamewindow" and "gametree" belong before
        // this command.
        app.m_inputHandler = std::make_shared<InputHandler>(app.m_gameWindow, app.m_gameTree);
    }
    static void settingsManager(Application& app, const PropertyNode&)
    {
        app.createGameSettings();
        // The Nookery5 store loads itself when it is made; a second load
        // would find the run marked unclean by the first and start windowed.
        if (app.m_gameSettings && app.variant() != EngineVariant::Nookery5)
            app.m_gameSettings->load();
    }
    static void soundManager(Application& app, const PropertyNode&)
    {
        app.m_soundManager = std::make_shared<SoundManager>(app.m_luaState);
        // The saved volumes apply only if "settingsmanager" came earlier; otherwise the sound
        // manager keeps its own.
        if (app.m_gameSettings) {
            app.m_soundManager->setMusicVolume(app.m_gameSettings->musicVolume());
            app.m_soundManager->setSoundVolume(app.m_gameSettings->soundVolume());
        }
    }
    static void cheatManager(Application& app, const PropertyNode& command)
    {
        if (!needs("cheatmanager", app.m_inputHandler != nullptr, "input handler"))
            return;
        // Only the input handler is required. The scene manager is passed on as it stands, and is
        // null if its command has not run.
        app.m_cheatManager = std::make_shared<CheatManager>(app.m_inputHandler, app.m_sceneManager);
        if (command.hasProperty("playsound"))
            app.m_cheatManager->playSounds = command.getBoolean("playsound");
    }
    // Checks the size, decides between window and full screen, then creates the window. The mode
    // is only noted in m_fullscreen here; startTasks applies it.
    static void gameWindow(Application& app, const PropertyNode& command)
    {
        int width = propertyToInteger(command.getPropertyPtr("width"));
        int height = propertyToInteger(command.getPropertyPtr("height"));
        // Without a window nothing can be seen or closed, and a negative
        // side would overflow the window's edges: a size the platform cannot
        // make stops the start-up, as a renderer that cannot start does.
        const int longest = platform::WindowOptions::kMaxSide;
        // A side missing from the manifest reads as 0 and is refused here too.
        if (width < 1 || height < 1 || width > longest || height > longest) {
            log("Manifest command \"gamewindow\": a window of %d x %d cannot be made (each side 1 to %d)\n", width,
                height, longest);
            app.m_running = false;
            return;
        }
        platform::VideoSystem video; // open while the screen is measured
        platform::DisplayMode screen = platform::desktopMode(0);
        // A screen no larger than the game always starts full screen.
        bool windowedPossible = width < screen.width && height < screen.height;
        // Full screen is the fallback. If both sides fit, the player's setting decides, and only
        // without settings the manifest's "fullscreen". A game of 800 x 600 on a screen of 1024 x
        // 768 may have its window; on a screen of 1280 x 600 it may not, since 600 is not less
        // than 600, and the setting is not asked.
        app.m_fullscreen = true;
        if (windowedPossible) {
            if (app.m_gameSettings)
                app.m_fullscreen = app.m_gameSettings->isFullscreen();
            else if (command.hasProperty("fullscreen"))
                app.m_fullscreen = command.getBoolean("fullscreen");
        }
        // The game's own title is used only if "basicproperties" ran before this command and holds
        // GAME_TITLE.
        std::string title = "Quillmarch Application";
        if (app.m_basicProperties && app.m_basicProperties->hasString("GAME_TITLE"))
            title = app.m_basicProperties->getString("GAME_TITLE");
        app.m_gameWindow =
            GameWindowWin32::createFromManifest(title, width, height, windowedPossible, app.m_messageSender);
        // Raised once there is a window, and withdrawn by runCommands after the last command.
        app.m_startCursor.raise();
    }
    static void hardwareCheck(Application& app, const PropertyNode& command)
    {
        HardwareCheck check(app.m_basicProperties);
        // A failed check stops the start-up before the commands that follow, so the renderer
        // should stand after it in the manifest.
        if (!check.run(command.getBoolean("using_buffering")))
            app.m_running = false;
    }
    // Makes the renderer, gives it the window and its settings, and only then starts it with init.
    // A new setting that init depends on belongs before that call.
    static void renderer(Application& app, const PropertyNode& command)
    {
        std::shared_ptr<Renderer> renderer = app.makeRenderer(command);
        if (!needs("renderer", renderer != nullptr, "game window"))
            return;
        // Stored before init, so a renderer that fails to start is still released by shutdown.
        app.m_renderer = renderer;
        renderer->setGameWindow(app.m_gameWindow);
        // The Nookery5 form reads "vertices" only.
        const bool nookery5 = app.variant() == EngineVariant::Nookery5;
        // The condition takes in both tests before the question mark: padding is on unless a
        // manifest outside the Nookery5 form sets "alwayspad" to false.
        renderer->setAlwaysPad(!nookery5 && command.hasProperty("alwayspad") ? command.getBoolean("alwayspad") : true);
        renderer->setWideScreenContent(app.m_widescreenContent);
        if (command.hasProperty("vertices"))
            renderer->setVertexBudget(propertyToInteger(command.getPropertyPtr("vertices")));
        int code = renderer->init();
        // Zero means success. For another code the player sees its text with the number in
        // brackets, and the running flag ends the start-up before a loop without a picture can
        // begin.
        if (code != 0) {
            showMessageBox(Renderer::errorText(code) + " [" + std::to_string(code) + "].",
                           "Graphics initialization failed");
            app.m_running = false;
            return;
        }
        // Image resources make their textures on this renderer, so the
        // resource files can name images only once it has started. The
        // Nookery5 form registered them before, without a renderer: they
        // take the application's when they load.
        if (app.m_objectFactory && app.variant() != EngineVariant::Nookery5)
            registerImageResourceTypes(*app.m_objectFactory, renderer);
    }
    static void particleManager(Application& app, const PropertyNode&)
    {
        // The renderer is handed over at creation, so this command must follow "renderer".
        if (needs("particlemanager", app.m_renderer != nullptr, "renderer"))
            app.m_particleManager = ParticleManager::create(app.m_renderer, app.variant());
    }
};

// The table is built at the first call and shared from then on, so returning a reference is
// enough. Names are unique in it; a second entry with the same name would not be reached, because
// runCommand stops at the first match.
const std::vector<std::pair<std::vector<const char*>, ManifestCommands::Handler>>& ManifestCommands::table()
{
    // Stands for names that are known but have no work to do here. Listing them changes nothing at
    // run time, since unknown names are ignored as well, but it shows that a manifest may hold
    // them.
    auto nothing = [](Application&, const PropertyNode&) {};
    static const std::vector<std::pair<std::vector<const char*>, Handler>> commands = {
        {{"appstartcursor"}, nothing},
        {{"application", "gameid"}, application},
        {{"checkinstance"}, checkInstance},
        {{"basicproperties"}, basicProperties},
        {{"gametree"}, gameTree},
        {{"animtree"},
         [](Application& app, const PropertyNode&) { app.m_animTree = AnimTree::create(app.m_luaState); }},
        {{"imagemanager"}, imageManager},
        {{"random"}, random},
        {{"inputhandler"}, inputHandler},
        {{"scenemanager"}, sceneManager},
        {{"betametrics"}, nothing},
        {{"settingsmanager"}, settingsManager},
        {{"highscoremanager"}, [](Application& app, const PropertyNode& node) { app.setupHighScores(node); }},
        {{"playermanager"}, [](Application& app, const PropertyNode& node) { app.setupPlayers(node); }},
        {{"cheatmanager"}, cheatManager},
        {{"createscenes"}, [](Application& app, const PropertyNode&) { app.createScenes(); }},
        {{"activatescene"}, activateScene},
        {{"debugmenu", "componentmover"}, nothing},
        {{"taskmanager"}, taskManager},
        {{"log"}, nothing},
        {{"lua"}, lua},
        {{"hardwarecheck"}, hardwareCheck},
        {{"betafilearchive"}, nothing},
        {{"filearchive"}, fileArchive},
        {{"classproperties"},
         [](Application& app, const PropertyNode& node) { app.setClassPropertyFiles(node.getVector("files")); }},
        {{"datamanager"}, dataManager},
        {{"resourcemanager"}, resourceManager},
        {{"gamewindow"}, gameWindow},
        {{"renderer"}, renderer},
        {{"soundmanager"}, soundManager},
        {{"particlemanager"}, particleManager},
    };
    return commands;
}

// Compares the name letter by letter, capitals included, with the names in the table. Whether a
// command may run at all is decided before, by acceptCommand in runCommands.
void Application::runCommand(const PropertyNode& command)
{
    std::string name = command.getText("name");
    for (const auto& [names, handler] : ManifestCommands::table())
        for (const char* known : names)
            if (name == known) {
                // The handlers are static and get the application passed in. They can fill its
                // private members because the header makes ManifestCommands a friend.
                handler(*this, command);
                return;
            }
}

} // namespace Vantor
