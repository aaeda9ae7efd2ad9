#pragma once
#include "engine/media/PolygonF.h"
#include "engine/media/Quad.h"
#include "engine/media/RectF.h"

namespace Vantor {

// How a quad lies against a clip shape.
enum class ClipRelation : int {
    QuadInside = 0,
    Disjoint = 1,
    Overlap = 2,
    ClipInside = 3,
};

// Crossing of segment A -> B with segment C -> D.
struct SegmentCrossing {
    enum Result : int { None = 0, Collinear = 1, Parallel = 2, Crossing = 3 };
    Result result = None;
    float x = 0.0f;
    float y = 0.0f;
    // Parameters along C -> D and along A -> B.
    double t = 0.0;
    double s = 0.0;
    // False when the crossing is C itself.
    bool isNew = false;
};

// Only crossings where A -> B enters the shape that C -> D bounds count.
SegmentCrossing crossSegments(const VertexPoint& a, const VertexPoint& b, const VertexPoint& c, const VertexPoint& d);

ClipRelation classifyClip(const PolygonF& clip, const Quad& quad);
// The same with b as the clip shape.
ClipRelation classifyQuads(const Quad& a, const Quad& b);

// out = the part of the quad inside the convex, clockwise clip polygon, its
// points carrying the quad's attributes by mask. Each clip edge cuts the
// shape once, so the work is bounded by the clip's size whatever the input.
void clip(const PolygonF& clipPolygon, const Quad& quad, PolygonF& out, int mask);
// out = the quad cut to the rectangle; both are axis-aligned rectangles.
void cutQuadToRect(Quad& out, const Quad& quad, const RectF& rect, int mask);
// Gives every point of the polygon lying in the quad the quad's
// interpolated attributes.
void mapOntoQuad(PolygonF& polygon, const Quad& quad, int mask);
// Moves the corners so that a line strip through them covers the quad's
// own boundary pixels.
void outlineInset(Quad& quad);
// Scales (x, y) to the given length; the zero vector stays zero.
void normalize(float& x, float& y, float length);

} // namespace Vantor
