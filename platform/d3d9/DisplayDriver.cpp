/*
 * Holds a local VideoSystem across the SDL queries; a failed start, no driver name, a headless one
 * or a desktop without width each give false.
 */
#include "platform/d3d9/DisplayDriver.h"

#include "platform/window/Display.h"
#include "platform/window/VideoSystem.h"

#include <SDL.h>
#include <cstring>

namespace platform::d3d9 {

bool displayDriverPresent()
{
    VideoSystem video;
    if (!video.ok())
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)
        return false;
    return desktopMode(0).width > 0;
}

} // namespace platform::d3d9
