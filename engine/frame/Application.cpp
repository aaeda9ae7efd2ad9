/*
 * Drives a game from start to end. run() fills the object factory, looks for the manifest, carries
 * out its commands, starts the frame tasks, loads the scripts and then loops until m_running is
 * cleared. The steps share that flag: once one clears it, the later start-up steps and the loop
 * are skipped, but shutdown() still follows. Services are optional members that the manifest phase
 * may leave null, so the later steps test them before use. The create and setup methods build
 * single services from members set earlier, which makes their order matter.
 */
#include "engine/frame/Application.h"

#include "engine/frame/BasicProperties.h"
#include "engine/frame/CheatManager.h"
#include "engine/frame/DataManager.h"
#include "engine/frame/FileArchive.h"
#include "engine/frame/FileLoading.h"
#include "engine/frame/FileSystem.h"
#include "engine/frame/GameSettings.h"
#include "engine/frame/GameWindowWin32.h"
#include "engine/frame/HighScoreManager.h"
#include "engine/frame/InputHandler.h"
#include "engine/frame/Log.h"
#include "engine/frame/LuaBinding.h"
#include "engine/frame/LuaState.h"
#include "engine/frame/LuaTableRef.h"
#include "engine/frame/MessageSender.h"
#include "engine/frame/ObjectFactory.h"
#include "engine/frame/PlayerManager.h"
#include "engine/frame/PropertyStore.h"
#include "engine/frame/PropertyVector.h"
#include "engine/frame/Rand.h"
#include "engine/frame/ResourceManager.h"
#include "engine/frame/ResourceTypes.h"
#include "engine/frame/TaskManager.h"
#include "engine/media/ImageManager.h"
#include "engine/media/Renderer.h"
#include "engine/media/opengl/RendererOpenGL.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/EngineFactories.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TaskPurge.h"
#include "engine/scene/TaskRender.h"
#include "engine/scene/TaskTickUpdate.h"
#include "platform/system/Clock.h"
#include "platform/system/Folders.h"
#include "platform/system/MsvcRand.h"
#include "platform/system/SingleInstance.h"
#include "platform/window/EventPump.h"

#include <system_error>

