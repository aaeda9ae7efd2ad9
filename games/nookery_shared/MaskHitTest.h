#pragma once
#include "engine/frame/core/Point.h"

namespace Vantor {
class Sprite;
class iHitMask;
} // namespace Vantor

namespace nookery_shared {

// The click test of the games' clickable sprites (items, trophies): the
// point (in game coordinates) lies inside the sprite's quad, which must have
// a size, and, when the hit mask has a threshold of 0 or more, on a pixel
// that is solid at the threshold. The mask is built from the sprite's image
// on the first test.
bool hitsSolidPixel(const Vantor::Sprite& sprite, Vantor::iHitMask& mask, const Vantor::Point_t<float>& world);

} // namespace nookery_shared
