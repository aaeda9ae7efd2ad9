#pragma once
#include "oldengine/util/RectangleNM.h"
#include "oldengine/util/Vector3D.h"

#include <cstdint>

namespace window {
class ImageBase;
}

namespace sprite {

// One particle of a particle sprite: its position (the vector itself; z is
// not drawn), velocity, per-frame drag, acceleration, texture, life counted
// in frames and colours. Copying copies every field.
class Particle : public util::Vector3D {
public:
    enum Flags : int32_t { damping = 1, swirlOneWay = 2, accelerating = 4, swirlOtherWay = 8 };

    Particle();

    // One frame: moves, damps, swirls, accelerates and ages the particle,
    // recolours it (colour mode 4) and fades it over its last fadeFrames.
    // False once it is dead: too old, or outside the bounds.
    bool step(const util::RectangleNM& bounds, int32_t colourMode);

    const char* getClassName() const override { return "Particle"; }

    util::Vector3D vel;
    util::Vector3D drag;
    util::Vector3D accel;
    // Not counted: the sprite's image list holds the images.
    window::ImageBase* image = nullptr;
    int32_t life = 0;
    int32_t age = 0;
    int16_t ageStep = 1;
    int32_t fadeFrames = 0;
    uint32_t colour = 0xFF000000u;
    uint32_t colourA = 0xFF000000u;
    uint32_t colourB = 0xFF000000u;
    int32_t flags = 0;
    bool alive = false;
};

} // namespace sprite
