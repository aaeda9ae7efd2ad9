#pragma once
#include <cstdint>

namespace window {

// The engine's key code of a virtual key: the arrows and F1 to F15 are 1000
// plus the virtual-key code on press and release, Delete only on press (its
// release keeps the plain code 46); -1 for every other key.
int32_t tableKeyCode(int virtualKey, bool pressed);

} // namespace window
