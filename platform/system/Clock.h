#pragma once
#include <cstdint>

namespace platform {

// The process-wide millisecond clock. Everything that measures or waits for
// time goes through it, so that tests can put a fake clock in its place.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic 64-bit clock; never goes back.
    virtual uint64_t nowMs() = 0;
    // Blocks the calling thread for about this many milliseconds.
    virtual void sleepMs(uint64_t ms) = 0;
};

// The clock in use: the real monotonic clock unless a test installed another.
Clock& clock();
// Installs a clock (not owned); nullptr puts the real clock back.
void setClock(Clock* replacement);

inline uint64_t nowMs() { return clock().nowMs(); }
inline void sleepMs(uint64_t ms) { clock().sleepMs(ms); }

// The 32-bit view of the clock for code that keeps a 32-bit tick count; it
// wraps after 49.7 days, so differences must be taken in 32 bits.
inline uint32_t timeGetTime() { return static_cast<uint32_t>(nowMs()); }

} // namespace platform
