#pragma once
#include "oldengine/lang/ObjectI.h"

#include <atomic>
#include <memory>

namespace window {

class Event;
class Receiver;

// A handle on a receiver that does not keep it alive: once the receiver is
// destroyed the handle answers null, so whoever keeps one can never call a
// receiver that is gone. Copies share the same receiver.
class ReceiverLink {
public:
    ReceiverLink() = default;

    // The receiver, or null when there is none or it was destroyed.
    Receiver* get() const { return m_cell ? m_cell->load() : nullptr; }
    void reset() { m_cell.reset(); }

private:
    friend class Receiver;
    explicit ReceiverLink(std::shared_ptr<std::atomic<Receiver*>> cell) : m_cell(std::move(cell)) {}

    std::shared_ptr<std::atomic<Receiver*>> m_cell;
};

// Something events can be handed to: windows take their input events, and
// sprites and the canvas take the command events of the sprite engine. A
// class implements it beside its Object base and answers the object
// operations with that base's.
class Receiver : public virtual lang::ObjectI {
public:
    // Whether the event was taken.
    virtual bool receive(Event* event) = 0;

    // A link to this receiver that empties when the receiver goes.
    ReceiverLink link();

protected:
    Receiver() = default;
    Receiver(const Receiver&) : Receiver() {}
    Receiver& operator=(const Receiver&) { return *this; }
    // Empties every link to this receiver.
    ~Receiver();

private:
    // Made by the first link; most receivers never get one.
    std::shared_ptr<std::atomic<Receiver*>> m_cell;
};

} // namespace window
