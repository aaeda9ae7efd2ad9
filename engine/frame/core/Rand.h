#pragma once
#include <cstdint>

namespace Vantor {

// The engine's random numbers: the 48-bit linear congruential generator of
// POSIX drand48. The seed is XORed with the multiplier when it is set, so a
// given seed always yields the same sequence (games and the descrambling of
// the data archive rely on that).
class Rand {
public:
    // The state becomes ((high16 << 32) | low32) XOR the multiplier.
    explicit Rand(uint32_t low32 = 0, uint16_t high16 = 0);
    virtual ~Rand() = default;

    // In [low, high) for high > low, in (high, low] for high < low; the bound
    // itself when both are equal.
    int nextInt(int low, int high);
    // In [low, high) with 24 bits of precision.
    float nextFloat(float low, float high);
    // 256 bytes from 64 steps: 32 bits each, least significant byte first.
    void fillBytes(unsigned char (&buffer)[256]);

private:
    // Advances the state and returns bits 16-47 as a signed 32-bit value.
    int32_t step();

    static constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
    static constexpr uint64_t kAddend = 0xB;
    static constexpr uint64_t kMask = (1ULL << 48) - 1;

    uint64_t m_state;
};

// The engine's one generator, made by the manifest; a Rand in all but name.
class Random : public Rand {
public:
    using Rand::Rand;
};

} // namespace Vantor
