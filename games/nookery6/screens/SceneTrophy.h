#pragma once
#include "games/nookery6/screens/SceneNookery6.h"

namespace nookery6 {

// The trophy room. For now a title and a back button ("TrophyMainMenu",
// back to the main menu); it removes itself when hidden.
class SceneTrophy : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneTrophy> {};

    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;
    void onHide() override;

    // Entered from the main menu (not from a round).
    bool fromMainMenu = false;
};

} // namespace nookery6
