#pragma once
#include "games/nookery6/screens/SceneNookery6.h"

namespace nookery6 {

// The main menu. Until it is built it behaves as its base.
class SceneSelection : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneSelection> {};
};

} // namespace nookery6
