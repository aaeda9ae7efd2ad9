#pragma once
#include "oldengine/util/Vector.h"

#include <atomic>
#include <cstdint>

namespace util {

// The input a canvas's input thread hands its logic thread: posted in
// order, waited for and taken under the queue's own monitor. The owner's
// stop flag rules it: a stopped owner queues nothing, takes nothing, and
// its waiter does not sleep out its time-out.
class EventQueue {
public:
    explicit EventQueue(const std::atomic<bool>& stopped) : m_stopped(stopped) {}

    // Queues the event with a reference of its own and wakes the waiter;
    // false, nothing queued, once the owner is stopped.
    bool post(lang::Object* event);
    // Sleeps up to the time unless something is queued or the owner is
    // stopped; a post wakes it.
    void waitFor(int32_t milliseconds);
    // The first event, with a reference for the caller to release; null
    // when none is queued or the owner is stopped.
    lang::Object* take();
    // Drops what is queued and wakes the waiter.
    void clear();
    int32_t count() const { return m_events.count(); }

    // The monitor the queue works under, for an owner that changes its
    // stop flag under it.
    lang::Object* monitor() { return &m_events; }

private:
    Vector m_events{10};
    const std::atomic<bool>& m_stopped;
};

} // namespace util
