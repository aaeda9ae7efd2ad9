#pragma once
#include "games/larder/engine/AnimateSprite.h"
#include "oldengine/lang/Class.h"

namespace larder {

// A twinkle: started at a point it fades in over 20 frames, shines for its
// period and a random 0-19 frames more, fades out over 10-19 frames and
// hides, meanwhile circling outwards when given a radius and speed. Its
// random numbers come from randomUnit (the C run-time generator).
class SparkleSprite : public AnimateSprite {
public:
    class SparkleSpriteClass : public lang::ClassOf<SparkleSprite> {
    public:
        SparkleSpriteClass() : ClassOf("SparkleSprite") {}
    };

    SparkleSprite();

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "SparkleSprite"; }
    Sprite* clone() override;
    bool update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region) override;

    // Spread 1 or less: a twinkle that starts at once (spread 0 hides it in
    // its first update). Above 1: a random radius up to the one given, a
    // random turning speed of -0.5 to 0.5 and a random delay of 0 to
    // spread - 1 frames before the fade-in.
    void start(int32_t periodFrames, int32_t px, int32_t py, int32_t spread, double startRadius, double speed);

    int32_t period = 100;
    int32_t centreX = 1;
    int32_t centreY = 1;
    int32_t countdown = 0;
    double angle = 0.0;
    double radius = 0.0;
    double radiusSpeed = 0.0;
    double angleSpeed = 0.0;

private:
    void placeOnCircle();
};

} // namespace larder
