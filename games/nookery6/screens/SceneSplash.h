#pragma once
#include "engine/scenes/Scene.h"

namespace nookery6 {

// The first screen: the publisher animation and the splash pictures. Until it is built it behaves as its base.
class SceneSplash : public Vantor::Scene {
public:
    class _Factory : public Vantor::NodeFactory<SceneSplash> {};
};

} // namespace nookery6
