#pragma once
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/input/MouseCursorCounter.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class EventPump;
class SingleInstance;
} // namespace platform

namespace Vantor {

class GameTree;
class PropertyVector;
class SoundManager;
class TaskRender;
class TaskTickUpdate;

// The root object of a game. It creates the engine's services from the
// application manifest ("commands", run in file order), starts the frame
// tasks, runs the main loop, saves the players, scores and settings after
// it, and releases the services in a fixed order, the renderer last. A game
// derives its own application and hands it to the engine through the one
// global application pointer.
class Application : public ApplicationCore {
public:
    explicit Application(std::string manifestPath = "properties/application.xml");
    // Saves and shuts down once more; after run both find nothing left.
    ~Application() override;

    // The whole life of the program: factory, manifest, commands, tasks,
    // game scripts, main loop, saving, shutdown. A session end (SIGTERM,
    // SIGINT, a log-out) pending after a command stops the start-up there;
    // what was created is saved and shut down as after a loop.
    virtual void run();
    // The engine's types; a game calls this first and then adds its own.
    void registerFactories() override;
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
    virtual void setClassPropertyFiles(const std::shared_ptr<PropertyVector>&) {}
    // False for nodes marked "onlyeditor": commands and list elements both.
    virtual bool acceptCommand(const PropertyNode& node);

    // The folders searched for the manifest, relative to the program's own
    // folder: the folder itself, "data", "../data", "../../data" (the
    // Nookery5 form without "data"). Tests set another base.
    void setProgramFolder(std::filesystem::path folder) { m_programFolder = std::move(folder); }
    std::vector<std::filesystem::path> manifestCandidates() const;

    const SmartPtr<GameTree>& gameTree() const { return m_gameTree; }
    const std::shared_ptr<SoundManager>& soundManager() const { return m_soundManager; }

protected:
    // The renderer the "renderer" command starts over the game window:
    // Direct3D unless "win_opengl" is true (always in the Nookery5 form);
    // none without a window.
    virtual std::shared_ptr<Renderer> makeRenderer(const PropertyNode& command);

private:
    friend class ManifestCommands;

    // One frame of the main loop.
    void runFrame();

    SmartPtr<GameTree> m_gameTree;
    std::shared_ptr<SoundManager> m_soundManager;
    std::shared_ptr<TaskRender> m_renderTask;
    std::shared_ptr<TaskTickUpdate> m_tickUpdateTask;
    std::filesystem::path m_programFolder;
    // The application-starting arrow, from the window's creation to the end
    // of the manifest.
    MouseCursorCounter m_startCursor{5, this};
    std::unique_ptr<platform::SingleInstance> m_instance;
    std::unique_ptr<platform::EventPump> m_events;
    // The commands stopped for a session end: the run saves without a loop.
    bool m_endedDuringCommands = false;
};

} // namespace Vantor
