#pragma once
#include "games/nookery6/screens/SceneNookery6.h"

namespace nookery6 {

// The bonus round. Until it is built it behaves as its base.
class SceneGameBonus : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneGameBonus> {};
};

} // namespace nookery6
