#pragma once
#include "platform/gdi/Geometry.h"

#include <cstdlib>
#include <functional>

// Turns shapes into the pixels they cover, as points or as horizontal spans
// [x0, x1) of one row. Coordinates are whole pixels; a shape covers a pixel
// when the pixel's centre lies inside it, which makes every shape exactly as
// symmetric as its outline.
namespace platform::gdi::raster {

using SpanFn = std::function<void(int y, int x0, int x1)>;

// Calls fn(x, y) for every point of the thin line from (x1, y1) up to but not
// including (x2, y2): one point per step along the longer axis, the other
// coordinate rounded half up. Joined lines thus never paint a corner twice.
template <class Fn>
void linePoints(int x1, int y1, int x2, int y2, Fn&& fn)
{
    const long long dx = std::llabs(static_cast<long long>(x2) - x1);
    const long long dy = std::llabs(static_cast<long long>(y2) - y1);
    const int sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
    const long long steps = dx > dy ? dx : dy;
    for (long long i = 0; i < steps; ++i) {
        if (dx >= dy) {
            const long long minor = (2 * i * dy + dx) / (2 * dx);
            fn(static_cast<int>(x1 + sx * i), static_cast<int>(y1 + sy * minor));
        } else {
            const long long minor = (2 * i * dx + dy) / (2 * dy);
            fn(static_cast<int>(x1 + sx * minor), static_cast<int>(y1 + sy * i));
        }
    }
}

// The ellipse inside the bounding rectangle; nothing when it is empty.
void ellipseSpans(const Rect& bounds, const SpanFn& fn);
// The ring between the ellipse in the bounding rectangle and the one in the
// rectangle shrunk by `thickness` on every side.
void ellipseRingSpans(const Rect& bounds, int thickness, const SpanFn& fn);
// The polygon through the points, closed, filled by the alternate
// (even-odd) rule; pixels whose centre lies exactly on an edge are inside.
void polygonSpans(const Point* points, int count, const SpanFn& fn);
// A stroke `width` pixels wide with round ends from a to b (both included).
void strokeSpans(Point a, Point b, int width, const SpanFn& fn);

} // namespace platform::gdi::raster
