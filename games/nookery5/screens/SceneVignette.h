#pragma once
#include "games/nookery5/screens/SceneNookery5.h"

namespace nookery5 {

// The story vignettes. Until it is built it behaves as its base.
class SceneVignette : public SceneNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<SceneVignette> {};
};

} // namespace nookery5
