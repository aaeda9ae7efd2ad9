/*
 * Guards one flag with a mutex and a condition variable: set raises it and wakes waiters, wait
 * sleeps until it is up.
 */
#include "platform/system/Event.h"

#include <chrono>

namespace platform {

void Event::set()
{
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_set = true;
    }
    if (m_manual)
        m_cond.notify_all();
    else
        m_cond.notify_one();
}

void Event::reset()
{
    std::lock_guard<std::mutex> hold(m_mutex);
    m_set = false;
}

bool Event::wait(uint64_t timeoutMs)
{
    std::unique_lock<std::mutex> hold(m_mutex);
    auto isSet = [this] { return m_set; };
    if (timeoutMs == kInfinite)
        m_cond.wait(hold, isSet);
    else if (!m_cond.wait_for(hold, std::chrono::milliseconds(timeoutMs), isSet))
        return false;
    // The mutex is still held here, so one set lets one auto-reset waiter through.
    if (!m_manual)
        m_set = false;
    return true;
}

} // namespace platform
