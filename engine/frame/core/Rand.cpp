/*
 * Draws integers, floats and bytes from one 48-bit state; each step advances it, so the order of
 * calls decides the later values.
 */
#include "engine/frame/core/Rand.h"

namespace Vantor {

Rand::Rand(uint32_t low32, uint16_t high16) : m_state(((static_cast<uint64_t>(high16) << 32) | low32) ^ kMultiplier) {}

int32_t Rand::step()
{
    m_state = (m_state * kMultiplier + kAddend) & kMask;
    return static_cast<int32_t>(static_cast<uint32_t>(m_state >> 16));
}

int Rand::nextInt(int low, int high)
{
    int32_t value = step();
    // 64-bit range so that extreme bounds cannot overflow.
    int64_t range = static_cast<int64_t>(high) - low;
    // Tested after the step, so equal bounds still use up one number.
    if (range == 0)
        return low;
    // The remainder takes the sign of value: for bounds 10 and 15, value -7 gives r = -2 and the
    // result 15 - 2 = 13.
    int64_t r = value % range;
    bool signsDiffer = (r < 0) != (range < 0);
    return static_cast<int>(r != 0 && signsDiffer ? high + r : low + r);
}

float Rand::nextFloat(float low, float high)
{
    step();
    float fraction = static_cast<float>(m_state >> 24) / static_cast<float>(1 << 24);
    return low + (high - low) * fraction;
}

void Rand::fillBytes(unsigned char (&buffer)[256])
{
    for (int i = 0; i < 256; i += 4) {
        auto value = static_cast<uint32_t>(step());
        for (int b = 0; b < 4; ++b)
            buffer[i + b] = static_cast<unsigned char>(value >> (8 * b));
    }
}

} // namespace Vantor
