#pragma once
#include "games/nookery6/screens/SceneChanges.h"
#include "games/nookery6/screens/SceneNookery6.h"

namespace nookery6 {

// The blitz best times. Until it is built it offers only the way back to
// the blitz menu, and keeps what a round tells it of a new best time.
class SceneBlitzTimes : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneBlitzTimes> {};

    void handleMessage(const std::string& command, Vantor::GameNode* sender) override
    {
        if (command == "BUTTON_BACKBLITZ")
            gotoSceneWithDefaultTransition("blitz", "SCENE_BLITZ");
        else
            SceneNookery6::handleMessage(command, sender);
    }

    // Set by a blitz round that left with a new best time at that location.
    bool newBestTime = false;
    int newBestLocation = 0;
};

} // namespace nookery6
