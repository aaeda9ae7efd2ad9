#pragma once
#include "games/nookery6/screens/SceneNookery6.h"

namespace nookery6 {

// The hidden-object round. Until it is built it behaves as its base.
class SceneGame : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneGame> {};
};

} // namespace nookery6
