#pragma once
#include "games/nookery5/rounds/SceneGameBase.h"

namespace nookery5 {

// The hidden-object round. Until it is built it behaves as its base.
class SceneGame : public SceneGameBase {
public:
    class _Factory : public Vantor::NodeFactory<SceneGame> {};
};

} // namespace nookery5
