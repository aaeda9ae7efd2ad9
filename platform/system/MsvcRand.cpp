/*
 * Steps a 32-bit state kept per thread; from state 1 it reaches 2745024 and returns 41.
 */
#include "platform/system/MsvcRand.h"

#include <cstdint>

namespace platform {
namespace {
thread_local uint32_t t_state = 1;
}

void msvcSrand(unsigned int seed) { t_state = seed; }

int msvcRand()
{
    t_state = t_state * 214013u + 2531011u;
    return static_cast<int>((t_state >> 16) & kMsvcRandMax);
}

} // namespace platform
