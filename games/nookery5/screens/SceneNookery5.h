#pragma once
#include "engine/scenes/Scene.h"

namespace Vantor {
class Message;
}

namespace nookery5 {

// The base of the game's scenes. The close request keeps the engine's
// answer: closing the window ends the game without a question.
class SceneNookery5 : public Vantor::Scene {
public:
    class _Factory : public Vantor::NodeFactory<SceneNookery5> {};

    // Engine messages for the scenes that react to them (the round frame);
    // nothing here.
    virtual void onMessage(const Vantor::Message&) {}

    // Takes the scene out of the scene manager: the screens that are made
    // anew on every visit do this when they are hidden.
    void leaveSceneManager();
};

} // namespace nookery5
