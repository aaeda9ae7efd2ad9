#pragma once
#include "games/nookery5/screens/SceneNookery5.h"

namespace nookery5 {

// The blitz best times. Until it is built it behaves as its base.
class SceneBlitzTimes : public SceneNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<SceneBlitzTimes> {};
};

} // namespace nookery5
