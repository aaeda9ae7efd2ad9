#pragma once
#include "engine/app/Application.h"

#include <string>
#include <vector>

namespace Vantor {
class Scene;
}

namespace nookery6 {

// The game's application: the engine runs the start-up, the frame loop and
// the shutdown; the game registers its types, makes its settings, filters
// the manifest's commands, runs its scripts and creates the first scene.
class Nookery6App : public Vantor::Application {
public:
    Nookery6App();
    ~Nookery6App() override;

    // The start-up scripts, run in this order once the manifest's commands
    // and the frame tasks are done.
    static const std::vector<std::string>& gameScripts();

    void registerFactories() override;
    void loadGameScripts() override;
    void createScenes() override;
    void shutdown() override;
    void createGameSettings() override;
    // The engine's services, told which of the game's types their files
    // may name.
    void setupHighScores(const Vantor::PropertyNode& command) override;
    void setupPlayers(const Vantor::PropertyNode& command) override;
    // Refuses commands marked "onlydev", then asks the engine.
    bool acceptCommand(const Vantor::PropertyNode& node) override;

    // Takes the scene out of the scene manager (a delayed step of the map).
    void removeScene(Vantor::Scene* scene);
};

// Makes the application, runs it and lets it go; always 0.
int runApplication();

} // namespace nookery6
