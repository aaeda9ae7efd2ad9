#pragma once
#include "games/nookery6/screens/SceneNookery6.h"

namespace nookery6 {

// The blitz menu. For now a title, a back button ("BLITZ_MENU", back to
// the main menu) and "START_BLITZ_" + n buttons that start the blitz round
// of location n; it removes itself when hidden.
class SceneBlitzMenu : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneBlitzMenu> {};

    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;
    void onHide() override;
};

} // namespace nookery6
