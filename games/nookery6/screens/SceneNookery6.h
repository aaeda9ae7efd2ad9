#pragma once
#include "engine/scenes/Scene.h"

namespace nookery6 {

// The base of every scene of the game that the player may close. Until it is built it behaves as its base.
class SceneNookery6 : public Vantor::Scene {
public:
    class _Factory : public Vantor::NodeFactory<SceneNookery6> {};
};

} // namespace nookery6
