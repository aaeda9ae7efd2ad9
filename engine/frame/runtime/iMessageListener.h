#pragma once
#include <memory>

namespace Vantor {

class Message;

// Receiver of the message bus. Every listener carries a life token that the
// bus watches, so a listener destroyed while still registered (even in the
// middle of a delivery) is never called again and is dropped by the bus.
class iMessageListener {
public:
    iMessageListener() = default;
    // A copy is a different listener with a life of its own.
    iMessageListener(const iMessageListener&) {}
    iMessageListener& operator=(const iMessageListener&) { return *this; }
    virtual ~iMessageListener() = default;

    virtual void onMessage(const Message& message) = 0;

    // Expires when this listener is destroyed.
    std::weak_ptr<const void> lifeToken() const { return m_life; }

private:
    std::shared_ptr<const char> m_life = std::make_shared<const char>(0);
};

} // namespace Vantor
