#pragma once
#include "oldengine/lang/Object.h"

#include <cstdint>

namespace window {

// What the input events of both window layers hold besides their kind: the
// position, modifier bits, key code, click or repeat count, time, and a
// reference on the source and on the target. Every field but those two
// starts at 0.
class EventBase : public lang::Object {
public:
    EventBase(lang::Object* source, lang::Object* target);
    ~EventBase() override;
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;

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

} // namespace window
