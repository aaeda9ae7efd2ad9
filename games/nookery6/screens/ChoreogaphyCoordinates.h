#pragma once
#include "engine/frame/core/UTF8String.h"

namespace nookery6 {

// Where a sprite that a scene's script flies in or out stood when the scene
// was set up, and the sprite's name.
struct ChoreogaphyCoordinates {
    float x = 0.0f;
    float y = 0.0f;
    Vantor::UTF8String name;
};

} // namespace nookery6
