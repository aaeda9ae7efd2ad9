#pragma once
#include "engine/scenes/SceneTransition.h"

// The game's own transition, kept in the engine's namespace where the data
// and the other games expect it.
namespace Vantor {

// The plane that flies across the screen between two scenes. Until it is
// built it behaves as the engine's plain transition.
class FlyPlaneTransition : public SceneTransition {
public:
    class _Factory : public NodeFactory<FlyPlaneTransition> {};
};

} // namespace Vantor
