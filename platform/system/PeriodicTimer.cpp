#include "platform/system/PeriodicTimer.h"

#include "platform/system/Clock.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {

// The longest real-time pause between two looks at the process clock: a
// fake clock moves without telling anyone.
constexpr uint64_t kLookMs = 2;

} // namespace

PeriodicTimer::PeriodicTimer(uint32_t periodMs)
    : m_period(std::max<uint32_t>(periodMs, 1)), m_nextSignal(nowMs() + m_period)
{
}

bool PeriodicTimer::wait(uint64_t timeoutMs)
{
    const uint64_t deadline = nowMs() + timeoutMs;
    std::unique_lock<std::mutex> hold(m_mutex);
    for (;;) {
        if (m_cancelled)
            return false;
        const uint64_t now = nowMs();
        if (now >= m_nextSignal) {
            // Taken: the next signal is the next period boundary to come.
            m_nextSignal += ((now - m_nextSignal) / m_period + 1) * m_period;
            return true;
        }
        if (now >= deadline)
            return false;
        const uint64_t left = std::min(m_nextSignal, deadline) - now;
        m_wake.wait_for(hold, std::chrono::milliseconds(std::min(left, kLookMs)));
    }
}

void PeriodicTimer::cancel()
{
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_cancelled = true;
    }
    m_wake.notify_all();
}

} // namespace platform
