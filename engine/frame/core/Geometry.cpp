/*
 * Stateless float geometry: rectangle tests, projection onto a segment, distance and a modulo that
 * follows the divisor's sign.
 */
#include "engine/frame/core/Geometry.h"

#include <cmath>

namespace Vantor {

bool Rect::contains(float px, float py) const
{
    float dx = px - x, dy = py - y;
    return dx >= 0 && dx < width && dy >= 0 && dy < height;
}

bool Rect::intersects(float x2, float y2, float w2, float h2) const
{
    if (width <= 0 || height <= 0 || w2 < 0 || h2 < 0)
        return false;
    return w2 + (x2 - x) > 0 && h2 + (y2 - y) > 0 && x2 - x < width && y2 - y < height;
}

bool Rect::intersects(const Rect& other) const { return other.intersects(x, y, width, height); }

float nearestPointOnSegment(const Point_t<float>& a, const Point_t<float>& b, Point_t<float>* out,
                            const Point_t<float>& p)
{
    // t1 measures the projection of p from a, t2 from b, both scaled by the segment's length. For
    // a = (0,0), b = (10,0), p = (3,4) they are 30 and 70, so t = 0.3 and the foot is (3,0).
    float t1 = (b.x - a.x) * (p.x - a.x) + (b.y - a.y) * (p.y - a.y);
    float t2 = (a.x - b.x) * (p.x - b.x) + (a.y - b.y) * (p.y - b.y);
    if (t1 < 0) {
        if (out)
            *out = a;
        return t1;
    }
    if (t2 < 0) {
        if (out)
            *out = b;
        return -t2;
    }
    if (out) {
        // t1 + t2 is the squared length; both are 0 only when a == b == p.
        float length2 = t1 + t2;
        float t = length2 > 0 ? t1 / length2 : 0;
        *out = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    return 0;
}

float distance(float x1, float y1, float x2, float y2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

float wrapFloat(float value, float divisor)
{
    if ((value >= 0 && divisor > 0) || (value < 0 && divisor < 0))
        return value - divisor * std::floor(value / divisor);
    // With opposite signs ceil rounds the quotient toward zero, so the remainder keeps the sign of
    // value and needs one divisor added: -30 by 360 stays -30 here, then becomes 330.
    float result = value - divisor * std::ceil(value / divisor);
    if (result != 0 && (result < 0) != (divisor < 0))
        result += divisor;
    return result;
}

} // namespace Vantor
