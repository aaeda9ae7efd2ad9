#pragma once
#include "engine/media/Color.h"
#include "engine/media/RectF.h"

#include <span>

namespace Vantor {

class LuaVar;

// Attribute mask bits: which parts of a point comparisons and
// interpolations cover.
enum VertexAttribute : int {
    kAttrX = 1,
    kAttrY = 2,
    kAttrColor = 4,
    kAttrAlpha = 8,
    kAttrU = 16,
    kAttrV = 32,
    kAttrAll = 63,
    // What the drawing context carries through clipping.
    kAttrImage = kAttrColor | kAttrAlpha | kAttrU | kAttrV,
    kAttrFill = kAttrColor | kAttrAlpha,
};

// A corner of a quad or polygon: position, colour and texture coordinates.
struct VertexPoint {
    float x = 0.0f;
    float y = 0.0f;
    Color color;
    float u = 0.0f;
    float v = 0.0f;

    // Takes a position and forgets colour and texture coordinates.
    void setPosition(float px, float py);
    // "x", "y", "u", "v" (else elements 1 to 4) and "color" (else element 5);
    // what is missing or not a number stays.
    void readLua(const LuaVar& table);
    // Every masked attribute matches (positions and texture coordinates within 0.001).
    bool equals(int mask, const VertexPoint& other) const;
    bool samePosition(const VertexPoint& other) const { return x == other.x && y == other.y; }
};

// Weighted mix of points' texture coordinates (mask has u and v) and
// colours (mask has colour and alpha) into out; its position is untouched.
void mixAttributes(VertexPoint& out, int mask, std::span<const VertexPoint* const> points,
                   std::span<const double> weights);

// Shared shape tests over corners in order around a shape.
namespace shape {
// Which side of the edge a -> b the point lies: above 1e-10 inside (for a
// clockwise shape on a y-down screen), below -1e-10 outside, else on it.
double edgeSide(const VertexPoint& a, const VertexPoint& b, double px, double py);
// Inside or on every edge.
bool insideEdges(std::span<const VertexPoint> points, double px, double py);
RectF bounds(std::span<const VertexPoint> points);
// True for fewer than three points; otherwise every turn is clockwise or straight.
bool isConvex(std::span<const VertexPoint> points);
// Four points laid on a rectangle from its top-left corner, clockwise.
bool isAxisAlignedRect(std::span<const VertexPoint> points);
// Every point's colour, as the device is given it, has full alpha.
bool allFullAlpha(std::span<const VertexPoint> points);
} // namespace shape

} // namespace Vantor
