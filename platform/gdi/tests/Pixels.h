/*
 * Turns bitmaps into sets of pixel positions, so that tests can compare, count and mirror what was
 * painted.
 */
#pragma once
#include "platform/gdi/Bitmap.h"

#include <set>
#include <utility>

namespace platform::gdi::test {

using PixelSet = std::set<std::pair<int, int>>; // (x, y)

// The pixels that are not `background`.
inline PixelSet paintedPixels(const Bitmap& b, Color background = 0)
{
    // A pixel painted in the background colour itself does not count as painted.
    PixelSet set;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) != background)
                set.insert({x, y});
    return set;
}

inline PixelSet pixelsOf(const Bitmap& b, Color c)
{
    PixelSet set;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) == c)
                set.insert({x, y});
    return set;
}

inline PixelSet mirroredX(const PixelSet& s, int axisSum)
{
    // axisSum is a column plus its mirror image: for columns 0 to 9 it is 9, and 2 goes to 7.
    PixelSet out;
    for (auto [x, y] : s)
        out.insert({axisSum - x, y});
    return out;
}

inline PixelSet mirroredY(const PixelSet& s, int axisSum)
{
    PixelSet out;
    for (auto [x, y] : s)
        out.insert({x, axisSum - y});
    return out;
}

} // namespace platform::gdi::test
