/*
 * Steps one particle by one frame and reports whether it still lives. The order is move, slow,
 * swirl, accelerate, age, colour, fade, so a change of velocity shows in the position only on the
 * next call. A particle that leaves the bounds or outlives its life is marked dead and stays so
 * until its owner sets alive again.
 */
#include "oldengine/sprite/Particle.h"

#include <algorithm>

namespace sprite {

Particle::Particle() : drag(0.95f, 0.95f)
{
    vel.z = 0.0f;
    accel.z = 0.0f;
    drag.z = 0.0f;
}

bool Particle::step(const util::RectangleNM& bounds, int32_t colourMode)
{
    if (!alive)
        return false;
    x += vel.x;
    y += vel.y;
    if (drag.x != 0.0f || drag.y != 0.0f) {
        vel.x *= drag.x;
        vel.y *= drag.y;
    } else if (flags & damping) {
        vel.x *= 0.95f;
        vel.y *= 0.95f;
        vel.z = 0.0f;
    }
    const float s = ageStep;
    if (flags & swirlOneWay) {
        // The y line reads the x just changed, so swapping the two would change the path.
        vel.x = vel.x - s * (vel.y * 0.1f);
        vel.y = vel.y + s * (vel.x * 0.1f);
    } else if (flags & swirlOtherWay) {
        vel.x = vel.x + s * (vel.y * 0.1f);
        vel.y = vel.y - s * (vel.x * 0.1f);
    }
    if (flags & accelerating) {
        vel.x += accel.x;
        vel.y += accel.y;
    }
    age += ageStep;
    if (age > life || x < float(bounds.x) || y < float(bounds.y) || x >= float(bounds.x + bounds.width)
        || y >= float(bounds.y + bounds.height)) {
        alive = false;
        return false;
    }
    if (colourMode == 4) {
        const float t = age == 0 ? 0.0f : float(age) / float(life);
        uint32_t mixed = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int32_t a = int32_t(colourA >> shift & 0xFF), b = int32_t(colourB >> shift & 0xFF);
            mixed |= uint32_t(a + int32_t(float(b - a) * t)) << shift;
        }
        colour = mixed;
    }
    const int32_t framesLeft = life - age;
    if (fadeFrames > 0 && framesLeft < fadeFrames) {
        fadeFrames = std::min(fadeFrames, life);
        // With fadeFrames 32 each frame takes 128 / 32 = 4: 8 frames from the end, alpha is 128 -
        // 4 * 24 = 32.
        const int32_t alpha = std::max(0, 128 - 128 / fadeFrames * (fadeFrames - framesLeft));
        colour = (colour & 0x00FFFFFFu) | uint32_t(alpha) << 24;
    }
    return true;
}

} // namespace sprite
