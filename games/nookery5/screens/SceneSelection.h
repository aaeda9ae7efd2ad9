#pragma once
#include "games/nookery5/screens/SceneNookery5.h"

namespace nookery5 {

// The main menu. Until it is built it behaves as its base.
class SceneSelection : public SceneNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<SceneSelection> {};
};

} // namespace nookery5
