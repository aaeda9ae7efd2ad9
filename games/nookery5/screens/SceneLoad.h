#pragma once
#include "games/nookery5/screens/SceneNookery5.h"

namespace nookery5 {

// The loading screen between the splash and the main menu. Until it is built it behaves as its base.
class SceneLoad : public SceneNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<SceneLoad> {};
};

} // namespace nookery5
