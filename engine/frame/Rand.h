#pragma once
#include <cstdint>

namespace Vantor {

// The 48-bit linear congruential generator of POSIX drand48. The seed is
// mixed with the multiplier when set, so a given seed always yields the same
// sequence on every system.
class Rand {
public:
    Rand(uint32_t lowBits, uint16_t highBits);
    virtual ~Rand() = default;

    // 256 bytes from successive steps, four per step (bits 16-47, least
    // significant byte first).
    void fillBytes(unsigned char (&buffer)[256]);

private:
    uint32_t nextBits();

    uint64_t m_state;
};

} // namespace Vantor
