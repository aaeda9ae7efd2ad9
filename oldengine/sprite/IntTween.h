#pragma once
#include <cstdint>

namespace sprite {

// An integer tween step: the distance divided over the frames, the
// remainder spread evenly so the last step lands on the target.
struct IntTween {
    // Frames below 1 count as 1.
    void start(int32_t from, int32_t to, int32_t frameCount);
    // The value one frame on from current.
    int32_t next(int32_t current);
    // Stops moving: later steps change nothing.
    void stop() { step = remainder = 0; }

    int32_t step = 0; // whole part of the change per frame
    int32_t remainder = 0; // what is left over the frames
    int32_t error = 0; // remainder gathered so far
    int32_t frames = 0; // the divisor
    bool negative = false; // the value decreases
};

} // namespace sprite
