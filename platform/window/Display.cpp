/*
 * Reads the displays, their modes and their bounds from SDL and turns them into the platform's own
 * types. Failures are not reported: the caller gets a count of 0, an empty list or a value full of
 * zeros.
 */
#include "platform/window/Display.h"

#include <SDL.h>

namespace platform {
namespace {

DisplayMode fromSdl(const SDL_DisplayMode& mode)
{
    int bytes = SDL_BYTESPERPIXEL(mode.format);
    // SDL counts 24 bits for formats such as XRGB8888 that take four bytes, so these are given as
    // 32. RGB565 keeps its 16.
    int bits = bytes == 4 ? 32 : static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    return {mode.w, mode.h, bits, mode.refresh_rate, mode.format};
}

} // namespace

int displayCount()
{
    int count = SDL_GetNumVideoDisplays();
    return count < 0 ? 0 : count;
}

DisplayMode desktopMode(int display)
{
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0)
        return {};
    return fromSdl(mode);
}

std::vector<DisplayMode> displayModes(int display)
{
    std::vector<DisplayMode> modes;
    // A negative count, SDL's sign of failure, skips the loop.
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display, i, &mode) == 0)
            modes.push_back(fromSdl(mode));
    }
    return modes;
}

Rect displayBounds(int display)
{
    SDL_Rect rect{};
    if (SDL_GetDisplayBounds(display, &rect) != 0)
        return {};
    return {rect.x, rect.y, rect.w, rect.h};
}

Rect usableBounds(int display)
{
    SDL_Rect rect{};
    if (SDL_GetDisplayUsableBounds(display, &rect) != 0)
        return {};
    return {rect.x, rect.y, rect.w, rect.h};
}

} // namespace platform
