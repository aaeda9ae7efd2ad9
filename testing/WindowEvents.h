#pragma once
#include "platform/window/WindowEvent.h"

// Window events as the system window delivers them, for tests that feed the
// window procedures of either engine's components.
namespace window_test {

inline platform::WindowEvent mouseEvent(platform::WindowEventType type, platform::MouseButton button, int x, int y,
                                        unsigned state = 0)
{
    platform::WindowEvent event;
    event.type = type;
    event.button = button;
    event.x = x;
    event.y = y;
    event.state = state;
    return event;
}

inline platform::WindowEvent keyEvent(platform::WindowEventType type, int virtualKey, char32_t character = 0,
                                      unsigned state = 0, bool repeat = false)
{
    platform::WindowEvent event;
    event.type = type;
    event.virtualKey = virtualKey;
    event.keyCharacter = character;
    event.state = state;
    event.repeat = repeat;
    return event;
}

} // namespace window_test
