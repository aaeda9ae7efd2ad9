#pragma once
#include "oldengine/lang/Object.h"

#include <cstdint>

namespace window {

// One input event of a window, or a command event of the sprite engine
// (id 7: the command text in source, the sending sprite in target). The
// event holds a reference on its source and its target.
class Event : public lang::Object {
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
    ~Event() override;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Event"; }

    int32_t id = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t modifiers = 0;
    int32_t key = 0;
    int32_t count = 0;
    uint32_t time = 0;
    lang::Object* source = nullptr;
    lang::Object* target = nullptr;
};

} // namespace window
