#pragma once
#include "engine/frame/core/UTF8String.h"

#include <memory>
#include <vector>

namespace Vantor {
class GameNode;
}

namespace nookery6 {

// Where a sprite that a scene's script flies in or out stood when the scene
// was set up, and the sprite's name.
struct ChoreogaphyCoordinates {
    float x = 0.0f;
    float y = 0.0f;
    Vantor::UTF8String name;
};

// The sprites that element `element` of the Lua table `table` names (tables
// with a "name"), each with where it stands now in the scene; entries
// without a name are skipped, and so (logged) are names the scene lacks.
// At most 1,024 sprites are recorded (more are logged and left out).
std::vector<std::shared_ptr<ChoreogaphyCoordinates>> recordChoreography(const Vantor::GameNode& scene,
                                                                        const char* table, int element);

} // namespace nookery6
