#pragma once
#include "games/nookery6/screens/SceneNookery6.h"

namespace nookery6 {

// The travel map. Until it is built it behaves as its base.
class SceneMap : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneMap> {};
};

} // namespace nookery6
