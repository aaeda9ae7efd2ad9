#pragma once
#include "engine/frame/core/TransactionVector.h"
#include "engine/frame/runtime/Message.h"
#include "engine/frame/runtime/iMessageListener.h"

#include <deque>
#include <memory>

namespace Vantor {

// The engine's message bus. Strictly first in, first out and never
// re-entrant: a message sent during a delivery waits in the queue and is
// delivered after the current one has reached every listener, before the
// outermost send returns. Listeners added or removed during a delivery take
// part from the end of that delivery on. Main thread only.
class MessageSender {
public:
    MessageSender() = default;
    // Messages still queued are dropped undelivered.
    virtual ~MessageSender() = default;
    MessageSender(const MessageSender&) = delete;
    MessageSender& operator=(const MessageSender&) = delete;

    virtual void send(const Message& message);

    // A service owned elsewhere by a shared pointer; dropped once it is gone.
    void addListener(const std::weak_ptr<iMessageListener>& listener);
    // An object that registers itself (the play scenes); not retained.
    void addListener(iMessageListener* listener);
    void removeListener(iMessageListener* listener);

private:
    struct Entry {
        iMessageListener* listener = nullptr;
        std::weak_ptr<const void> alive;

        bool operator==(const Entry& other) const
        {
            return listener == other.listener && !alive.owner_before(other.alive) && !other.alive.owner_before(alive);
        }
    };
    using List = TransactionVector<Entry>;

    void deliver(const List& list, const Message& message, VtVector<Entry>& dead);
    static bool removeLive(List& list, iMessageListener* listener);

    // Services first, then the self-registered objects, as they were added.
    List m_weakListeners;
    List m_countedListeners;
    std::deque<Message> m_queue;
};

} // namespace Vantor
