#pragma once
#include "games/nookery6/screens/SceneNookery6.h"

namespace nookery6 {

// The blitz menu. Until it is built it behaves as its base.
class SceneBlitzMenu : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneBlitzMenu> {};
};

} // namespace nookery6
