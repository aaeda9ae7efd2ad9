#pragma once
#include "oldengine/lang/Object.h"

#include <cstdint>

namespace larder {

// An input event of a component, or a sprite's completion notice (type 7:
// the command text in source, the finished sprite in target). Holds a
// reference on source and target.
class Event : public lang::Object {
public:
    enum Type { pressed = 1, moved = 2, released = 3, dragged = 4, keyPressed = 5, keyReleased = 6, completion = 7 };
    // Modifier bits: Control, Shift; a right-button event carries rightButton.
    enum Modifier { control = 1, shift = 2, rightButton = 5 };

    // Every field but the three given starts at 0.
    Event(lang::Object* source, lang::Object* target, int32_t type);
    ~Event() override;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Event"; }

    int32_t type = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t modifiers = 0;
    int32_t key = 0;
    // Click count of a press; 1 for a first key press, 2 for a repeated one.
    int32_t count = 0;
    uint32_t time = 0;
    lang::Object* source = nullptr;
    lang::Object* target = nullptr;
};

} // namespace larder
