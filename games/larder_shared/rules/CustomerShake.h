#pragma once
#include <cstdint>

namespace larder_shared {

// A customer's short shake as a served item arrives, for the customers of
// either sprite layer: for kShakeFrames updates the customer stands one
// pixel off its place in a direction the C run-time's rand draws, and
// comes back to it before each update moves it on.
struct CustomerShake {
    static constexpr int32_t kShakeFrames = 20;

    // A delivery starts the shake where the customer stands.
    void startShake(int32_t x, int32_t y)
    {
        shaking = true;
        shakeFramesLeft = kShakeFrames;
        shakeHomeX = x;
        shakeHomeY = y;
    }
    // After the customer's update left it at (x, y): false when the shake
    // ends (the customer goes back to shakeHomeX, shakeHomeY); otherwise
    // its place is (x, y) and it stands off it by (dx, dy).
    bool nextShake(int32_t x, int32_t y, int32_t& dx, int32_t& dy);

    bool shaking = false;
    int32_t shakeFramesLeft = 0;
    int32_t shakeHomeX = 0;
    int32_t shakeHomeY = 0;
};

} // namespace larder_shared
