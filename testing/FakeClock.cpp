#include "testing/FakeClock.h"

#include <chrono>
#include <thread>

namespace testing_support {

FakeClock::FakeClock(uint64_t startMs) : m_now(startMs) { platform::setClock(this); }

FakeClock::~FakeClock() { platform::setClock(nullptr); }

void FakeClock::sleepMs(uint64_t ms)
{
    const std::thread::id owner = m_owner.load();
    if (owner != std::thread::id() && owner != std::this_thread::get_id()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    m_now += ms;
    m_slept += ms;
    ++m_sleeps;
    if (m_hook)
        m_hook(m_hookContext);
    // Threads that poll in sleep loops still give way to each other.
    std::this_thread::yield();
}

} // namespace testing_support
