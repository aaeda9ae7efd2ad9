#pragma once
#include <atomic>
#include <memory>

namespace larder {

class Event;

// Takes events: completion notices of sprites above all.
class Receiver {
public:
    // A receiver told of a sprite's end without being counted by it holds
    // the sprite's notice through link(), which reads null once it is gone.
    using Link = std::shared_ptr<std::atomic<Receiver*>>;

    Receiver() = default;
    Receiver(const Receiver&) {}
    Receiver& operator=(const Receiver&) { return *this; }
    virtual ~Receiver()
    {
        if (m_link)
            m_link->store(nullptr);
    }

    // Whether the event was taken.
    virtual bool receive(Event* event) = 0;

    Link link()
    {
        if (!m_link)
            m_link = std::make_shared<std::atomic<Receiver*>>(this);
        return m_link;
    }

private:
    Link m_link;
};

} // namespace larder
