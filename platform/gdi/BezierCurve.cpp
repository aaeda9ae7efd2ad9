/*
 * Turns Bezier control points into a polyline: bezierPoint sums the control points by their
 * weights at one t, and bezierCurve steps t from 0 towards 1 and adds the first and last control
 * points at the ends.
 */
#include "platform/gdi/BezierCurve.h"

#include <cmath>

namespace platform::gdi {

Point bezierPoint(std::span<const Point> controls, int degree, double scale, double t)
{
    const float ft = static_cast<float>(t);
    float x = 0, y = 0;
    float binomial = 1; // C(degree, i), built by multiplying and dividing
    // Stopping at the span's size as well keeps too large a degree from reading past the control
    // points.
    for (int i = 0; i <= degree && i < static_cast<int>(controls.size()); ++i) {
        // For degree 3 this gives 1, 3, 3, 1: 1 * 3 / 1, then 3 * 2 / 2, then 3 * 1 / 3.
        if (i > 0)
            binomial = binomial * static_cast<float>(degree - i + 1) / static_cast<float>(i);
        const float weight =
            binomial * std::pow(ft, static_cast<float>(i)) * std::pow(1 - ft, static_cast<float>(degree - i));
        x += weight * static_cast<float>(controls[i].x);
        y += weight * static_cast<float>(controls[i].y);
    }
    return {static_cast<int>(scale * x), static_cast<int>(scale * y)};
}

std::vector<Point> bezierCurve(std::span<const Point> controls, double scale, double offsetX, double offsetY)
{
    std::vector<Point> points;
    if (controls.empty())
        return points;
    auto scaled = [&](Point p) {
        return Point{static_cast<int>(scale * p.x + offsetX), static_cast<int>(scale * p.y + offsetY)};
    };
    points.push_back(scaled(controls.front()));
    const int degree = static_cast<int>(controls.size()) - 1;
    // t is summed up step by step as the curve always was, which gives
    // exactly 50 values below 1.
    for (double t = 0; t < 1; t += 0.02) {
        const Point p = bezierPoint(controls, degree, scale, t);
        points.push_back({static_cast<int>(p.x + offsetX), static_cast<int>(p.y + offsetY)});
    }
    // The loop stops short of t = 1, so the curve's end is added here.
    points.push_back(scaled(controls.back()));
    return points;
}

} // namespace platform::gdi
