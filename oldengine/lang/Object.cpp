#include "oldengine/lang/Object.h"

#include "oldengine/lang/String.h"

#include <cassert>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace lang {

// The wait "event" counts notifications: a waiter remembers the count when it
// starts and returns once it has moved, so one notify releases every thread
// waiting at that moment and none that comes later.
struct Object::Monitor {
    std::recursive_mutex section;
    std::mutex eventMutex;
    std::condition_variable event;
    uint64_t notifications = 0;
};

Object::~Object() { delete m_monitor.load(); }

void Object::addRef() { m_referenceCount.fetch_add(1); }

bool Object::tryAddRef()
{
    int32_t count = m_referenceCount.load();
    while (count > 0)
        if (m_referenceCount.compare_exchange_weak(count, count + 1))
            return true;
    return false;
}

void Object::release()
{
    const int32_t left = m_referenceCount.fetch_sub(1) - 1;
    // A release without a reference is a caller's bug; deleting again would
    // corrupt the heap, so the object is only ever deleted once, at zero.
    assert(left >= 0 && "release without a matching reference");
    if (left == 0)
        delete this;
}

Object::Monitor& Object::monitor()
{
    Monitor* existing = m_monitor.load(std::memory_order_acquire);
    if (existing)
        return *existing;
    auto* made = new Monitor;
    if (m_monitor.compare_exchange_strong(existing, made, std::memory_order_acq_rel))
        return *made;
    delete made; // another thread made it first
    return *existing;
}

void Object::lock()
{
    monitor().section.lock();
    if (m_lockDepth.fetch_add(1) == 0)
        m_owner.store(std::this_thread::get_id());
}

void Object::unlock()
{
    if (m_lockDepth.fetch_sub(1) == 1)
        m_owner.store(std::thread::id());
    m_monitor.load(std::memory_order_acquire)->section.unlock();
}

void Object::waitFor(int32_t milliseconds)
{
    Monitor& m = monitor();
    uint64_t seen;
    {
        std::lock_guard<std::mutex> hold(m.eventMutex);
        seen = m.notifications;
    }
    // Only the owner has levels to give up; a thread that waits without
    // holding the monitor must not unlock someone else's.
    const int32_t depth = m_owner.load() == std::this_thread::get_id() ? m_lockDepth.load() : 0;
    for (int32_t i = 0; i < depth; ++i)
        unlock();
    {
        std::unique_lock<std::mutex> hold(m.eventMutex);
        auto notified = [&] { return m.notifications != seen; };
        if (milliseconds < 0)
            m.event.wait(hold, notified);
        else
            m.event.wait_for(hold, std::chrono::milliseconds(milliseconds), notified);
    }
    for (int32_t i = 0; i < depth; ++i)
        lock();
}

void Object::notify()
{
    Monitor* m = m_monitor.load(std::memory_order_acquire);
    if (!m)
        return; // nobody has ever waited
    {
        std::lock_guard<std::mutex> hold(m->eventMutex);
        ++m->notifications;
    }
    m->event.notify_all();
}

String* Object::toString() const { return new String("lang.Object"); }

bool isClassName(const char* asked, const char* name) { return asked && std::strcmp(asked, name) == 0; }

bool Object::isInstanceOf(const char* className) const { return isClassName(className, "Object"); }

} // namespace lang
