/*
 * Fills the engine's key events from window keyboard events. A press takes a code the caller has
 * already worked out, while a text event is first split into characters and each one then fills an
 * event of its own.
 */
#include "oldengine/window/KeyEvents.h"

#include "oldengine/window/EventBase.h"
#include "oldengine/window/KeyCodes.h"
#include "platform/window/WindowEvent.h"

namespace window {

void fillKeyPress(EventBase& out, const platform::WindowEvent& event, int32_t code)
{
    out.modifiers = keyModifiers(event.state);
    out.count = event.repeat ? 2 : 1;
    out.key = code;
    out.x = event.virtualKey;
    out.y = event.scancode;
}

std::vector<char32_t> typedCharacters(const platform::WindowEvent& event)
{
    std::vector<char32_t> typed;
    if (event.state & platform::InputState::Control)
        return typed;
    // Keeps U+00E9 but drops U+20AC, which lies above 0xFF.
    for (char32_t code : codePoints(event.text))
        if (code <= 0xFF)
            typed.push_back(code);
    return typed;
}

void fillTypedCharacter(EventBase& out, const platform::WindowEvent& event, char32_t code)
{
    out.key = int32_t(code);
    out.count = event.repeat ? 2 : 1;
    out.modifiers = (event.state & platform::InputState::Shift) ? 2 : 0;
}

} // namespace window
