/*
 * Turns a style number into two curve functions and mixes them into one eased value. The first
 * curve weighs most near the start, the second, fed with 1 - x, near the end. All the pairs give 0
 * at x = 0 and 1 at x = 1, so an animation starts and lands exactly on its end values.
 */
#include "engine/scene/Easing.h"

#include <cmath>

namespace Vantor {

namespace {

float identity(float x) { return x; }
float square(float x) { return x * x; }
float zero(float) { return 0.0f; }
// Dips below 0 near the start of the curve it is used in.
float dip(float x) { return static_cast<float>(3.0 * x * x - double(x) * x * x - x); }

} // namespace

Easing::Easing(int style)
{
    switch (style) {
    case kEaseInOut:
        m_first = square;
        m_second = square;
        break;
    case kEaseIn:
        m_first = zero;
        m_second = identity;
        break;
    case kEaseOut:
        m_first = identity;
        m_second = zero;
        break;
    case kDipIn:
        m_first = dip;
        m_second = identity;
        break;
    case kOvershootOut:
        m_first = identity;
        m_second = dip;
        break;
    default:
        m_first = identity;
        m_second = identity;
        break;
    }
}

float Easing::operator()(float x) const { return blendEasing(*this, x); }

// For kEaseIn at x = 0.5, a is 0 and b is 0.5, which gives 0.25.
float blendEasing(const Easing& easing, float x)
{
    const double a = easing.first()(x);
    const double b = easing.second()(1.0f - x);
    const double progress = x;
    return static_cast<float>(a * (1.0 - progress) + progress * (1.0 - b));
}

bool nearlyEqual(float a, float b) { return absf(a - b) <= 0.001f; }

float absf(float value) { return std::fabs(value); }

} // namespace Vantor
