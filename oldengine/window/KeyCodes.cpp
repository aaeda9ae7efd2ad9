#include "oldengine/window/KeyCodes.h"

namespace window {

namespace {
constexpr int kLeft = 37, kDown = 40, kDelete = 46, kF1 = 112, kF15 = 126;
}

int32_t tableKeyCode(int virtualKey, bool pressed)
{
    if ((virtualKey >= kLeft && virtualKey <= kDown) || (virtualKey >= kF1 && virtualKey <= kF15)
        || (virtualKey == kDelete && pressed))
        return 1000 + virtualKey;
    return -1;
}

} // namespace window
