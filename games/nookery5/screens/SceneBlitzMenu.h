#pragma once
#include "games/nookery5/screens/SceneNookery5.h"

namespace nookery5 {

// The blitz menu. Until it is built it behaves as its base.
class SceneBlitzMenu : public SceneNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<SceneBlitzMenu> {};
};

} // namespace nookery5
