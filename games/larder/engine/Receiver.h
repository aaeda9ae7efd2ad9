#pragma once

namespace larder {

class Event;

// Takes events: completion notices of sprites above all.
class Receiver {
public:
    virtual ~Receiver() = default;
    // Whether the event was taken.
    virtual bool receive(Event* event) = 0;
};

} // namespace larder
