#pragma once
#include "oldengine/window/FancyHelper.h"

#include <cstddef>
#include <cstdint>

namespace window {

// The source of a blit: pixels 0xAARRGGBB, rows of rowLength pixels.
// Without meaningful alpha every pixel counts as opaque.
struct BlitSource {
    const uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowLength = 0;
    bool hasAlpha = false;
};

// Where a width x height source placed at (x, y) lands: the clip cut to the
// target, then to the source's rectangle; empty when they do not meet.
platform::gdi::Rect blitArea(const platform::gdi::Rect& clip, const PixelTarget& dest, int x, int y, int width,
                             int height);

// The clipped blit loop one pixel at a time: rule(source pixel, destination
// pixel) for every pixel where the source lands, reading the source from
// the matching offset.
template <class Rule>
void blitPixels(const platform::gdi::Rect& clip, const PixelTarget& dest, const BlitSource& source, int x, int y,
                Rule&& rule)
{
    if (!source.pixels)
        return;
    const platform::gdi::Rect r = blitArea(clip, dest, x, y, source.width, source.height);
    const uint32_t fill = source.hasAlpha ? 0 : 0xFF000000u;
    for (int row = r.top; row < r.bottom; ++row) {
        const uint32_t* s = source.pixels + size_t(row - y) * size_t(source.rowLength) + (r.left - x);
        uint32_t* d = dest.pixels + size_t(row) * size_t(dest.rowLength) + r.left;
        for (int i = 0; i < r.width(); ++i)
            rule(s[i] | fill, d[i]);
    }
}

} // namespace window
