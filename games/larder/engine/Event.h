#pragma once
#include "oldengine/window/EventBase.h"

#include <cstdint>

namespace larder {

// An input event of a component, or a sprite's completion notice (type 7:
// the command text in source, the finished sprite in target). The fields
// are the older window layer's; only the kinds' names are Larder's.
class Event : public window::EventBase {
public:
    enum Type { pressed = 1, moved = 2, released = 3, dragged = 4, keyPressed = 5, keyReleased = 6, completion = 7 };
    // Modifier bits: Control, Shift; a right-button event carries rightButton.
    enum Modifier { control = 1, shift = 2, rightButton = 5 };

    // Every field but the three given starts at 0.
    Event(lang::Object* source, lang::Object* target, int32_t type);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Event"; }

    int32_t type = 0;
};

} // namespace larder
