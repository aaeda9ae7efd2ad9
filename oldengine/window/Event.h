#pragma once
#include "oldengine/window/EventBase.h"

#include <cstdint>

namespace window {

// One input event of a window, or a command event of the sprite engine
// (id 7: the command text in source, the sending sprite in target).
class Event : public EventBase {
public:
    // Ids: 1 button pressed, 2 mouse moved, 3 button released, 4 mouse
    // dragged, 5 key typed, 6 key released, 7 command.
    enum {
        mousePressed = 1,
        mouseMoved = 2,
        mouseReleased = 3,
        mouseDragged = 4,
        keyTyped = 5,
        keyReleased = 6,
        command = 7
    };

    // The window's form: both objects are usually the component that got
    // the message. Every other field starts at 0.
    Event(lang::Object* source, lang::Object* target, int32_t id);
    // The sprite engine's form for command events.
    Event(lang::Object* target, int32_t id, lang::Object* source);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Event"; }

    int32_t id = 0;
};

} // namespace window
