#pragma once
#include "games/nookery6/screens/SceneNookery6.h"

namespace nookery6 {

// A story vignette. Until it is built it behaves as its base.
class SceneVignette : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneVignette> {};
};

} // namespace nookery6
