/*
 * Takes the program from an empty object to a running game and back. The manifest's commands fill
 * the service members, startTasks connects those that exist to the task manager and the message
 * sender, and the loop then alternates between window events and frames. Control passes through
 * the running flag: a step that fails clears it, and the later steps of run look at it first. A
 * service may be absent if the manifest did not ask for it, hence the many null tests. Saving has
 * to come before the shutdown, which empties the members that saving reads.
 */
#include "engine/app/Application.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/core/Rand.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/DataManager.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/files/FileArchive.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/files/FileSystem.h"
#include "engine/frame/input/CheatManager.h"
#include "engine/frame/input/GameWindowWin32.h"
#include "engine/frame/input/InputHandler.h"
#include "engine/frame/lua/LuaBinding.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/players/GameSettings.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/players/SaveFailureReport.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceTypes.h"
#include "engine/frame/runtime/MessageSender.h"
#include "engine/frame/runtime/TaskManager.h"
#include "engine/gui/Dialog.h"
#include "engine/gui/GuiFactories.h"
#include "engine/media/ImageManager.h"
#include "engine/media/Renderer.h"
#include "engine/media/d3d9/RendererD3D.h"
#include "engine/media/image/ResourceLookup.h"
#include "engine/media/opengl/RendererOpenGL.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/SceneFactories.h"
#include "engine/scene/TaskPurge.h"
#include "engine/scene/TaskRender.h"
#include "engine/scene/TaskTickUpdate.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundTypes.h"
#include "platform/system/Clock.h"
#include "platform/system/Folders.h"
#include "platform/system/MsvcRand.h"
#include "platform/system/SingleInstance.h"
#include "platform/window/EventPump.h"

#include <system_error>

