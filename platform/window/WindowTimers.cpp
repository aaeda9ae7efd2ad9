/*
 * Holds the timers in one flat list, each with an owner, an id, an interval and an absolute due
 * time. The class reads no clock: callers pass now to set and takeDue, so both must use the same
 * time base. Each method holds the mutex throughout.
 */
#include "platform/window/WindowTimers.h"

#include <algorithm>

namespace platform {

void WindowTimers::set(Owner owner, std::uint32_t id, std::uint32_t intervalMs, std::uint64_t now)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    // An interval of 0 or 3 becomes 10.
    std::uint32_t interval = std::max(intervalMs, kMinimumIntervalMs);
    for (Timer& timer : m_timers) {
        if (timer.owner == owner && timer.id == id) {
            timer.interval = interval;
            timer.due = now + interval;
            return;
        }
    }
    m_timers.push_back({owner, id, interval, now + interval});
}

void WindowTimers::kill(Owner owner, std::uint32_t id)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    std::erase_if(m_timers, [&](const Timer& timer) { return timer.owner == owner && timer.id == id; });
}

void WindowTimers::killAll(Owner owner)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    std::erase_if(m_timers, [&](const Timer& timer) { return timer.owner == owner; });
}

std::vector<WindowTimers::Due> WindowTimers::takeDue(std::uint64_t now)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    // These pointers stay valid because nothing is added to m_timers under this lock.
    std::vector<Timer*> due;
    for (Timer& timer : m_timers)
        if (timer.due <= now)
            due.push_back(&timer);
    // Timers due at the same moment keep their list order.
    std::stable_sort(due.begin(), due.end(), [](const Timer* a, const Timer* b) { return a->due < b->due; });
    std::vector<Due> result;
    for (Timer* timer : due) {
        result.push_back({timer->owner, timer->id});
        // With interval 100 and due 1000, a call at 1350 reports once and sets 1450.
        timer->due = now + timer->interval;
    }
    return result;
}

std::optional<std::uint64_t> WindowTimers::nextDue() const
{
    std::lock_guard<std::mutex> hold(m_mutex);
    std::optional<std::uint64_t> next;
    for (const Timer& timer : m_timers)
        if (!next || timer.due < *next)
            next = timer.due;
    return next;
}

} // namespace platform
