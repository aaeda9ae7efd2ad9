/*
 * Picks a display and mode for a full-screen game and works out where its picture lands.
 * systemDisplayModes takes a snapshot of the platform's displays, and chooseDisplayMode works only
 * on such a list, so a display's adapter number is its position there. The chosen mode then feeds
 * placePicture, whose placement pictureInArea inverts to get window pixels. Nothing is kept
 * between calls except what the caller passes back in chosen.
 */
#include "engine/media/FullScreenChoice.h"

#include "engine/media/Renderer.h"
#include "platform/window/Display.h"

#include <algorithm>
#include <cmath>

namespace Vantor {

namespace {

// How far a display got through the checks.
enum Progress { kNothing = 0, kNoDesktop = 1, kNotAccelerated = 2, kSmallTextures = 3, kChecked = 4 };

// The picture counts as filling the screen from this share of a side.
constexpr float kFillShare = 0.95f;

} // namespace

std::vector<DisplayModes> systemDisplayModes()
{
    // A negative count is taken as no displays; cast unclamped, it would ask for an enormous
    // vector. The accelerated and largeTextures flags are not queried here and keep their default
    // of true.
    std::vector<DisplayModes> displays(static_cast<std::size_t>(std::max(0, platform::displayCount())));
    for (std::size_t i = 0; i < displays.size(); ++i) {
        const int index = static_cast<int>(i);
        const platform::DisplayMode desktop = platform::desktopMode(index);
        if (desktop.width > 0 && desktop.height > 0)
            displays[i].desktop = DisplayMode(desktop.width, desktop.height, static_cast<int>(desktop.format), index);
        for (const platform::DisplayMode& mode : platform::displayModes(index))
            displays[i].modes.push_back(DisplayMode(mode.width, mode.height, static_cast<int>(mode.format), index));
    }
    return displays;
}

int chooseDisplayMode(std::span<const DisplayModes> displays, int windowDisplay, int width, int height,
                      DisplayMode& chosen)
{
    const int count = static_cast<int>(displays.size());
    int first = 0, last = count - 1;
    if (chosen.adapter != DisplayMode::kNoAdapter) {
        // Stay on the display of the first choice; it may have gone since.
        if (chosen.adapter >= count)
            return Renderer::kNoAdapters;
        // Moving windowDisplay too makes the wanted mode name the same display as the scan.
        windowDisplay = first = last = chosen.adapter;
    } else if (windowDisplay < 0 || windowDisplay >= count) {
        windowDisplay = 0;
    }
    const DisplayMode wanted(width, height, DisplayMode::kAnyFormat, windowDisplay);
    int progress = kNothing;
    DisplayModeVector candidates;
    for (int index = first; index <= last; ++index) {
        const DisplayModes& display = displays[static_cast<std::size_t>(index)];
        if (!display.desktop) {
            progress = std::max<int>(progress, kNoDesktop);
            continue;
        }
        if (!display.accelerated || !display.largeTextures) {
            // The maximum keeps the furthest check reached, so a later display that fails sooner
            // cannot hide the more telling error.
            progress = std::max<int>(progress, display.accelerated ? kSmallTextures : kNotAccelerated);
            continue;
        }
        const DisplayMode desktop(display.desktop->width, display.desktop->height, display.desktop->format, index);
        DisplayModeVector modes;
        for (const DisplayMode& mode : display.modes) {
            if (mode.format == desktop.format)
                modes.addMode(mode.width, mode.height, mode.format, index);
        }
        DisplayMode best;
        // Two rounds: each display offers its best mode measured against its own desktop, then the
        // offers compete without a desktop.
        if (modes.chooseBest(best, wanted, &desktop))
            candidates.push_back(best);
        // Set even when no mode fitted, which is how kNoFittingMode comes about. It is the highest
        // value, so no maximum is needed.
        progress = kChecked;
    }
    if (candidates.chooseBest(chosen, wanted, nullptr))
        return Renderer::kNone;
    switch (progress) {
    case kNothing: return Renderer::kNoAdapters;
    case kNoDesktop: return Renderer::kNoDisplayMode;
    case kNotAccelerated: return Renderer::kNoAcceleration;
    case kSmallTextures: return Renderer::kTextureTooSmall;
    default: return Renderer::kNoFittingMode;
    }
}

PictureLayout placePicture(int width, int height, const DisplayMode& chosen, bool fullScreen)
{
    PictureLayout layout;
    // Besides windowed play, this keeps a mode without area away from the divisions below.
    if (!fullScreen || !chosen.hasArea())
        return layout;
    const auto dw = static_cast<float>(width), dh = static_cast<float>(height);
    const auto mw = static_cast<float>(chosen.width), mh = static_cast<float>(chosen.height);
    layout.renderer.offsetX = std::abs(mw - dw) / 2.0f;
    layout.renderer.offsetY = std::abs(mh - dh) / 2.0f;
    // One side is enough: 1000 x 700 in 1024 x 768 covers 0.98 of the width and stays unscaled,
    // with offsets 12 and 34.
    const bool fills = dw / mw >= kFillShare || dh / mh >= kFillShare;
    const bool smaller = mw < dw || mh < dh;
    if (fills && !smaller) {
        layout.window = layout.renderer;
        return layout;
    }
    float sx = dw / mw, sy = dh / mh;
    const DisplayMode wanted(width, height, DisplayMode::kAnyFormat, chosen.adapter);
    // Scales are game units per pixel, so the larger one gives the smaller picture that fits both
    // ways. With one scale, 800 x 600 in 1920 x 1080 has 0.417 and 0.556; 0.556 wins, offsetX is
    // 133.3 and the bars are 240 pixels each.
    if (!(chosen.portrait == wanted.portrait && chosen.aspectClass == 0 && wanted.aspectClass == 0))
        sx = sy = std::max(sx, sy);
    layout.renderer = {0.5f * (mw * sx - dw), 0.5f * (mh * sy - dh), sx, sy};
    layout.window = layout.renderer;
    return layout;
}

RectF pictureInArea(const platform::PictureFit& fit, const PicturePlacement& place, float width, float height)
{
    // Window pixels per back buffer pixel. The fit's picture sizes and the placement's scales are
    // divisors and must not be zero. At half size, the 240-pixel bar above becomes 120.
    const float fitX = static_cast<float>(fit.picture.width) / static_cast<float>(fit.pictureWidth);
    const float fitY = static_cast<float>(fit.picture.height) / static_cast<float>(fit.pictureHeight);
    return {static_cast<float>(fit.picture.x) + fitX * place.offsetX / place.scaleX,
            static_cast<float>(fit.picture.y) + fitY * place.offsetY / place.scaleY, fitX * width / place.scaleX,
            fitY * height / place.scaleY};
}

} // namespace Vantor
