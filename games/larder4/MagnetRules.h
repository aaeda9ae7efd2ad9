#pragma once
#include <cstdint>

namespace larder4 {

// The magnet power-up's arithmetic: its beep and glow by the distance to
// its target, which wanted item it takes as target, and how it turns.
class MagnetRules {
public:
    struct Band {
        // The looped beep, -1 for none (the magnet then stands on frame 0).
        int32_t sound;
        // Logic steps per animation frame.
        int32_t frameRate;
        bool red;
    };
    static Band band(int32_t distance);

    // The walk over the wanted items: keeps its target until another is more
    // than 10 pixels closer, or 19 pixels or closer.
    struct Choice {
        const void* target = nullptr;
        int32_t distance = 99999;
        void consider(const void* item, int32_t g);
    };

    // The angle in degrees the magnet at (mx, my) turns to for a target at
    // (tx, ty).
    static double aimAngle(double mx, double my, double tx, double ty);
    // The turn's step count: 0 when the new angle is within 30 degrees of the
    // last one, else 5 or -5 (the shorter way from the current rotation).
    static int32_t turnSteps(double angle, double lastAngle, double rotation);
};

} // namespace larder4