namespace Vantor {

std::shared_ptr<Application> gApplication;

Application::Application(std::string manifestPath)
    : m_messageSender(std::make_shared<MessageSender>()), m_manifestPath(std::move(manifestPath)),
      m_events(std::make_unique<platform::EventPump>())
{
    // Seeds the generator from the millisecond clock, so the random sequence differs from run to
    // run.
    platform::msvcSrand(static_cast<unsigned>(platform::timeGetTime()));
}

Application::~Application()
{
    // Saving must come first, because shutdown() drops the managers it saves. After a completed
    // run() both calls find null members and do nothing; they matter when the object is destroyed
    // without one. The qualified names spell out that no override in a derived class is reached
    // from a destructor.
    Application::saveState();
    Application::shutdown();
}

void Application::run()
{
    // Comes before the manifest, so that the factory already exists while the commands run and
    // createLuaState() can add to it.
    createObjectFactory();
    findManifest();
    if (m_running)
        runCommands();
    if (m_running)
        startTasks();
    if (m_running)
        loadGameScripts();
    if (m_running) {
        messageLoop();
        // Reached only if the loop was entered. When start-up is stopped earlier, shutdown() below
        // drops the managers unsaved, and the destructor then finds nothing left to save.
        saveState();
    }
    if (m_resourceManager)
        m_resourceManager->clearLoadProgress();
    shutdown();
}

void Application::registerFactories()
{
    registerEngineFactories(*m_objectFactory);
    // On the first call from run() the Lua state is still null; createLuaState() registers these
    // types again once there is one.
    registerResourceTypes(*m_objectFactory, m_luaState);
}

std::vector<std::filesystem::path> Application::manifestCandidates() const
{
    // Relative to the program, never to the folder it was started from: a
    // game started from a foreign folder must not run that folder's
    // manifest and scripts.
    std::filesystem::path base = m_programFolder.empty() ? platform::programFolder() : m_programFolder;
    // With a program folder of /games/app/bin the candidates are /games/app/bin,
    // /games/app/bin/data, /games/app/data and /games/data, tried in that order. The first one
    // with a loadable manifest wins.
    return {base, base / "data", base / ".." / "data", base / ".." / ".." / "data"};
}

// Makes each candidate the process's current folder in turn, because a relative manifest path is
// resolved against it. On success the process stays in that folder, so later relative paths start
// there too. The loaded store is only a test and is dropped; runCommands() reads the manifest
// again.
bool Application::findManifest()
{
    PropertyStore store;
    store.setArchiveMode(0);
    for (const std::filesystem::path& candidate : manifestCandidates()) {
        std::filesystem::path folder = candidate.lexically_normal();
        m_workingDirectory = folder.string();
        // With an error code a missing folder does not throw; it just moves the search on to the
        // next candidate.
        std::error_code ignored;
        std::filesystem::current_path(folder, ignored);
        if (!ignored && store.canLoad(m_manifestPath) && store.loadFile(m_manifestPath))
            return true;
    }
    log("Error: Couldn't find application manifest file %s\n", m_manifestPath.c_str());
    m_running = false;
    return false;
}

bool Application::runCommands()
{
    PropertyStore manifest;
    manifest.setArchiveMode(0);
    if (!manifest.canLoad(m_manifestPath) || !manifest.loadFile(m_manifestPath))
        return false;
    if (std::shared_ptr<PropertyVector> commands = manifest.getVector("commands")) {
        for (const PropertyPtr& element : commands->elements()) {
            const PropertyNode* command = asPropertyNode(element);
            // Elements that are not property nodes are skipped, as are commands meant only for the
            // editor.
            if (!command || !acceptCommand(*command))
                continue;
            runCommand(*command);
            if (!m_running)
                break;
        }
    }
    // Also reached when a command has cleared m_running, since the loop breaks instead of
    // returning.
    if (m_startCursor.raised)
        m_startCursor.withdraw();
    return true;
}

bool Application::acceptCommand(const PropertyNode& node) { return !node.getBoolean("onlyeditor"); }

void Application::startTasks()
{
    if (m_sceneManager) {
        if (m_taskManager)
            m_taskManager->addTask(m_sceneManager);
        // The message sender needs no null test here: the constructor makes it and only shutdown()
        // lets it go.
        m_messageSender->addListener(m_sceneManager);
    }
    if (m_inputHandler) {
        if (m_taskManager)
            m_taskManager->addTask(m_inputHandler);
        m_messageSender->addListener(m_inputHandler);
    }
    // Built from the trees as they stand now, so the game tree and animation tree must be in place
    // before this step.
    m_tickUpdateTask = std::make_shared<TaskTickUpdate>(m_gameTree, m_animTree);
    if (m_taskManager)
        m_taskManager->addTask(m_tickUpdateTask);
    if (m_renderer) {
        m_renderTask = std::make_shared<TaskRender>(m_renderer, m_gameTree);
        if (m_taskManager)
            m_taskManager->addTask(m_renderTask);
    }
    if (m_taskManager)
        m_taskManager->addTask(std::make_shared<TaskPurge>(m_gameTree, m_luaState, m_animTree));
    if (m_renderer) {
        if (m_taskManager && m_imageManager)
            m_taskManager->addTask(m_imageManager);
        m_messageSender->addListener(m_renderer);
    }
    if (m_gameSettings) {
        if (m_gameWindow)
            m_gameWindow->customCursorsEnabled = m_gameSettings->customCursors();
        m_messageSender->addListener(m_gameSettings);
    }
    if (m_gameWindow)
        m_gameWindow->applyFullscreen(m_fullscreen);
    if (m_resourceManager)
        m_messageSender->addListener(m_resourceManager);
    // Called last, when the tasks and listeners above are already in place.
    onStarted();
}

void Application::messageLoop()
{
    // Handling events returns to this test, so an event that clears m_running ends the loop
    // without another frame.
    while (m_running) {
        // Every waiting window event is handled before the next frame.
        if (m_events->pump() > 0)
            continue;
        // The request is taken before the window is tested, so without a window it is used up and
        // has no effect.
        if (m_instance && m_instance->takeRaiseRequest() && m_gameWindow) {
            m_gameWindow->setMinimized(false);
            m_gameWindow->showWindow();
        }
        // No frame runs while the window is minimised or the session inactive, so the tasks stand
        // still. The 40 ms pause limits the loop to about 25 rounds a second, while events are
        // still pumped in each round.
        if (m_gameWindow && (m_gameWindow->minimised || m_gameWindow->isSessionInactive()))
            platform::sleepMs(40);
        else
            runFrame();
    }
}

void Application::runFrame()
{
    if (!m_taskManager) {
        // Nothing would ever end a loop without frames.
        log("Application: no task manager, the main loop ends\n");
        // Ends messageLoop() at its next test; run() then still saves and shuts down.
        m_running = false;
        return;
    }
    m_taskManager->advanceFrameClock();
    m_taskManager->tick();
}

void Application::saveState()
{
    if (m_highScoreManager)
        m_highScoreManager->save();
    if (m_playerManager)
        m_playerManager->save();
    if (m_gameSettings) {
        // Set before save(), so that the settings being written already carry the mark of an
        // orderly end.
        m_gameSettings->setShutdownCorrect(true);
        m_gameSettings->save();
    }
}

// Each reset gives up only the application's own reference; an object lives on while something
// else shares it. A second call finds empty pointers and does nothing. The message sender is not
// made again, so one object serves one run.
void Application::shutdown()
{
    if (m_gameWindow) {
        // Destroyed explicitly, because reset() alone would leave the window open if another owner
        // still held it.
        m_gameWindow->destroyWindow();
        m_gameWindow.reset();
    }
    m_dataManager.reset();
    m_highScoreManager.reset();
    m_playerManager.reset();
    m_objectFactory.reset();
    m_resourceManager.reset();
    if (m_renderer) {
        // The renderer lets go of its image and target while the image manager still exists; the
        // renderer itself is released last.
        m_renderer->setCurrentImage(nullptr);
        m_renderer->setRenderTarget(nullptr);
    }
    m_taskManager.reset();
    m_renderTask.reset();
    m_tickUpdateTask.reset();
    m_messageSender.reset();
    m_inputHandler.reset();
    m_gameSettings.reset();
    m_cheatManager.reset();
    m_sceneManager.reset();
    m_basicProperties.reset();
    m_fileArchive.reset();
    m_animTree.reset();
    m_gameTree.reset();
    m_luaState.reset();
    m_random.reset();
    m_imageManager.reset();
    m_renderer.reset();
}

void Application::createObjectFactory()
{
    // Must be set before registerFactories(), which dereferences it.
    m_objectFactory = std::make_shared<ObjectFactory>();
    registerFactories();
}

void Application::createDataManager() { m_dataManager = std::make_shared<DataManager>(m_objectFactory); }

void Application::createResourceManager() { m_resourceManager = std::make_shared<ResourceManager>(m_luaState); }

void Application::createLuaState()
{
    m_luaState = std::make_shared<LuaState>();
    if (m_objectFactory)
        registerResourceTypes(*m_objectFactory, m_luaState);
    LuaTableRef vtx = m_luaState->getGlobal("vtx");
    // A table already stored under this name is kept and only extended.
    if (!vtx.isTable())
        vtx.createTable();
    // The game id may still change until the manifest's commands end, so
    // the folders are looked up at each call.
    vtx.getField("getSavedDataDir").bindMember(&Application::savedDataDir, this);
    vtx.getField("getTempDir").bindMember(&Application::tempDir, this);
}

void Application::createGameSettings() { m_gameSettings = std::make_shared<GameSettings>(m_luaState, m_gameId); }

std::string Application::savedDataDir() const { return getSavedDataDir(m_gameId); }

std::string Application::tempDir() const { return getTempDir(m_gameId); }

void Application::setupHighScores(const PropertyNode& command)
{
    // The folder is worked out now, so the game id has to be set before this command. The same
    // holds for setupPlayers().
    m_highScoreManager = HighScoreManager::fromCommand(command, m_basicProperties.get(), savedDataDir());
    m_highScoreManager->load();
}

void Application::setupPlayers(const PropertyNode& command)
{
    m_playerManager = PlayerManager::fromCommand(command, m_basicProperties.get(), savedDataDir());
    m_playerManager->load();
}

std::shared_ptr<Renderer> Application::makeRenderer(const PropertyNode&)
{
    // OpenGL is the one renderer here, whatever "win_opengl" asks for.
    auto window = std::dynamic_pointer_cast<GameWindowWin32>(m_gameWindow);
    // Null when there is no window yet or it is of another kind.
    if (!window)
        return nullptr;
    // A weak reference keeps the renderer from holding the window alive. Once the window is gone,
    // the callback returns null.
    std::weak_ptr<GameWindowWin32> source = window;
    return std::make_shared<RendererOpenGL>(
        m_imageManager,
        [source]() -> platform::Window* {
            std::shared_ptr<GameWindowWin32> live = source.lock();
            return live ? live->window() : nullptr;
        },
        window->width, window->height);
}

} // namespace Vantor
