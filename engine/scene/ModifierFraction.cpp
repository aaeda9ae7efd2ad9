/*
 * Adds up elapsed time, splits it into loops and eases the rest into the fraction that subclasses
 * interpolate with. The last loop ends through the virtual finish(), so a subclass writes its end
 * value from within update().
 */
#include "engine/scene/ModifierFraction.h"

namespace Vantor {

ModifierFraction::ModifierFraction(int duration, int loops, Easing easing)
    : m_duration(duration), m_loops(loops), m_easing(easing)
{
}

void ModifierFraction::update(int ms)
{
    // This also ends endless loops, which could neither leave the loop below nor divide by the
    // duration.
    if (m_duration <= 0) {
        loopEnded(true);
        finish();
        return;
    }
    m_elapsed += ms;
    // With duration 100, two loops and 250 ms, the first pass leaves 150 ms and one loop; the
    // second finishes and drops the other 50 ms.
    while (m_elapsed >= m_duration) {
        if (m_loops == 1) {
            loopEnded(true);
            finish();
            break;
        }
        m_elapsed -= m_duration;
        if (m_loops > 0)
            --m_loops;
        loopEnded(false);
    }
    // After finish() the fraction must stay 1, whatever the easing would return.
    if (!hasFinishedBit())
        m_fraction = m_easing(static_cast<float>(m_elapsed) / static_cast<float>(m_duration));
}

void ModifierFraction::finish()
{
    Modifier::finish();
    m_fraction = 1.0f;
    m_elapsed = m_duration;
}

std::string ModifierFraction::toString() const
{
    return Modifier::toString() + "in " + std::to_string(m_duration) + "ms, progress = " + std::to_string(m_elapsed)
        + ". ";
}

} // namespace Vantor
