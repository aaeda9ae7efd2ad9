#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

// A periodic timer event on the process clock (platform::clock()): it is
// signalled once every period from its start, and a signal that nobody
// waited for stays set until the next wait takes it (signals that pile up
// count as one). The wait reads the process clock, so under a test's fake
// clock a period ends only when the test moves the clock.
class PeriodicTimer {
public:
    explicit PeriodicTimer(uint32_t periodMs);

    // Waits until the timer is signalled (true) or, measured on the process
    // clock, timeoutMs have passed or cancel was called (false).
    bool wait(uint64_t timeoutMs);
    // Ends every wait now and every later one at once.
    void cancel();

private:
    uint64_t m_period;
    uint64_t m_nextSignal;
    bool m_cancelled = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
};

} // namespace platform
