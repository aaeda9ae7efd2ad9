#include "oldengine/window/FullScreenMode.h"

#include "platform/system/MessageBox.h"

namespace window {

std::vector<FullScreenMode> displayFullScreenModes()
{
    std::vector<FullScreenMode> modes;
    for (const platform::DisplayMode& mode : platform::displayModes(0))
        modes.push_back({mode});
    return modes;
}

std::optional<FullScreenMode> chooseFullScreenMode(std::span<const FullScreenMode> modes, int width, int height,
                                                   const std::function<bool(const FullScreenMode&)>& testChange)
{
    std::optional<FullScreenMode> chosen;
    for (const FullScreenMode& candidate : modes) {
        if (candidate.mode.width != width || candidate.mode.height != height || candidate.mode.bitsPerPixel < 15
            || !testChange(candidate))
            continue;
        if (!chosen) {
            chosen = candidate;
            continue;
        }
        if ((candidate.grayscale && !chosen->grayscale) || (candidate.interlaced && !chosen->interlaced))
            continue;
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

bool remakeFullScreen(platform::Window& window, const platform::WindowOptions& options)
{
    if (window.recreate(options))
        return true;
    platform::MessageBoxRequest box;
    box.title = "Quillmarch Error";
    box.text = "Unable to switch to Fullscreen mode.";
    platform::messageBox(box);
    return false;
}

} // namespace window