namespace Vantor {

Application::Application(std::string manifestPath)
    : ApplicationCore(std::move(manifestPath)), m_events(std::make_unique<platform::EventPump>())
{
}

// Defined here because deleting the event pump and the instance needs their full types, which the
// header only declares.
Application::~Application()
{
    // By now the derived application is already destroyed, so its overrides cannot run; the
    // qualified names say so. A game's own saving must happen in run.
    Application::saveState();
    Application::shutdown();
}

void Application::run()
{
    createObjectFactory();
    // The result is not needed, because a failed search clears m_running itself.
    findManifest();
    if (m_running)
        runCommands();
    if (m_running)
        startTasks();
    // The game's scripts wait for a session end already pending: the loop
    // takes it first and ends.
    if (m_running && !platform::EventPump::quitPending())
        loadGameScripts();
    // A start-up ended by a command, such as a second instance or a window of impossible size,
    // reaches neither branch and saves nothing.
    if (m_running) {
        messageLoop();
        saveState();
    } else if (m_endedDuringCommands) {
        // What the commands loaded is kept as after a loop: the session will
        // not wait for the rest of the start-up.
        saveState();
    }
    if (m_resourceManager)
        m_resourceManager->clearLoadProgress();
    shutdown();
}

// Types that need a service are added later: Dialog in startTasks with the scene manager, and,
// outside the Nookery5 form, the image types once the renderer has started.
void Application::registerFactories()
{
    ApplicationCore::registerFactories();
    registerMaskResourceType(*m_objectFactory);
    registerSceneFactories(*m_objectFactory);
    registerGuiFactories(*m_objectFactory);
    registerSoundTypes(*m_objectFactory);
}

std::vector<std::filesystem::path> Application::manifestCandidates() const
{
    // Relative to the program, never to the folder it was started from: a
    // game started from a foreign folder must not run that folder's
    // manifest and scripts.
    std::filesystem::path base = m_programFolder.empty() ? platform::programFolder() : m_programFolder;
    if (m_variant == EngineVariant::Nookery5)
        return {base, base / ".." / "data", base / ".." / ".." / "data"};
    // The order counts, since the first folder with a readable manifest wins. A program in
    // /games/nook/bin looks in /games/nook/bin, /games/nook/bin/data, /games/nook/data and
    // /games/data.
    return {base, base / "data", base / ".." / "data", base / ".." / ".." / "data"};
}

bool Application::findManifest()
{
    PropertyStore store;
    store.setArchiveMode(0);
    for (const std::filesystem::path& candidate : manifestCandidates()) {
        std::filesystem::path folder = candidate.lexically_normal();
        m_workingDirectory = folder.string();
        std::error_code ignored;
        // The folder is entered before the test because the manifest path is relative. The error
        // code form does not throw, so a folder that does not exist is just passed over.
        std::filesystem::current_path(folder, ignored);
        if (!ignored && store.canLoad(m_manifestPath) && store.loadFile(m_manifestPath)) {
            if (m_variant == EngineVariant::Nookery5)
                log("Selected working directory: %s\n", m_workingDirectory.c_str());
            return true;
        }
    }
    log("Error: Couldn't find application manifest file %s\n", m_manifestPath.c_str());
    m_running = false;
    return false;
}

// Reads the manifest afresh from the working directory that findManifest chose. The result is
// false only when it cannot be read; a command that stopped the program still gives true, so
// callers must look at m_running.
bool Application::runCommands()
{
    PropertyStore manifest;
    manifest.setArchiveMode(0);
    if (!manifest.canLoad(m_manifestPath) || !manifest.loadFile(m_manifestPath))
        return false;
    if (std::shared_ptr<PropertyVector> commands = manifest.getVector("commands")) {
        for (const PropertyPtr& element : commands->elements()) {
            const PropertyNode* command = asPropertyNode(element);
            if (!command || !acceptCommand(*command))
                continue;
            runCommand(*command);
            // Later commands may build on the service that just failed, so none of them is run.
            if (!m_running)
                break;
            // A command may take seconds (a window, a device, a section
            // loaded whole): the session's end stops the start-up here.
            if (platform::EventPump::quitPending()) {
                log("Application: the session ended during start-up\n");
                m_endedDuringCommands = true;
                m_running = false;
                break;
            }
        }
    }
    // Reached after an early break too, so a stopped start-up does not leave the waiting cursor
    // raised. Without a window command it was not raised at all.
    if (m_startCursor.raised)
        m_startCursor.withdraw();
    return true;
}

bool Application::acceptCommand(const PropertyNode& node) { return !node.getBoolean("onlyeditor"); }

// Services that work each frame become tasks, those that react to messages become listeners, and
// the scene manager, input handler and sound manager are both. The renderer only listens, since
// its drawing is done by the TaskRender made here.
void Application::startTasks()
{
    if (m_sceneManager) {
        // This factory hands the scene manager to the dialogs it makes, so it cannot be registered
        // before the commands have run.
        if (m_objectFactory)
            m_objectFactory->registerFactory("Dialog", std::make_shared<Dialog::_Factory>(m_sceneManager));
        if (m_taskManager)
            m_taskManager->addTask(m_sceneManager);
        m_messageSender->addListener(m_sceneManager);
    }
    if (m_inputHandler) {
        if (m_taskManager)
            m_taskManager->addTask(m_inputHandler);
        m_messageSender->addListener(m_inputHandler);
    }
    m_tickUpdateTask = std::make_shared<TaskTickUpdate>(m_gameTree, m_animTree);
    if (m_taskManager)
        m_taskManager->addTask(m_tickUpdateTask);
    if (m_renderer) {
        m_renderTask = std::make_shared<TaskRender>(m_renderer, m_gameTree);
        if (m_taskManager)
            m_taskManager->addTask(m_renderTask);
    }
    if (m_soundManager) {
        if (m_taskManager)
            m_taskManager->addTask(m_soundManager);
        m_messageSender->addListener(m_soundManager);
    }
    // The Nookery5 form runs the online score queue every frame.
    if (m_variant == EngineVariant::Nookery5 && m_highScoreManager && m_taskManager)
        m_taskManager->addTask(m_highScoreManager);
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
    // The window command only decided the mode; the window changes to it here, when the renderer
    // already listens.
    if (m_gameWindow)
        m_gameWindow->applyFullscreen(m_fullscreen);
    if (m_resourceManager)
        m_messageSender->addListener(m_resourceManager);
    // The game's hook comes last and finds the tasks and listeners in place.
    onStarted();
}

void Application::messageLoop()
{
    while (m_running) {
        // Every waiting window event is handled before the next frame.
        if (m_events->pump() > 0)
            continue;
        // A second start of the game leaves this request and ends. It is looked for ahead of the
        // minimised test below, so that a minimised game can be brought back.
        if (m_instance && m_instance->takeRaiseRequest() && m_gameWindow) {
            m_gameWindow->setMinimized(false);
            m_gameWindow->showWindow();
        }
        // No frame is run while the window is minimised or the session inactive. Sleeping 40 ms
        // keeps the loop from spinning, yet it still looks for events up to 25 times a second.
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
        m_running = false;
        return;
    }
    m_taskManager->advanceFrameClock();
    m_taskManager->tick();
    // Between frames, so that the game's dialog opens outside any scene's
    // work.
    saveFailures().deliver();
}

void Application::saveState()
{
    if (m_highScoreManager)
        m_highScoreManager->save();
    if (m_playerManager)
        m_playerManager->save();
    if (m_gameSettings)
        m_gameSettings->endRun();
}

// Runs twice, from run and from the destructor, so each step must accept a member that is already
// empty. A reset drops only the application's own hold: an object that another service shares
// lives until that one lets go too.
void Application::shutdown()
{
    // The Nookery5 form lets these go first, and its Lua state last.
    const bool nookery5 = m_variant == EngineVariant::Nookery5;
    if (nookery5) {
        m_particleManager.reset();
        m_cheatManager.reset();
        m_inputHandler.reset();
        m_playerManager.reset();
        m_highScoreManager.reset();
        m_gameSettings.reset();
    }
    if (m_gameWindow) {
        // Destroyed by name because other services were given the window as well, and the reset
        // alone might not close it.
        m_gameWindow->destroyWindow();
        m_gameWindow.reset();
    }
    m_dataManager.reset();
    m_highScoreManager.reset();
    m_playerManager.reset();
    m_objectFactory.reset();
    m_resourceManager.reset();
    // Done while the objects that draw still exist; the renderer itself is released near the end,
    // after the image manager.
    if (m_renderer)
        m_renderer->resetState();
    m_particleManager.reset();
    m_taskManager.reset();
    m_renderTask.reset();
    m_tickUpdateTask.reset();
    m_messageSender.reset();
    m_inputHandler.reset();
    m_soundManager.reset();
    m_gameSettings.reset();
    m_cheatManager.reset();
    m_sceneManager.reset();
    m_basicProperties.reset();
    setFileArchive(nullptr);
    m_animTree.reset();
    m_gameTree.reset();
    // The Nookery5 form skips this and lets its Lua state go in the last line, which finds nothing
    // left in the other form.
    if (!nookery5)
        m_luaState.reset();
    m_random.reset();
    m_imageManager.reset();
    m_renderer.reset();
    m_luaState.reset();
}

std::shared_ptr<Renderer> Application::makeRenderer(const PropertyNode& command)
{
    // Null both without a window and for a window of another class. The renderer command then logs
    // that it was skipped.
    auto window = std::dynamic_pointer_cast<GameWindowWin32>(m_gameWindow);
    if (!window)
        return nullptr;
    // The Nookery5 form has the Direct3D renderer only.
    if (m_variant == EngineVariant::Nookery5 || !command.getBoolean("win_opengl"))
        return std::make_shared<RendererD3D>(m_imageManager, window, m_messageSender);
    // The callback holds the window weakly: a strong pointer would keep it alive as long as the
    // renderer, past its release in shutdown. Once the window is gone the callback gives null.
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
