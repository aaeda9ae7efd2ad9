#pragma once
#include "games/nookery5/screens/SceneNookery5.h"

namespace nookery5 {

// The trophy room. Until it is built it behaves as its base.
class SceneTrophy : public SceneNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<SceneTrophy> {};
};

} // namespace nookery5
