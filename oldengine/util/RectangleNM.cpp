#include "oldengine/util/RectangleNM.h"

#include <algorithm>

namespace util {

void RectangleNM::setBounds(const RectangleNM& other)
{
    x = other.x;
    y = other.y;
    width = other.width;
    height = other.height;
}

bool RectangleNM::contains(int32_t px, int32_t py) const
{
    return x <= px && px < x + width && y <= py && py < y + height;
}

void RectangleNM::add(const RectangleNM& other)
{
    const int32_t right = std::max(x + width, other.x + other.width);
    const int32_t bottom = std::max(y + height, other.y + other.height);
    x = std::min(x, other.x);
    y = std::min(y, other.y);
    width = right - x;
    height = bottom - y;
}

void RectangleNM::intersect(const RectangleNM& other)
{
    if (other.x < x + width && x < other.x + other.width && other.y < y + height && y < other.y + other.height) {
        const int32_t right = std::min(x + width, other.x + other.width);
        const int32_t bottom = std::min(y + height, other.y + other.height);
        x = std::max(x, other.x);
        y = std::max(y, other.y);
        width = right - x;
        height = bottom - y;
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
    return other && other->isInstanceOf("Rectangle") && other->x == x && other->y == y && other->width == width
        && other->height == height;
}

bool RectangleNM::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Rectangle") || Object::isInstanceOf(className);
}

} // namespace util
