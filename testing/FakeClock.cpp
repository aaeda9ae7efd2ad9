#include "testing/FakeClock.h"

#include <thread>

namespace testing_support {

FakeClock::FakeClock(uint64_t startMs) : m_now(startMs) { platform::setClock(this); }

FakeClock::~FakeClock() { platform::setClock(nullptr); }

void FakeClock::sleepMs(uint64_t ms)
{
    m_now += ms;
    m_slept += ms;
    ++m_sleeps;
    if (m_hook)
        m_hook(m_hookContext);
    // Threads that poll in sleep loops still give way to each other.
    std::this_thread::yield();
}

} // namespace testing_support
