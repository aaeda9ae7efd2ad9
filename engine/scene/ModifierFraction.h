#pragma once
#include "engine/scene/Easing.h"
#include "engine/scene/Modifier.h"

namespace Vantor {

// The shared timed base: counts milliseconds against a duration, repeats a
// number of loops and turns the progress into an eased fraction 0..1.
// Time past a loop boundary is kept for the next loop; time past the last
// loop is dropped.
class ModifierFraction : public Modifier {
public:
    explicit ModifierFraction(int duration, int loops = 1, Easing easing = Easing());

    void update(int ms) override;
    void finish() override;
    // Called when a loop ends; last is true for the final one.
    virtual void loopEnded(bool /*last*/) {}

    int duration() const { return m_duration; }
    void setDuration(int duration) { m_duration = duration; }
    int elapsed() const { return m_elapsed; }
    int loops() const { return m_loops; }
    // 1 runs once, more runs that many loops, 0 or below without end.
    void setLoops(int loops) { m_loops = loops; }
    float fraction() const { return m_fraction; }
    const Easing& easing() const { return m_easing; }
    void setEasing(const Easing& easing) { m_easing = easing; }
    std::string toString() const override;

protected:
    // The update that ran the last loop out: finish has applied the end.
    bool hasJustEnded() const { return m_loops >= 0 && m_elapsed >= m_duration; }
    // from + fraction * (end - from), end being an offset with relativeEnd.
    float interpolate(float from, float to) const { return from + m_fraction * (endValue(from, to) - from); }
    float endValue(float from, float to) const { return hasOption(kRelativeEnd) ? to + from : to; }

private:
    int m_duration;
    int m_elapsed = 0;
    int m_loops;
    float m_fraction = 0.0f;
    Easing m_easing;
};

} // namespace Vantor
