/*
 * Passes events between threads under the monitor of m_events: post appends and notifies, waitFor
 * sleeps on that same monitor, and take removes from the front.
 */
#include "oldengine/util/EventQueue.h"

#include "oldengine/lang/ObjectLock.h"

namespace util {

bool EventQueue::post(lang::Object* event)
{
    lang::ObjectLock hold(&m_events, true);
    if (m_stopped)
        return false;
    m_events.addElement(event);
    m_events.notifyAll();
    return true;
}

void EventQueue::waitFor(int32_t milliseconds)
{
    lang::ObjectLock hold(&m_events, true);
    // Tested once, not in a loop, so a caller can return to an empty queue and must expect null
    // from take.
    if (m_events.count() == 0 && !m_stopped)
        m_events.waitFor(milliseconds);
}

lang::Object* EventQueue::take()
{
    lang::ObjectLock hold(&m_events, true);
    if (m_events.count() == 0 || m_stopped)
        return nullptr;
    lang::Object* event = m_events.get(0);
    // Comes before the removal, which gives up the queue's own reference.
    event->addRef();
    m_events.removeElementAt(0);
    return event;
}

void EventQueue::clear()
{
    lang::ObjectLock hold(&m_events, true);
    m_events.removeAllElements();
    // A thread waiting for input must not sleep out its time-out.
    m_events.notifyAll();
}

} // namespace util
