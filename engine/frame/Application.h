#pragma once
#include "engine/frame/BaseObject.h"
#include "engine/frame/MouseCursorCounter.h"
#include "engine/frame/RefCountable.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class EventPump;
class SingleInstance;
} // namespace platform

namespace Vantor {

class AnimTree;
class BasicProperties;
class CheatManager;
class GameSettings;
class DataManager;
class FileArchive;
class GameTree;
class GameWindow;
class HighScoreManager;
class ImageManager;
class InputHandler;
class LuaState;
class MessageSender;
class ObjectFactory;
class PlayerManager;
class PropertyNode;
class PropertyVector;
class Random;
class Renderer;
class ResourceManager;
class SceneManager;
class TaskManager;
class TaskRender;
class TaskTickUpdate;

// The root object of a game. It creates the engine's services from the
// application manifest ("commands", run in file order), starts the frame
// tasks, runs the main loop, saves the players, scores and settings after
// it, and releases the services in a fixed order, the renderer last. A game
// derives its own application and hands it to the engine through the one
// global application pointer. Main thread only.
class Application : public BaseObject {
public:
    explicit Application(std::string manifestPath = "properties/application.xml");
    // Saves and shuts down once more; after run both find nothing left.
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The whole life of the program: factory, manifest, commands, tasks,
    // game scripts, main loop, saving, shutdown.
    virtual void run();
    // The engine's types; a game calls this first and then adds its own.
    virtual void registerFactories();
    // Makes the first candidate folder that holds the manifest the working
    // directory; clears the running flag when none does.
    virtual bool findManifest();
    virtual bool runCommands();
    // Creates or configures one service (defined with the commands).
    virtual void runCommand(const PropertyNode& command);
    virtual void startTasks();
    virtual void loadGameScripts() {}
    virtual void messageLoop();
    virtual void createScenes() {}
    virtual void onStarted() {}
    virtual void saveState();
    virtual void shutdown();
    virtual void createDataManager();
    virtual void setClassPropertyFiles(const std::shared_ptr<PropertyVector>&) {}
    virtual void setupHighScores(const PropertyNode& command);
    virtual void setupPlayers(const PropertyNode& command);
    virtual void createObjectFactory();
    virtual void createResourceManager();
    virtual void createLuaState();
    virtual void createGameSettings();
    // False for nodes marked "onlyeditor": commands and list elements both.
    virtual bool acceptCommand(const PropertyNode& node);

    // The folders searched for the manifest, relative to the program's own
    // folder: the folder itself, "data", "../data", "../../data". Tests set
    // another base.
    void setProgramFolder(std::filesystem::path folder) { m_programFolder = std::move(folder); }
    std::vector<std::filesystem::path> manifestCandidates() const;

    // The saved-data folder of the game id and its "_temp" folder.
    std::string savedDataDir() const;
    std::string tempDir() const;

    // The main loop runs while this is set; any step may clear it.
    bool isRunning() const { return m_running; }
    void setRunning(bool running) { m_running = running; }
    const std::string& gameId() const { return m_gameId; }
    const std::string& workingDirectory() const { return m_workingDirectory; }
    const std::string& manifestPath() const { return m_manifestPath; }
    bool isFullscreen() const { return m_fullscreen; }
    bool isWidescreenContent() const { return m_widescreenContent; }

    const std::shared_ptr<DataManager>& dataManager() const { return m_dataManager; }
    const std::shared_ptr<HighScoreManager>& highScoreManager() const { return m_highScoreManager; }
    const std::shared_ptr<PlayerManager>& playerManager() const { return m_playerManager; }
    const std::shared_ptr<ObjectFactory>& objectFactory() const { return m_objectFactory; }
    const std::shared_ptr<ResourceManager>& resourceManager() const { return m_resourceManager; }
    void setResourceManager(std::shared_ptr<ResourceManager> manager) { m_resourceManager = std::move(manager); }
    const std::shared_ptr<ImageManager>& imageManager() const { return m_imageManager; }
    const std::shared_ptr<TaskManager>& taskManager() const { return m_taskManager; }
    const std::shared_ptr<GameWindow>& gameWindow() const { return m_gameWindow; }
    void setGameWindow(std::shared_ptr<GameWindow> window) { m_gameWindow = std::move(window); }
    const std::shared_ptr<InputHandler>& inputHandler() const { return m_inputHandler; }
    const std::shared_ptr<GameSettings>& gameSettings() const { return m_gameSettings; }
    const std::shared_ptr<CheatManager>& cheatManager() const { return m_cheatManager; }
    const std::shared_ptr<MessageSender>& messageSender() const { return m_messageSender; }
    const std::shared_ptr<Renderer>& renderer() const { return m_renderer; }
    const std::shared_ptr<SceneManager>& sceneManager() const { return m_sceneManager; }
    const std::shared_ptr<FileArchive>& fileArchive() const { return m_fileArchive; }
    const std::shared_ptr<BasicProperties>& basicProperties() const { return m_basicProperties; }
    const std::shared_ptr<LuaState>& luaState() const { return m_luaState; }
    const SmartPtr<GameTree>& gameTree() const { return m_gameTree; }
    const std::shared_ptr<AnimTree>& animTree() const { return m_animTree; }
    void setAnimTree(std::shared_ptr<AnimTree> tree) { m_animTree = std::move(tree); }
    const std::shared_ptr<Random>& random() const { return m_random; }

protected:
    // The renderer the "renderer" command starts: OpenGL over the game
    // window; none without a window.
    virtual std::shared_ptr<Renderer> makeRenderer(const PropertyNode& command);

private:
    friend class ManifestCommands;

    // One frame of the main loop.
    void runFrame();

    std::shared_ptr<DataManager> m_dataManager;
    std::shared_ptr<HighScoreManager> m_highScoreManager;
    std::shared_ptr<PlayerManager> m_playerManager;
    std::shared_ptr<ObjectFactory> m_objectFactory;
    std::shared_ptr<ResourceManager> m_resourceManager;
    std::shared_ptr<ImageManager> m_imageManager;
    std::shared_ptr<TaskManager> m_taskManager;
    std::shared_ptr<GameWindow> m_gameWindow;
    std::shared_ptr<MessageSender> m_messageSender;
    std::shared_ptr<InputHandler> m_inputHandler;
    std::shared_ptr<GameSettings> m_gameSettings;
    std::shared_ptr<Renderer> m_renderer;
    std::shared_ptr<CheatManager> m_cheatManager;
    std::shared_ptr<SceneManager> m_sceneManager;
    std::shared_ptr<FileArchive> m_fileArchive;
    std::shared_ptr<BasicProperties> m_basicProperties;
    std::shared_ptr<TaskRender> m_renderTask;
    std::shared_ptr<TaskTickUpdate> m_tickUpdateTask;
    std::shared_ptr<LuaState> m_luaState;
    SmartPtr<GameTree> m_gameTree;
    std::shared_ptr<AnimTree> m_animTree;
    std::shared_ptr<Random> m_random;

    std::string m_manifestPath;
    std::string m_gameId = "<untitled>";
    std::string m_workingDirectory;
    std::filesystem::path m_programFolder;
    bool m_fullscreen = true;
    bool m_widescreenContent = false;
    bool m_running = true;
    // The application-starting arrow, from the window's creation to the end
    // of the manifest.
    MouseCursorCounter m_startCursor{5, this};
    std::unique_ptr<platform::SingleInstance> m_instance;
    std::unique_ptr<platform::EventPump> m_events;
};

// The global application pointer: set by the program entry before the
// application runs and cleared after.
extern std::shared_ptr<Application> gApplication;

} // namespace Vantor
