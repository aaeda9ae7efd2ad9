#pragma once
#include "games/nookery6/screens/SceneNookery6.h"

namespace nookery6 {

// The trophy room. Until it is built it behaves as its base.
class SceneTrophy : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneTrophy> {};
};

} // namespace nookery6
