#pragma once
#include "oldengine/lang/Class.h"
#include "oldengine/sprite/ImageSprite.h"

namespace larder4 {

// A firefly: an image that circles on an ellipse about a centre, which can
// glide to a new point while the orbit shrinks; after stepsLeft frames it
// fades out and hides (-1: it circles for ever). Manifest numbers: x, y
// (also the orbit's centre), then optionally radius, angle in degrees,
// speed and the angle step in thousandths of a radian.
class Fireflies : public sprite::ImageSprite {
public:
    class FirefliesClass : public lang::ClassOf<Fireflies> {
    public:
        FirefliesClass() : ClassOf("Fireflies") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Fireflies"; }
    bool init(window::ImageArray* images, lang::IntArray* numbers) override;
    // A firefly in its start state; nothing is copied.
    sprite::SpriteBase* clone() override { return new Fireflies; }
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;

    void setOrbit(double x, double y, double orbitRadius, double startAngle, double centreSpeed);
    void reset();
    // The centre reaches the target in 30 moving frames after the delay.
    void moveTo(double x, double y, int32_t delayFrames);
    void setFadeFrames(int32_t n) { fadeFrames = n; }
    void setStepsLeft(int32_t n) { stepsLeft = n; }
    void setShrink(int32_t n) { shrink = n; }
    void setClockwise(bool on) { clockwise = on; }
    void setYScale(double s) { yScale = s; }

    int32_t shrink = 33;
    int32_t stepsLeft = -1;
    int32_t fadeFrames = -1;
    double centreX = 0.0;
    double centreY = 0.0;
    double targetX = 0.0;
    double targetY = 0.0;
    double radius = 10.0;
    double angle = 0.0;
    double speed = 1.0;
    double angleStep = 0.05;
    double yScale = 0.7;
    int32_t delay = 0;
    bool clockwise = true;
};

} // namespace larder4
