#pragma once
#include "games/nookery5/rounds/SceneGameBase.h"

namespace nookery5 {

// The bonus round. Until it is built it behaves as its base.
class SceneGameBonus : public SceneGameBase {
public:
    class _Factory : public Vantor::NodeFactory<SceneGameBonus> {};
};

} // namespace nookery5
