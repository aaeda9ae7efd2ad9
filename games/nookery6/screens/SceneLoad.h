#pragma once
#include "games/nookery6/screens/SceneNookery6.h"

namespace nookery6 {

// The loading screen between the splash and the main menu. Until it is built it behaves as its base.
class SceneLoad : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneLoad> {};
};

} // namespace nookery6
