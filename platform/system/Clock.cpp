/*
 * Serves time and sleeping through one swappable clock pointer, which starts at the steady clock
 * and returns to it when null is installed.
 */
#include "platform/system/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

class MonotonicClock final : public Clock {
public:
    uint64_t nowMs() override
    {
        using namespace std::chrono;
        return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void sleepMs(uint64_t ms) override
    {
        if (ms == 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

MonotonicClock g_realClock;
std::atomic<Clock*> g_clock{&g_realClock};

} // namespace

Clock& clock() { return *g_clock.load(std::memory_order_acquire); }

void setClock(Clock* replacement)
{
    // Pairs with the acquire load in clock(): a thread that sees the new pointer also sees the
    // object as built before it.
    g_clock.store(replacement ? replacement : &g_realClock, std::memory_order_release);
}

} // namespace platform
