#pragma once
#include "games/nookery5/screens/SceneNookery5.h"

namespace nookery5 {

// The round frame. Until it is built it behaves as its base.
class SceneGameBase : public SceneNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<SceneGameBase> {};
};

} // namespace nookery5
