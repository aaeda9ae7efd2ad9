/*
 * Runs a twinkle on one countdown that serves two waits: begin loads it with the delay before the
 * fade-in, and countDown reloads it with the shining time as that fade starts. In a step countDown
 * goes first, then next judges the alpha that results.
 */
#include "games/larder_shared/rules/TwinkleMotion.h"

#include "oldengine/util/Random.h"

#include <cmath>
#include <numbers>

namespace larder_shared {

namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;

} // namespace

int32_t TwinkleMotion::begin(int32_t periodFrames, int32_t x, int32_t y, int32_t spread, double startRadius,
                             double speed, int32_t cellCount)
{
    period = periodFrames;
    centreX = x;
    centreY = y;
    radius = startRadius;
    radiusSpeed = speed;
    angleSpeed = speed;
    angle = util::randomUnit() * kTurn;
    countdown = spread <= 1 ? spread : 0;
    if (spread > 1) {
        radius = util::randomUnit() * startRadius;
        angleSpeed = util::randomUnit() - 0.5;
        countdown = int32_t(util::randomUnit() * spread);
    }
    return int32_t(util::randomUnit() * cellCount);
}

std::optional<TwinkleMotion::Fade> TwinkleMotion::countDown(int32_t targetAlpha)
{
    // A countdown already at 0 stays there, so the fade-out is not started again.
    if (countdown <= 0 || --countdown != 0)
        return std::nullopt;
    if (targetAlpha == 0) {
        countdown = period + int32_t(util::randomUnit() * 20);
        return Fade{128, 20};
    }
    return Fade{0, 10 + int32_t(util::randomUnit() * 10)};
}

TwinkleMotion::Then TwinkleMotion::next(int32_t alpha, int32_t targetAlpha)
{
    // Alpha is also 0 before the fade-in, but there the countdown is still positive, which keeps a
    // waiting twinkle from being hidden.
    if (alpha == 0 && countdown <= 0)
        return Then::hide;
    // During the fade-out the countdown is 0, so the twinkle keeps circling.
    if (targetAlpha == 0 && countdown != 0)
        return Then::stay;
    radius += radiusSpeed;
    angle += angleSpeed;
    if (angle < 0 && angleSpeed < 0)
        angle += kTurn;
    else if (angle > kTurn && angleSpeed > 0)
        angle -= kTurn;
    return Then::move;
}

int32_t TwinkleMotion::circleLeft(int32_t width) const
{
    return centreX + int32_t(std::cos(angle) * radius) - width / 2;
}

int32_t TwinkleMotion::circleTop(int32_t height) const
{
    return centreY + int32_t(std::sin(angle) * radius) - height / 2;
}

} // namespace larder_shared
