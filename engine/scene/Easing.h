#pragma once

namespace Vantor {

// An easing curve as a pair of curve functions (A, B); the style number
// picks the pair. 0 (and any unknown number) linear, 1 ease in and out,
// 2 ease in, 3 ease out, 4 a dip before rising, 5 an overshoot before
// settling.
class Easing {
public:
    using Curve = float (*)(float);
    enum Style { kLinear = 0, kEaseInOut = 1, kEaseIn = 2, kEaseOut = 3, kDipIn = 4, kOvershootOut = 5 };

    explicit Easing(int style = kLinear);

    Curve first() const { return m_first; }
    Curve second() const { return m_second; }
    // The eased value of a progress x between 0 and 1.
    float operator()(float x) const;

private:
    Curve m_first;
    Curve m_second;
};

// e(x) = A(x)(1 - x) + x(1 - B(1 - x)), in double precision.
float blendEasing(const Easing& easing, float x);

// Values the modifier kinds take as equal: no more than 0.001 apart.
bool nearlyEqual(float a, float b);
float absf(float value);

} // namespace Vantor
