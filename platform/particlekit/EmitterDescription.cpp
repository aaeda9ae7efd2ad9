/*
 * Evaluates life curves and works out how many particle slots an emitter needs.
 */
#include "platform/particlekit/EmitterDescription.h"

#include <algorithm>
#include <cmath>

namespace platform::particlekit {

namespace {

// Four vertices a particle, 16-bit indices: no more than this many drawn at once.
constexpr int kParticleLimit = 16384;

} // namespace

// Needs at least one key. The scan stops at the first key not before time and interpolates from
// the one ahead of it: keys of 10 at 0 and 20 at 0.5 give 15 at 0.25.
float LifeCurve::at(float time) const
{
    if (time <= m_keys.front().time)
        return m_keys.front().value;
    for (size_t i = 1; i < m_keys.size(); ++i) {
        const Key& next = m_keys[i];
        if (time <= next.time) {
            const Key& previous = m_keys[i - 1];
            const float span = next.time - previous.time;
            if (span <= 0.0f)
                return next.value;
            return previous.value + (next.value - previous.value) * (time - previous.time) / span;
        }
    }
    return m_keys.back().value;
}

int EmitterDescription::capacity() const
{
    const double longest = static_cast<double>(life) + lifeSpread;
    const double steady = std::ceil(static_cast<double>(rate) * longest) + 1.0;
    // Rate 40, life 1, lifeSpread 0.5 and burst 10 give 60 + 1 + 10 = 71 slots.
    return static_cast<int>(std::clamp(steady + burst, 1.0, static_cast<double>(kParticleLimit)));
}

} // namespace platform::particlekit
