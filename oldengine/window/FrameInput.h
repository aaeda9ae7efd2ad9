#pragma once
#include "platform/window/WindowEvent.h"

namespace window {

// The pointer and keyboard events a frame hands on to the component that
// has the focus; wheel turns and the pointer leaving stay with the frame.
bool isFocusInput(platform::WindowEventType type);

} // namespace window
