/*
 * Steps a 48-bit state and serves bytes from its upper 32 bits, so equal seeds give equal bytes.
 */
#include "engine/frame/Rand.h"

namespace Vantor {
namespace {
constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kAddend = 0xB;
constexpr uint64_t kMask = (1ULL << 48) - 1;
} // namespace

Rand::Rand(uint32_t lowBits, uint16_t highBits)
    : m_state(((static_cast<uint64_t>(highBits) << 32) | lowBits) ^ kMultiplier)
{
}

uint32_t Rand::nextBits()
{
    // Unsigned overflow drops only bits above 63, so the mask still leaves the exact result modulo
    // 2^48.
    m_state = (m_state * kMultiplier + kAddend) & kMask;
    return static_cast<uint32_t>(m_state >> 16);
}

void Rand::fillBytes(unsigned char (&buffer)[256])
{
    for (int i = 0; i < 256; i += 4) {
        uint32_t bits = nextBits();
        for (int b = 0; b < 4; ++b)
            buffer[i + b] = static_cast<unsigned char>(bits >> (8 * b));
    }
}

} // namespace Vantor
