#include "engine/frame/runtime/MessageSender.h"

namespace Vantor {

void MessageSender::send(const Message& message)
{
    m_queue.push_back(message);
    if (m_weakListeners.depth() > 0 || m_countedListeners.depth() > 0)
        return; // the delivery under way reaches it

    VtVector<Entry> dead;
    {
        List::Walk walkWeak(m_weakListeners);
        List::Walk walkCounted(m_countedListeners);
        while (!m_queue.empty()) {
            // Stays at the front while it is delivered; sends made meanwhile
            // queue up behind it (a deque keeps references stable).
            const Message& front = m_queue.front();
            deliver(m_weakListeners, front, dead);
            deliver(m_countedListeners, front, dead);
            m_queue.pop_front();
        }
    }
    for (const Entry& entry : dead) {
        m_weakListeners.remove(entry);
        m_countedListeners.remove(entry);
    }
}

void MessageSender::deliver(const List& list, const Message& message, VtVector<Entry>& dead)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Entry entry = list[i];
        // For a service this also keeps it alive through its own call.
        std::shared_ptr<const void> alive = entry.alive.lock();
        if (!alive) {
            if (!dead.contains(entry))
                dead.push_back(entry);
            continue;
        }
        entry.listener->onMessage(message);
    }
}

void MessageSender::addListener(const std::weak_ptr<iMessageListener>& listener)
{
    if (std::shared_ptr<iMessageListener> object = listener.lock())
        m_weakListeners.addUnique(Entry{object.get(), listener});
}

void MessageSender::addListener(iMessageListener* listener)
{
    if (listener)
        m_countedListeners.addUnique(Entry{listener, listener->lifeToken()});
}

bool MessageSender::removeLive(List& list, iMessageListener* listener)
{
    for (Entry entry : list.items()) {
        if (entry.listener == listener && !entry.alive.expired()) {
            list.remove(entry); // a copy: the list may drop the original at once
            return true;
        }
    }
    return false;
}

void MessageSender::removeListener(iMessageListener* listener)
{
    if (!removeLive(m_weakListeners, listener))
        removeLive(m_countedListeners, listener);
}

} // namespace Vantor
