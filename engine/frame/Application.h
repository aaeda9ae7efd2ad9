#pragma once
#include "engine/frame/BaseObject.h"

#include <memory>

namespace Vantor {

class AnimTree;
class DataManager;
class GameWindow;
class LuaState;
class ObjectFactory;
class ResourceManager;

// The root object of a game: owns the engine's services and is reached by
// engine code through the one global application pointer. Only the services
// that exist so far are here; the rest join as they are built.
class Application : public BaseObject {
public:
    ~Application() override = default;

    const std::shared_ptr<ObjectFactory>& objectFactory() const { return m_objectFactory; }
    const std::shared_ptr<LuaState>& luaState() const { return m_luaState; }
    const std::shared_ptr<DataManager>& dataManager() const { return m_dataManager; }
    // The one animation tree of the run; the scene module makes it.
    const std::shared_ptr<AnimTree>& animTree() const { return m_animTree; }
    void setAnimTree(std::shared_ptr<AnimTree> tree) { m_animTree = std::move(tree); }

    const std::shared_ptr<ResourceManager>& resourceManager() const { return m_resourceManager; }
    void setResourceManager(std::shared_ptr<ResourceManager> manager) { m_resourceManager = std::move(manager); }
    const std::shared_ptr<GameWindow>& gameWindow() const { return m_gameWindow; }
    void setGameWindow(std::shared_ptr<GameWindow> window) { m_gameWindow = std::move(window); }
    // The main loop runs while this is set; any step may clear it.
    bool isRunning() const { return m_running; }
    void setRunning(bool running) { m_running = running; }

    void createObjectFactory();
    void createLuaState();
    // A data manager over the object factory.
    void createDataManager();

private:
    std::shared_ptr<ObjectFactory> m_objectFactory;
    std::shared_ptr<LuaState> m_luaState;
    std::shared_ptr<DataManager> m_dataManager;
    std::shared_ptr<AnimTree> m_animTree;
    std::shared_ptr<ResourceManager> m_resourceManager;
    std::shared_ptr<GameWindow> m_gameWindow;
    bool m_running = true;
};

// The global application pointer: set by the program entry before the
// application runs and cleared after.
extern std::shared_ptr<Application> gApplication;

} // namespace Vantor
