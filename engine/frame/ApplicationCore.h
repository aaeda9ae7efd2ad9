#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/RefCountable.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {

class AnimTree;
class BasicProperties;
class CheatManager;
class SettingsService;
class DataManager;
class FileArchive;
class GameWindow;
class HighScoreManager;
class ImageManager;
class InputHandler;
class LuaState;
class MessageSender;
class ObjectFactory;
class ParticleManager;
class PlayerManager;
class PropertyNode;
class Random;
class Renderer;
class ResourceManager;
class SaveFailureReport;
class SceneManager;
class TaskManager;

// The two games on this engine differ in a few of its behaviours. The game
// chooses its form when it makes its application, before the manifest runs;
// each such behaviour asks engineVariant() and keeps both forms side by side.
enum class EngineVariant {
    // Resource sections may be loaded on demand ("ondemand").
    Nookery6,
    // Resource sections marked "auto" load on a background queue.
    Nookery5,
};

// The engine's services and the game's identity: what every layer of the
// engine reaches through the one global application pointer. It creates the
// services that need nothing above this layer; the application proper
// (engine/app), from which a game derives, adds the start-up from the
// manifest, the frame tasks, the main loop and the shutdown. Main thread only.
class ApplicationCore : public BaseObject {
public:
    explicit ApplicationCore(std::string manifestPath = "properties/application.xml");
    ~ApplicationCore() override;
    ApplicationCore(const ApplicationCore&) = delete;
    ApplicationCore& operator=(const ApplicationCore&) = delete;

    // The types this application creates by name; createObjectFactory calls
    // it. Here the resource types and "Blueprint"; the application adds the engine's nodes,
    // and a game calls its base first and then adds its own.
    virtual void registerFactories();
    virtual void createObjectFactory();
    virtual void createDataManager();
    // The game's named values, filed by the object factory (which must exist).
    virtual void createBasicProperties();
    virtual void createResourceManager();
    virtual void createLuaState();
    // The settings store; the engine's own keeps the settings in a Lua
    // table and needs the Lua state.
    virtual void createGameSettings();
    virtual void setupHighScores(const PropertyNode& command);
    virtual void setupPlayers(const PropertyNode& command);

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
    EngineVariant variant() const { return m_variant; }
    void setVariant(EngineVariant variant) { m_variant = variant; }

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
    const std::shared_ptr<SettingsService>& gameSettings() const { return m_gameSettings; }
    const std::shared_ptr<CheatManager>& cheatManager() const { return m_cheatManager; }
    const std::shared_ptr<MessageSender>& messageSender() const { return m_messageSender; }
    const std::shared_ptr<Renderer>& renderer() const { return m_renderer; }
    const std::shared_ptr<SceneManager>& sceneManager() const { return m_sceneManager; }
    const std::shared_ptr<FileArchive>& fileArchive() const { return m_fileArchive; }
    // Holds the data archive, whose mode becomes the engine-wide default.
    // Letting go of it (none, or another) also takes it out of the engine:
    // the default mode returns to 0, and a later application in the same
    // process never reads from it.
    void setFileArchive(std::shared_ptr<FileArchive> archive);
    const std::shared_ptr<BasicProperties>& basicProperties() const { return m_basicProperties; }
    const std::shared_ptr<LuaState>& luaState() const { return m_luaState; }
    const std::shared_ptr<AnimTree>& animTree() const { return m_animTree; }
    void setAnimTree(std::shared_ptr<AnimTree> tree) { m_animTree = std::move(tree); }
    const std::shared_ptr<Random>& random() const { return m_random; }
    // Where failed saves are reported, to be told to the player.
    SaveFailureReport& saveFailures() { return *m_saveFailures; }
    // Made by the manifest's "particlemanager"; without it no particle
    // library loads and no effect plays.
    const std::shared_ptr<ParticleManager>& particleManager() const { return m_particleManager; }
    void setParticleManager(std::shared_ptr<ParticleManager> manager) { m_particleManager = std::move(manager); }

protected:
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
    std::shared_ptr<SettingsService> m_gameSettings;
    std::shared_ptr<Renderer> m_renderer;
    std::shared_ptr<CheatManager> m_cheatManager;
    std::shared_ptr<SceneManager> m_sceneManager;
    std::shared_ptr<FileArchive> m_fileArchive;
    std::shared_ptr<BasicProperties> m_basicProperties;
    std::shared_ptr<LuaState> m_luaState;
    std::shared_ptr<AnimTree> m_animTree;
    std::shared_ptr<Random> m_random;
    std::shared_ptr<ParticleManager> m_particleManager;
    std::unique_ptr<SaveFailureReport> m_saveFailures;

    std::string m_manifestPath;
    std::string m_gameId = "<untitled>";
    std::string m_workingDirectory;
    bool m_fullscreen = true;
    bool m_widescreenContent = false;
    bool m_running = true;
    EngineVariant m_variant = EngineVariant::Nookery6;
};

// The global application pointer: set by the program entry before the
// application runs and cleared after.
extern std::shared_ptr<ApplicationCore> gApplication;

// The form of the running application; the Nookery6 one without one.
EngineVariant engineVariant();
// The running application's services; none without an application.
std::shared_ptr<ObjectFactory> applicationObjectFactory();
std::shared_ptr<ResourceManager> applicationResourceManager();
std::shared_ptr<AnimTree> applicationAnimTree();

} // namespace Vantor
