/*
 * Builds window options for full screen or windowed display from a frame's client size, and
 * applies the full-screen ones. Display modes are wrapped with both flags false, filtered by size
 * and depth, and the pick goes into a copy of the options. Only remakeFullScreen changes a window,
 * so options can be built before one exists.
 */
#include "oldengine/window/FullScreenMode.h"

#include "platform/system/MessageBox.h"

#include <algorithm>

namespace window {

std::vector<FullScreenMode> displayFullScreenModes(int display)
{
    std::vector<FullScreenMode> modes;
    for (const platform::DisplayMode& mode : platform::displayModes(display))
        modes.push_back({mode});
    return modes;
}

std::optional<FullScreenMode> chooseFullScreenMode(std::span<const FullScreenMode> modes, int width, int height,
                                                   const std::function<bool(const FullScreenMode&)>& testChange)
{
    std::optional<FullScreenMode> chosen;
    for (const FullScreenMode& candidate : modes) {
        // The test change comes last, so it runs only for modes of the right size and depth.
        if (candidate.mode.width != width || candidate.mode.height != height || candidate.mode.bitsPerPixel < 15
            || !testChange(candidate))
            continue;
        if (!chosen) {
            chosen = candidate;
            continue;
        }
        if ((candidate.grayscale && !chosen->grayscale) || (candidate.interlaced && !chosen->interlaced))
            continue;
        // Listed as 24, 16, 32 bits, the choice moves to 16 and then 32; listed as 16, 24, it
        // stays 16. Once 32 is chosen nothing replaces it, so the first of equal modes wins.
        if (chosen->mode.bitsPerPixel == 24 && candidate.mode.bitsPerPixel != 24)
            chosen = candidate;
        if (candidate.mode.bitsPerPixel == 32 && chosen->mode.bitsPerPixel != 32)
            chosen = candidate;
    }
    return chosen;
}

platform::WindowOptions fullScreenOptions(platform::WindowOptions options, std::span<const FullScreenMode> modes)
{
    options.fullscreen = true;
    const auto chosen =
        chooseFullScreenMode(modes, options.width, options.height, [](const FullScreenMode&) { return true; });
    options.fullscreenMode = chosen ? chosen->mode : platform::DisplayMode{};
    return options;
}

platform::WindowOptions windowedOptions(platform::WindowOptions options, const platform::Window* window)
{
    options.fullscreen = false;
    const platform::Rect work = platform::usableBounds(options.display);
    const platform::Window::Borders borders = window ? window->borders() : platform::Window::Borders{};
    // A 640 wide client in a 1920 wide area at 0 gets x = 640; one 2000 wide would get -40 and is
    // moved to the left border's width.
    options.x = std::max(work.x + work.width / 2 - options.width / 2, work.x + borders.left);
    options.y = std::max(work.y + work.height / 2 - options.height / 2, work.y + borders.top);
    return options;
}

bool remakeFullScreen(platform::Window& window, const platform::WindowOptions& options)
{
    if (window.reconfigure(options))
        return true;
    platform::MessageBoxRequest box;
    box.title = "Quillmarch Error";
    box.text = "Unable to switch to Fullscreen mode.";
    platform::messageBox(box);
    return false;
}

} // namespace window
