#pragma once
#include "games/nookery5/screens/SceneNookery5.h"

namespace nookery5 {

// The blitz menu, for now a stand-in: a title, a button per demo location
// ("BlitzPlay_" + code starts its blitz round) and the way back to the main
// menu ("BlitzMainMenu"). It leaves the scene manager when hidden.
class SceneBlitzMenu : public SceneNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<SceneBlitzMenu> {};

    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;
    void onHide() override;
};

} // namespace nookery5
