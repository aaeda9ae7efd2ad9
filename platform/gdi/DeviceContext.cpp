/*
 * Draws shapes and copies pixels into the selected bitmap, limited to reach_, the clip cut to that
 * bitmap. Shapes are broken into horizontal spans that end in fillSpan, scaled blits visit the
 * same runs row by row, and bitBlt copies whole row pieces per clip rectangle. Since reach_ lies
 * within the bitmap, the writes make no bounds checks of their own, so a change of bitmap or clip
 * must be followed by updateClip. The bitmap is held by plain pointer and must outlive its
 * selection, saved states included.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/Raster.h"

#include <algorithm>
#include <cstring>

namespace platform::gdi {

DeviceContext::DeviceContext(Bitmap* target)
{
    selectBitmap(target);
    state_.font = defaultFont();
}

Bitmap* DeviceContext::selectBitmap(Bitmap* target)
{
    Bitmap* previous = state_.bitmap;
    state_.bitmap = target;
    updateClip();
    return previous;
}

int DeviceContext::save()
{
    saved_.push_back(state_);
    return static_cast<int>(saved_.size());
}

bool DeviceContext::restore(int level)
{
    const int depth = static_cast<int>(saved_.size());
    // With three saves, level -1 gives 3 (the latest) and -3 gives 1; -4 gives 0 and is refused
    // below.
    const int target = level < 0 ? depth + level + 1 : level;
    if (level == 0 || target < 1 || target > depth)
        return false;
    state_ = std::move(saved_[target - 1]);
    // The restored save goes too, along with those made after it.
    saved_.resize(target - 1);
    // reach_ is not part of the saved state, so it is worked out again from the restored bitmap
    // and clip.
    updateClip();
    return true;
}

Region DeviceContext::clipOrWholeBitmap() const
{
    return state_.clip.value_or(Region(state_.bitmap ? state_.bitmap->bounds() : Rect{}));
}

void DeviceContext::intersectClip(const Rect& r)
{
    // Without a clip of its own the context starts from the present bitmap's bounds. The result is
    // then a clip of its own, and stays as it is when a larger bitmap is selected later.
    Region area = clipOrWholeBitmap();
    area.intersect(Region(r));
    selectClip(area);
}

void DeviceContext::excludeClip(const Rect& r)
{
    Region area = clipOrWholeBitmap();
    area.subtract(Region(r));
    selectClip(area);
}

void DeviceContext::selectClip(const Region& region)
{
    state_.clip = region;
    updateClip();
}

void DeviceContext::removeClip()
{
    state_.clip.reset();
    updateClip();
}

void DeviceContext::updateClip()
{
    reach_ = Region(state_.bitmap ? state_.bitmap->bounds() : Rect{});
    if (state_.clip)
        reach_.intersect(*state_.clip);
}

void DeviceContext::fillSpan(int y, int x0, int x1, Color c)
{
    // Without a bitmap reach_ is empty, so the lambda never runs and the null pointer is not used.
    forEachRun(y, x0, x1, [&](int a, int b) {
        Color* row = state_.bitmap->row(y);
        std::fill(row + a, row + b, c);
    });
}

void DeviceContext::setPixel(int x, int y, Color c) { fillSpan(y, x, x + 1, opaque(c)); }

void DeviceContext::stroke(Point a, Point b, bool leaveOutEnd)
{
    const Color c = opaque(state_.pen.color);
    // leaveOutEnd matters for thin pens only; a wide stroke returns before it is looked at.
    if (state_.pen.width > 1) {
        raster::strokeSpans(a, b, state_.pen.width, [&](int y, int x0, int x1) { fillSpan(y, x0, x1, c); });
        return;
    }
    raster::linePoints(a.x, a.y, b.x, b.y, [&](int x, int y) { fillSpan(y, x, x + 1, c); });
    if (!leaveOutEnd)
        fillSpan(b.y, b.x, b.x + 1, c);
}

void DeviceContext::lineTo(int x, int y)
{
    if (state_.pen.visible)
        stroke(state_.position, {x, y}, true);
    // The position moves even when the pen is invisible, so the next line starts in the right
    // place.
    state_.position = {x, y};
}

void DeviceContext::outline(std::span<const Point> points, bool closed)
{
    if (!state_.pen.visible || points.size() < 2)
        return;
    // Each thin segment leaves out its end, which the next one draws as its start.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        stroke(points[i], points[i + 1], true);
    // The closing segment starts at the last point, which the loop left out, and stops before the
    // first, which is already drawn.
    if (closed)
        stroke(points.back(), points.front(), true);
}

void DeviceContext::polyline(std::span<const Point> points) { outline(points, false); }

void DeviceContext::polygon(std::span<const Point> points)
{
    // The fill comes first so that the outline lies on top of it.
    if (state_.brush.visible) {
        const Color c = opaque(state_.brush.color);
        raster::polygonSpans(points.data(), static_cast<int>(points.size()),
                             [&](int y, int x0, int x1) { fillSpan(y, x0, x1, c); });
    }
    outline(points, true);
}

void DeviceContext::ellipse(const Rect& bounds)
{
    const Rect r = bounds.normalized();
    const int penWidth = state_.pen.visible ? state_.pen.width : 0;
    if (state_.brush.visible) {
        const Color c = opaque(state_.brush.color);
        // The fill is inset by the pen's width; with an invisible pen that is 0 and the fill takes
        // the whole rectangle.
        const Rect inside{r.left + penWidth, r.top + penWidth, r.right - penWidth, r.bottom - penWidth};
        raster::ellipseSpans(inside, [&](int y, int x0, int x1) { fillSpan(y, x0, x1, c); });
    }
    if (penWidth > 0) {
        const Color c = opaque(state_.pen.color);
        raster::ellipseRingSpans(r, penWidth, [&](int y, int x0, int x1) { fillSpan(y, x0, x1, c); });
    }
}

void DeviceContext::rectangle(const Rect& bounds)
{
    const Rect r = bounds.normalized();
    // The pen is cut to the smaller side so that no strip leaves the rectangle: a pen of 10 on a 4
    // x 3 rectangle becomes 3.
    const int penWidth = state_.pen.visible ? std::min({state_.pen.width, r.width(), r.height()}) : 0;
    if (state_.brush.visible)
        fillRect({r.left + penWidth, r.top + penWidth, r.right - penWidth, r.bottom - penWidth}, state_.brush.color);
    if (penWidth > 0) {
        const Color c = state_.pen.color;
        fillRect({r.left, r.top, r.right, r.top + penWidth}, c);
        fillRect({r.left, r.bottom - penWidth, r.right, r.bottom}, c);
        // The side strips run only between the top and bottom ones, which already hold the
        // corners. If those meet, the sides are empty or inverted and fillRect draws nothing.
        fillRect({r.left, r.top + penWidth, r.left + penWidth, r.bottom - penWidth}, c);
        fillRect({r.right - penWidth, r.top + penWidth, r.right, r.bottom - penWidth}, c);
    }
}

void DeviceContext::fillRect(const Rect& r, Color c)
{
    for (int y = r.top; y < r.bottom; ++y)
        fillSpan(y, r.left, r.right, opaque(c));
}

void DeviceContext::bitBlt(int x, int y, int w, int h, const Bitmap& src, int sx, int sy)
{
    if (!state_.bitmap)
        return;
    if (&src == state_.bitmap) {
        // Within one bitmap every piece of the clip must read the pixels as
        // they were before the call; no order of the pieces ensures that.
        const Bitmap before = src;
        // The copy has another address than the selected bitmap, so this call goes on to the
        // copying below and does not recurse again.
        bitBlt(x, y, w, h, before, sx, sy);
        return;
    }
    // Cut the source rectangle to the source and move the destination along.
    const Rect from = Rect::fromSize(sx, sy, w, h).intersected(src.bounds());
    if (from.isEmpty())
        return;
    // Taken from the uncut origins, the shift stays right after cutting: with sx = -3, x = 10 and
    // w = 8 the source becomes columns 0 to 4, dx is 13, and they land on 13 to 17.
    const int dx = x - sx, dy = y - sy;
    const Rect to = from.offset(dx, dy);
    Bitmap& dst = *state_.bitmap;
    for (const Rect& clip : reach_.rects()) {
        const Rect part = to.intersected(clip);
        if (part.isEmpty())
            continue;
        for (int row = part.top; row < part.bottom; ++row) {
            std::memcpy(dst.row(row) + part.left, src.row(row - dy) + (part.left - dx),
                        static_cast<size_t>(part.width()) * sizeof(Color));
        }
    }
}

template <class Fn>
void DeviceContext::stretchEach(const Rect& dst, const Bitmap& src, const Rect& srcRect, Fn&& fn)
{
    if (!state_.bitmap || dst.isEmpty() || srcRect.isEmpty())
        return;
    const int64_t dw = dst.width(), dh = dst.height(), sw = srcRect.width(), sh = srcRect.height();
    Bitmap& target = *state_.bitmap;
    for (int y = dst.top; y < dst.bottom; ++y) {
        // Maps the centre of the row to a source row in whole numbers. Two rows stretched to four
        // give 0, 0, 1, 1; four shrunk to two give 1 and 3. The 64-bit products keep large sizes
        // from overflowing.
        const int sy = srcRect.top + static_cast<int>(((2 * int64_t(y - dst.top) + 1) * sh) / (2 * dh));
        // Samples outside the source leave the destination as it is; cutting srcRect beforehand
        // would change the scale.
        if (sy < 0 || sy >= src.height())
            continue;
        const Color* from = src.row(sy);
        forEachRun(y, dst.left, dst.right, [&](int a, int b) {
            Color* to = target.row(y);
            for (int x = a; x < b; ++x) {
                const int sx = srcRect.left + static_cast<int>(((2 * int64_t(x - dst.left) + 1) * sw) / (2 * dw));
                if (sx >= 0 && sx < src.width())
                    fn(to[x], from[sx]);
            }
        });
    }
}

void DeviceContext::stretchBlt(const Rect& dst, const Bitmap& src, const Rect& srcRect)
{
    stretchEach(dst, src, srcRect, [](Color& d, Color s) { d = s; });
}

void DeviceContext::transparentBlt(const Rect& dst, const Bitmap& src, const Rect& srcRect, Color transparent)
{
    // Alpha is left out of the comparison, but a pixel that passes is copied with its own alpha.
    const Color key = transparent & 0xFFFFFF;
    stretchEach(dst, src, srcRect, [key](Color& d, Color s) {
        if ((s & 0xFFFFFF) != key)
            d = s;
    });
}

void DeviceContext::alphaBlend(const Rect& dst, const Bitmap& src, const Rect& srcRect, int constantAlpha)
{
    const int k = std::clamp(constantAlpha, 0, 255);
    // Adding 127 rounds to the nearest value: alpha 128 with k = 128 gives 16511 / 255 = 64, and
    // 255 with 255 stays 255.
    stretchEach(dst, src, srcRect, [k](Color& d, Color s) { d = blendOver(d, s, (alphaOf(s) * k + 127) / 255); });
}

} // namespace platform::gdi
