#pragma once
#include "games/nookery6/screens/SceneNookery6.h"

namespace nookery6 {

// The travel map. For now a title and a back button ("ButtonBackFromMap",
// back to the main menu); when hidden it removes itself and the round
// scene "SCENE_GAME" made in advance for it.
class SceneMap : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneMap> {};

    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;
    void onHide() override;
    void backToMainMenu();
};

} // namespace nookery6
