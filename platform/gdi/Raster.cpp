#include "platform/gdi/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::gdi::raster {
namespace {

int64_t floorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

int64_t isqrt(int64_t v)
{
    if (v <= 0)
        return 0;
    auto r = static_cast<int64_t>(std::sqrt(static_cast<long double>(v)));
    while (r * r > v)
        --r;
    while ((r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

// The columns [x0, x1) of row y covered by the ellipse in r, or false. In
// doubled coordinates the pixel centre is 2x + 1 and the ellipse is centred
// on left + right with radii width and height, so the test is exact integer
// arithmetic: dx^2 h^2 + dy^2 w^2 <= w^2 h^2.
bool ellipseRow(const Rect& r, int y, int& x0, int& x1)
{
    const int64_t w = r.width(), h = r.height();
    if (w <= 0 || h <= 0 || y < r.top || y >= r.bottom)
        return false;
    const int64_t dy = 2 * int64_t(y) + 1 - (int64_t(r.top) + r.bottom);
    const int64_t rest = h * h - dy * dy;
    if (rest < 0)
        return false;
    const int64_t m = isqrt(w * w * rest / (h * h));
    const int64_t sum = int64_t(r.left) + r.right - 1;
    x0 = static_cast<int>(ceilDiv(sum - m, 2));
    x1 = static_cast<int>(floorDiv(sum + m, 2)) + 1;
    return x0 < x1;
}

} // namespace

void ellipseSpans(const Rect& r, const SpanFn& fn)
{
    for (int y = r.top; y < r.bottom; ++y) {
        int x0, x1;
        if (ellipseRow(r, y, x0, x1))
            fn(y, x0, x1);
    }
}

void ellipseRingSpans(const Rect& outer, int thickness, const SpanFn& fn)
{
    const Rect inner{outer.left + thickness, outer.top + thickness, outer.right - thickness, outer.bottom - thickness};
    for (int y = outer.top; y < outer.bottom; ++y) {
        int x0, x1, i0, i1;
        if (!ellipseRow(outer, y, x0, x1))
            continue;
        if (!ellipseRow(inner, y, i0, i1)) {
            fn(y, x0, x1);
            continue;
        }
        if (i0 > x0)
            fn(y, x0, i0);
        if (x1 > i1)
            fn(y, i1, x1);
    }
}

void polygonSpans(const Point* points, int count, const SpanFn& fn)
{
    if (count < 3)
        return;
    int top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    // A crossing of the row's centre line is the fraction num / den.
    struct Crossing {
        int64_t num;
        int64_t den;
    };
    std::vector<Crossing> crossings;
    for (int y = top; y < bottom; ++y) {
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            Point a = points[i], b = points[(i + 1) % count];
            if (a.y == b.y)
                continue;
            if (a.y > b.y)
                std::swap(a, b);
            if (y < a.y || y >= b.y)
                continue;
            const int64_t dy = b.y - a.y, dx = int64_t(b.x) - a.x;
            crossings.push_back({2 * int64_t(a.x) * dy + (2 * int64_t(y) + 1 - 2 * int64_t(a.y)) * dx, 2 * dy});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& p, const Crossing& q) { return p.num * q.den < q.num * p.den; });
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const Crossing& l = crossings[i];
            const Crossing& r = crossings[i + 1];
            // Pixel x is inside when l <= x + 0.5 <= r.
            const int64_t x0 = ceilDiv(2 * l.num - l.den, 2 * l.den);
            const int64_t x1 = floorDiv(2 * r.num - r.den, 2 * r.den) + 1;
            if (x0 < x1)
                fn(y, static_cast<int>(x0), static_cast<int>(x1));
        }
    }
}

void strokeSpans(Point a, Point b, int width, const SpanFn& fn)
{
    // An even width has no centre pixel: its centre line runs between two
    // rows (or columns, for a steep line), half a pixel below (or right of)
    // the points.
    const bool steep = std::abs(b.y - a.y) > std::abs(b.x - a.x);
    const double shiftX = width % 2 == 0 && steep ? 0.5 : 0.0;
    const double shiftY = width % 2 == 0 && !steep ? 0.5 : 0.0;
    const double ax = a.x + shiftX, ay = a.y + shiftY, bx = b.x + shiftX, by = b.y + shiftY;
    const double reach = (width - 1) / 2.0;
    const double limit = reach * reach + 1e-9;
    const double vx = bx - ax, vy = by - ay, length2 = vx * vx + vy * vy;
    const int pad = width / 2 + 1;
    const int left = std::min(a.x, b.x) - pad, right = std::max(a.x, b.x) + pad;
    const int top = std::min(a.y, b.y) - pad, bottom = std::max(a.y, b.y) + pad;
    for (int y = top; y <= bottom; ++y) {
        int first = 0, last = -1;
        bool any = false;
        for (int x = left; x <= right; ++x) {
            double t = length2 > 0 ? ((x - ax) * vx + (y - ay) * vy) / length2 : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = x - (ax + t * vx), ey = y - (ay + t * vy);
            if (ex * ex + ey * ey <= limit) {
                if (!any)
                    first = x;
                last = x;
                any = true;
            }
        }
        if (any)
            fn(y, first, last + 1);
    }
}

} // namespace platform::gdi::raster
