#pragma once
#include <algorithm>

namespace Vantor {

// A rectangle x, y, w, h in floats. A negative width or height describes
// the same area measured from the other edge; the edge accessors and
// normalized() give the area whichever way it was written.
struct RectF {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    float left() const { return std::min(x, x + w); }
    float right() const { return std::max(x, x + w); }
    float top() const { return std::min(y, y + h); }
    float bottom() const { return std::max(y, y + h); }

    RectF normalized() const { return {left(), top(), right() - left(), bottom() - top()}; }
    bool isEmpty() const { return w <= 0.0f || h <= 0.0f; }
    bool operator==(const RectF&) const = default;

    // Half-open: the left and top edges belong to the rectangle, the right
    // and bottom ones to its neighbours.
    bool containsPoint(float px, float py) const
    {
        return px - x >= 0.0f && px - x < w && py - y >= 0.0f && py - y < h;
    }

    // This has area, other has none negative, and other lies inside (edges may touch).
    bool containsRect(const RectF& other) const
    {
        return w > 0.0f && h > 0.0f && other.w >= 0.0f && other.h >= 0.0f && other.x >= x && other.y >= y
            && other.x + other.w <= x + w && other.y + other.h <= y + h;
    }

    // Open overlap: rectangles that only touch do not overlap.
    bool overlaps(const RectF& other) const
    {
        return left() < other.right() && other.left() < right() && top() < other.bottom() && other.top() < bottom();
    }

    // The common part; its size is negative when the two do not overlap.
    static RectF intersection(const RectF& a, const RectF& b)
    {
        const float l = std::max(a.left(), b.left());
        const float r = std::min(a.right(), b.right());
        const float t = std::max(a.top(), b.top());
        const float btm = std::min(a.bottom(), b.bottom());
        return {l, t, r - l, btm - t};
    }
};

} // namespace Vantor
