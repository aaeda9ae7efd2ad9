/*
 * Does integer rectangle arithmetic that holds up for coordinates anywhere in the 32-bit range,
 * and brings loose values into the ranges the engine works with. Right and bottom edges are
 * exclusive and are summed in 64 bits; results go back to 32 bits as a corner and a size. Union
 * and overlap change the rectangle in place, and the copying form of the overlap is built on the
 * in-place one.
 */
#include "oldengine/util/RectangleNM.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace util {

int32_t keptOnPlane(int64_t value) { return int32_t(std::clamp<int64_t>(value, -kPlaneLimit, kPlaneLimit)); }

int32_t truncatedOntoPlane(double value)
{
    // NaN passes through a clamp unchanged, and converting it to an int is undefined, so it is
    // caught first. Infinities are handled by the clamp, which has to come before the cast.
    if (std::isnan(value))
        return 0;
    return int32_t(std::clamp(value, -double(kPlaneLimit), double(kPlaneLimit)));
}

int32_t keptInGrid(int32_t cells) { return std::clamp(cells, 1, kMaxGridSide); }

void RectangleNM::setBounds(const RectangleNM& other)
{
    x = other.x;
    y = other.y;
    width = other.width;
    height = other.height;
}

namespace {

// Edges are summed in 64 bits: a rectangle placed by data far out must not
// overflow; a size beyond 32 bits is cut to the largest.
int64_t end(int32_t start, int32_t extent) { return int64_t(start) + extent; }

int32_t extentTo(int64_t edge, int32_t start) { return int32_t(std::min<int64_t>(edge - start, INT32_MAX)); }

} // namespace

// A width or height of zero or less contains no point.
bool RectangleNM::contains(int32_t px, int32_t py) const
{
    return x <= px && px < end(x, width) && y <= py && py < end(y, height);
}

void RectangleNM::add(const RectangleNM& other)
{
    // Both far edges are worked out before x and y move, since they depend on the old corner.
    const int64_t right = std::max(end(x, width), end(other.x, other.width));
    const int64_t bottom = std::max(end(y, height), end(other.y, other.height));
    x = std::min(x, other.x);
    y = std::min(y, other.y);
    width = extentTo(right, x);
    height = extentTo(bottom, y);
}

void RectangleNM::intersect(const RectangleNM& other)
{
    // The comparisons are strict, so rectangles that merely touch do not overlap. An empty
    // rectangle strictly inside the other passes: (0, 0, 10, 10) with (5, 5, 0, 0) gives (5, 5, 0,
    // 0), not all zero.
    if (other.x < end(x, width) && x < end(other.x, other.width) && other.y < end(y, height)
        && y < end(other.y, other.height)) {
        const int64_t right = std::min(end(x, width), end(other.x, other.width));
        const int64_t bottom = std::min(end(y, height), end(other.y, other.height));
        x = std::max(x, other.x);
        y = std::max(y, other.y);
        width = extentTo(right, x);
        height = extentTo(bottom, y);
    } else {
        x = y = width = height = 0;
    }
}

RectangleNM RectangleNM::intersection(const RectangleNM& other) const
{
    RectangleNM overlap(*this);
    overlap.intersect(other);
    return overlap;
}

int32_t RectangleNM::hashCode() const
{
    // Shifted as unsigned words: the sum wraps in 32 bits for any field.
    const auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
    return static_cast<int32_t>((u(x) << 24) + (u(y) << 16) + (u(width) << 8) + u(height));
}

bool RectangleNM::equals(const RectangleNM* other) const
{
    if (other == this)
        return true;
    // The null test comes first because the class check calls through the pointer.
    return other && other->isInstanceOf("Rectangle") && other->x == x && other->y == y && other->width == width
        && other->height == height;
}

bool RectangleNM::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Rectangle") || Object::isInstanceOf(className);
}

} // namespace util
