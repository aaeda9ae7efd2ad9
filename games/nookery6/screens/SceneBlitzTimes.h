#pragma once
#include "games/nookery6/screens/SceneNookery6.h"

namespace nookery6 {

// The blitz best times. Until it is built it behaves as its base.
class SceneBlitzTimes : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneBlitzTimes> {};
};

} // namespace nookery6
