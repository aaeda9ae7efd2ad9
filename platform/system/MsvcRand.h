#pragma once

namespace platform {

// The C run-time generator of the original platform: a per-thread linear
// congruential generator giving 15-bit values. Code whose behaviour depends
// on that exact sequence uses it instead of glibc's rand().
constexpr int kMsvcRandMax = 0x7FFF;

void msvcSrand(unsigned int seed);
int msvcRand();

} // namespace platform
