#pragma once
#include "platform/gdi/Geometry.h"

#include <span>
#include <vector>

namespace platform::gdi {

// The point at t of the Bezier curve of the given degree over the control
// points (Bernstein form, single precision), scaled and truncated.
Point bezierPoint(std::span<const Point> controls, int degree, double scale, double t);

// The polyline that stands for the curve: the first control point, the curve
// at t = 0, 0.02, ... 0.98 (50 points) and the last control point, each
// scaled and offset by (offsetX, offsetY) before truncation: 52 points, so
// 51 joined lines. Empty without control points.
std::vector<Point> bezierCurve(std::span<const Point> controls, double scale, double offsetX, double offsetY);

} // namespace platform::gdi
