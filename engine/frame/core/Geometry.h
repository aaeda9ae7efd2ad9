#pragma once
#include "engine/frame/core/Point.h"

namespace Vantor {

// An axis-aligned rectangle; right and bottom edges lie outside it.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    bool contains(float px, float py) const;
    // Touching edges do not intersect; an empty rectangle intersects nothing.
    bool intersects(float x2, float y2, float w2, float h2) const;
    bool intersects(const Rect& other) const;
};

// Projects p onto the segment a-b. Before a: out = a and a negative result;
// beyond b: out = b and a positive result; otherwise the foot of the
// perpendicular and 0. out may be null.
float nearestPointOnSegment(const Point_t<float>& a, const Point_t<float>& b, Point_t<float>* out,
                            const Point_t<float>& p);

float distance(float x1, float y1, float x2, float y2);

// value modulo divisor with the divisor's sign: in [0, divisor) for a
// positive divisor, in (divisor, 0] for a negative one (angles, wrapping).
float wrapFloat(float value, float divisor);

} // namespace Vantor
