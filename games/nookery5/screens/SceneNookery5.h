#pragma once
#include "engine/scenes/Scene.h"

namespace nookery5 {

// The base of the game's scenes; usable as a plain scene. Until it is built it behaves as its base.
class SceneNookery5 : public Vantor::Scene {
public:
    class _Factory : public Vantor::NodeFactory<SceneNookery5> {};
};

} // namespace nookery5
