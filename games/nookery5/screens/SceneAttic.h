#pragma once
#include "games/nookery5/screens/SceneNookery5.h"

namespace nookery5 {

// The attic, where rounds are chosen. Until it is built it behaves as its base.
class SceneAttic : public SceneNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<SceneAttic> {};
};

} // namespace nookery5
