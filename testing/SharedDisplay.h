#pragma once
#include "platform/window/VideoSystem.h"

#include <cstdlib>

namespace testing_support {

// The display connection that a test program's display tests share, or null
// when there is no X display. It stays open until the program ends: closing
// it unloads Mesa's driver, and the leak checker could then no longer tell
// the driver's own leftovers (which it is told to ignore) from ours.
inline platform::VideoSystem* sharedDisplay()
{
    static platform::VideoSystem* const video = std::getenv("DISPLAY") ? new platform::VideoSystem : nullptr;
    return video;
}

} // namespace testing_support
