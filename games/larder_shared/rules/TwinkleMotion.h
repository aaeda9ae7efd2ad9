#pragma once
#include <cstdint>
#include <optional>

namespace larder_shared {

// A twinkle's course, apart from the sprite that shows it: started at a
// point it fades in over 20 frames, shines for its period and a random 0-19
// frames more, fades out over 10-19 frames and is done, meanwhile circling
// outwards when given a radius and speed. Its random numbers come from
// randomUnit (the C run-time generator), drawn in the order the twinkle
// sprites of both sprite layers have always drawn them.
class TwinkleMotion {
public:
    struct Fade {
        int32_t alpha;
        int32_t frames;
    };
    enum class Then { stay, move, hide };

    // Spread 1 or less: a twinkle that starts at once (spread 0 is done in
    // its first step). Above 1: a random radius up to the one given, a
    // random turning speed of -0.5 to 0.5 and a random delay of 0 to
    // spread - 1 frames before the fade-in. Answers the picture cell to
    // start from, one of cellCount.
    int32_t begin(int32_t periodFrames, int32_t x, int32_t y, int32_t spread, double startRadius, double speed,
                  int32_t cellCount);
    // The cells play forwards while the twinkle turns forwards.
    int32_t playDirection() const { return angleSpeed > 0 ? 1 : -1; }
    // A step of the countdown: the fade that starts when it runs out.
    std::optional<Fade> countDown(int32_t targetAlpha);
    // Then, with the alpha after that: done once faded out, else on along
    // the circle while it shines or waits for nothing.
    Then next(int32_t alpha, int32_t targetAlpha);
    // The top-left corner of a picture of that size on the circle.
    int32_t circleLeft(int32_t width) const;
    int32_t circleTop(int32_t height) const;

    int32_t period = 100;
    int32_t centreX = 1;
    int32_t centreY = 1;
    int32_t countdown = 0;
    double angle = 0.0;
    double radius = 0.0;
    double radiusSpeed = 0.0;
    double angleSpeed = 0.0;

protected:
    // A copy begins its own course about the same centre.
    void copyCentreTo(TwinkleMotion& copy) const
    {
        copy.centreX = centreX;
        copy.centreY = centreY;
        copy.countdown = 0;
    }
};

} // namespace larder_shared
