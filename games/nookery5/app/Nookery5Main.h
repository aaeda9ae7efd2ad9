#pragma once
#include "engine/app/Application.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantor {
class Lua;
}

namespace nookery5 {

// The game's application, on the engine's Nookery5 form: every type it
// creates by name is registered before main; the manifest's "lua" makes the
// Lua host, "settingsmanager" the registry settings store, "createscenes"
// the three start scenes; after the commands the three start-up scripts run.
class Nookery5Main : public Vantor::Application {
public:
    Nookery5Main();
    // Shuts down once more; after the run it finds nothing left.
    ~Nookery5Main() override;

    // The start-up scripts, in the order they run.
    static const std::vector<std::string>& gameScripts();
    // The scenes made by "createscenes", in this order.
    static const std::vector<std::string>& startScenes();

    void registerFactories() override;
    void createLuaState() override;
    void loadGameScripts() override;
    void createScenes() override;
    void createGameSettings() override;
    // The engine's services, told which of the game's types their files
    // may name.
    void setupHighScores(const Vantor::PropertyNode& command) override;
    void setupPlayers(const Vantor::PropertyNode& command) override;
    void shutdown() override;
    // Refuses a command whose "onlydev" value is set (non-empty and not
    // "false"; a node or vector there counts as empty), then asks the engine.
    bool acceptCommand(const Vantor::PropertyNode& node) override;

    // The Lua host; null before the manifest's "lua" and after the shutdown.
    const std::shared_ptr<Vantor::Lua>& lua() const { return m_lua; }

private:
    std::shared_ptr<Vantor::Lua> m_lua;
};

// The running game's application; null when none runs.
Nookery5Main* application();

} // namespace nookery5
