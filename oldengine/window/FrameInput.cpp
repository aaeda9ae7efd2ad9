/*
 * Sorts window events by their type alone; a type the switch does not list, even one added later,
 * answers false.
 */
#include "oldengine/window/FrameInput.h"

namespace window {

bool isFocusInput(platform::WindowEventType type)
{
    using platform::WindowEventType;
    switch (type) {
    case WindowEventType::MouseMove:
    case WindowEventType::MouseDown:
    case WindowEventType::MouseUp:
    case WindowEventType::CaptureLost:
    case WindowEventType::KeyDown:
    case WindowEventType::KeyUp:
    case WindowEventType::Text: return true;
    default: return false;
    }
}

} // namespace window
