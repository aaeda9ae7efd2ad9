#pragma once
#include <cstdint>

namespace platform::particlekit {

// The emitters' random numbers: a small generator (xorshift32) started from
// the emitter's seed, so that an effect played with the same steps gives
// the same particles every time.
class KitRandom {
public:
    explicit KitRandom(std::uint32_t seed) : m_state(seed != 0 ? seed : 0x9E3779B9u) {}

    std::uint32_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // In [0, 1).
    float unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
    // In [-1, 1).
    float signedUnit() { return unit() * 2.0f - 1.0f; }

private:
    std::uint32_t m_state;
};

} // namespace platform::particlekit
