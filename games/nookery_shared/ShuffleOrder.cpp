#include "games/nookery_shared/ShuffleOrder.h"

#include <cstdlib>

namespace nookery_shared {

namespace {

constexpr std::size_t kDrawBits = 15;
constexpr std::size_t kDrawMask = 0x7FFF;

} // namespace

int cRandomDraw() { return std::rand(); }

std::size_t shuffleSlot(std::size_t k, const RandomDraw& draw)
{
    std::size_t value = static_cast<std::size_t>(draw()) & kDrawMask;
    // The range the draws reached so far: one draw covers 32768 values.
    std::size_t range = kDrawMask;
    while (range < k) {
        value = (value << kDrawBits) | (static_cast<std::size_t>(draw()) & kDrawMask);
        range = (range << kDrawBits) | kDrawMask;
    }
    return value % (k + 1);
}

} // namespace nookery_shared
