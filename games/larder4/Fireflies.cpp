/*
 * Moves a firefly on an ellipse around a centre that can itself glide to a target. init or
 * setOrbit places the centre, moveTo sets a target with its speed and delay, and update advances
 * everything by one frame and turns centre, radius and angle into the sprite's position. stepsLeft
 * governs both the glide and the final fade.
 */
#include "games/larder4/Fireflies.h"

#include "oldengine/lang/Array.h"
#include "oldengine/util/RectangleNM.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace larder4 {

Fireflies::FirefliesClass firefliesClass;

namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;

// Places and radii from a manifest are kept on the plane, so that a point
// of the orbit is a whole number of pixels an int holds.
double onPlane(double v)
{
    // NaN needs its own case, since clamp would pass it through and its conversion to int is
    // undefined.
    return std::isnan(v) ? 0.0 : std::clamp(v, -double(util::kPlaneLimit), double(util::kPlaneLimit));
}

// The angle brought within 0 to 2 pi, however many turns a manifest's angle
// or step holds.
double withinATurn(double a)
{
    // fmod of an infinite angle would give NaN, which would then stay in the angle for good.
    if (!std::isfinite(a))
        return 0.0;
    if (a > kTurn || a < 0) {
        // fmod keeps the sign, hence the added turn: 7.0 becomes about 0.717, and -0.05 becomes
        // about 6.233.
        a = std::fmod(a, kTurn);
        if (a < 0)
            a += kTurn;
    }
    return a;
}

} // namespace

bool Fireflies::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Fireflies") || ImageSprite::isInstanceOf(className);
}

bool Fireflies::init(window::ImageArray* images, lang::IntArray* numbers)
{
    const bool done = ImageSprite::init(images, numbers);
    // The position is also the orbit's centre.
    const int32_t count = numbers ? numbers->length() : 0;
    auto number = [numbers](int32_t i) { return (*numbers)[i]; };
    // With fewer than five numbers the orbit fields keep their values; the angle step is set
    // either way.
    if (count >= 5)
        setOrbit(number(0), number(1), number(2), number(3) * std::numbers::pi / 180.0, number(4));
    angleStep = count >= 6 ? number(5) / 1000.0 : 0.05;
    return done;
}

void Fireflies::setOrbit(double x, double y, double orbitRadius, double startAngle, double centreSpeed)
{
    delay = 0;
    // Target and centre start equal, so nothing glides until moveTo.
    centreX = targetX = onPlane(x);
    centreY = targetY = onPlane(y);
    clockwise = true;
    radius = onPlane(orbitRadius);
    angle = withinATurn(startAngle);
    speed = centreSpeed;
}

void Fireflies::reset()
{
    shrink = 33;
    stepsLeft = -1;
    fadeFrames = -1;
    centreX = centreY = targetX = targetY = 0.0;
    radius = 10.0;
    angle = 0.0;
    speed = 1.0;
    angleStep = 0.05;
    yScale = 0.7;
    delay = 0;
    clockwise = true;
    setColorBalance(128, 128, 128, 128);
    setVisible(false);
}

void Fireflies::moveTo(double x, double y, int32_t delayFrames)
{
    targetX = x;
    targetY = y;
    delay = delayFrames;
    // A target 300 pixels away gives 10 pixels a frame. The glide also needs stepsLeft at 0 or
    // more; at -1 the centre stays put.
    speed = std::hypot(targetX - centreX, targetY - centreY) / 30.0;
}

bool Fireflies::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    if (visible) {
        if (delay > 0)
            --delay;
        if (delay == 0 && stepsLeft >= 0) {
            --stepsLeft;
            if (centreX != targetX || centreY != targetY) {
                const double d = std::hypot(targetX - centreX, targetY - centreY);
                const double h = speed / d;
                // A step that reaches or passes the target lands on it exactly, so the centre
                // cannot overshoot.
                if (h >= 1) {
                    centreX = targetX;
                    centreY = targetY;
                } else {
                    // A radius of 100 with shrink 33 goes to 67, then 34, and stays there.
                    if (radius > 50)
                        radius -= shrink;
                    centreX += h * (targetX - centreX);
                    centreY += h * (targetY - centreY);
                }
            }
            // Reached once: the next frame takes stepsLeft to -1, and the firefly keeps circling
            // while it fades.
            if (stepsLeft == 0)
                setAlphaDestination(0, fadeFrames, true);
        }
        angle = withinATurn(angle + (clockwise ? angleStep : -angleStep));
        setPosition(int32_t(centreX + std::cos(angle) * radius) - width() / 2,
                    int32_t(centreY + std::sin(angle) * radius * yScale) - height() / 2);
    }
    return ImageSprite::update(frame, dirtyRect, screenArea);
}

} // namespace larder4
