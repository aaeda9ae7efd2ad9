/*
 * Sorts a quad against a clip shape and cuts it to that shape. Classification goes from bounds
 * through rectangles and convex containment to edge crossings, stopping at the first answer. clip
 * trims positions one clip edge at a time, then mapOntoQuad fills in attributes from the quad's
 * two triangles. cutQuadToRect does both in one pass for rectangles. Points run clockwise with y
 * growing downward, so the inner side of an edge is the positive one.
 */
#include "engine/media/Clipping.h"

#include <array>
#include <cmath>
#include <vector>

namespace Vantor {

namespace {

constexpr double kTolerance = 1e-10;
// Just under 1, so that a crossing at a segment's end is left to the segment starting there and a
// shared corner does not count twice.
constexpr double kParameterLimit = 0.9999999999;

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

std::span<const VertexPoint> pointsOf(const PolygonF& p) { return p.points(); }
std::span<const VertexPoint> pointsOf(const Quad& q) { return q.corners(); }
bool containsOf(const PolygonF& p, const VertexPoint& v) { return p.containsPoint(v.x, v.y); }
bool containsOf(const Quad& q, const VertexPoint& v) { return q.contains(v.x, v.y); }

// The shape's edges go in as A -> B, so only entries into the quad count. That is enough for a yes
// or no, as a closed outline that leaves the quad must also enter it.
bool firstCrossing(std::span<const VertexPoint> shape, const Quad& quad)
{
    const size_t n = shape.size();
    for (int i = 0; i < 4; ++i) {
        const VertexPoint& c = quad.corner(i);
        const VertexPoint& d = quad.corner((i + 1) % 4);
        for (size_t j = 0; j < n; ++j) {
            if (crossSegments(shape[j], shape[(j + 1) % n], c, d).result == SegmentCrossing::Crossing)
                return true;
        }
    }
    return false;
}

bool allInside(std::span<const VertexPoint> points, std::span<const VertexPoint> shape)
{
    for (const VertexPoint& p : points) {
        if (!shape::insideEdges(shape, p.x, p.y))
            return false;
    }
    return true;
}

template <class Clip>
ClipRelation classify(const Clip& clipShape, const Quad& quad)
{
    const auto clipPoints = pointsOf(clipShape);
    const RectF& qb = quad.bounds();
    if (clipPoints.size() < 3 || qb.isEmpty() || !clipShape.bounds().overlaps(qb))
        return ClipRelation::Disjoint;
    if (clipShape.isAxisAlignedRect()) {
        if (clipShape.bounds().containsRect(qb))
            return ClipRelation::QuadInside;
        // Both shapes fill their bounds, which overlap. A clip lying wholly inside the quad is
        // answered as Overlap here too, not as ClipInside.
        if (quad.isAxisAlignedRect())
            return ClipRelation::Overlap;
    } else if (quad.isAxisAlignedRect() && qb.containsRect(clipShape.bounds())) {
        return ClipRelation::ClipInside;
    }
    bool convexApart = false;
    // A convex shape that holds all points of another holds its edges too. In a concave one an
    // edge could leave between two inside points.
    if (clipShape.isConvex() && quad.isConvex()) {
        if (allInside(quad.corners(), clipPoints))
            return ClipRelation::QuadInside;
        if (allInside(clipPoints, quad.corners()))
            return ClipRelation::ClipInside;
        convexApart = true;
    }
    if (firstCrossing(clipPoints, quad))
        return ClipRelation::Overlap;
    if (convexApart)
        return ClipRelation::Disjoint;
    // Without crossings the shapes are nested or apart, so one point of each tells which.
    if (quad.contains(clipPoints[0].x, clipPoints[0].y))
        return ClipRelation::ClipInside;
    if (containsOf(clipShape, quad.corner(0)))
        return ClipRelation::QuadInside;
    return ClipRelation::Disjoint;
}

// Barycentric weights of (x, y) in the triangle a, b, c when it lies in it.
bool triangleWeights(const VertexPoint& a, const VertexPoint& b, const VertexPoint& c, double x, double y,
                     std::array<double, 3>& w)
{
    // Twice the signed area and the divisor below, so a collapsed triangle is turned away first.
    const double area = cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
    if (std::fabs(area) <= kTolerance)
        return false;
    const std::array<VertexPoint, 3> triangle{a, b, c};
    if (!shape::insideEdges(triangle, x, y))
        return false;
    // A corner's weight is the share of the triangle opposite it. For a (0, 0), b (4, 0), c (0, 4)
    // and the point (1, 2), a gets 4 / 16 = 0.25, b gets 0.25 and c the remaining 0.5.
    w[0] = cross(b.x - x, b.y - y, c.x - x, c.y - y) / area;
    w[1] = cross(x - a.x, y - a.y, c.x - a.x, c.y - a.y) / area;
    w[2] = 1.0 - w[0] - w[1];
    return true;
}

// Splits the quad along the diagonal from corner 0 to corner 2 and mixes from the first triangle
// that holds the point. A point in neither keeps its attributes.
void mapPoint(VertexPoint& p, const Quad& quad, int mask)
{
    std::array<double, 3> w{};
    const VertexPoint& q0 = quad.corner(0);
    const VertexPoint& q1 = quad.corner(1);
    const VertexPoint& q2 = quad.corner(2);
    const VertexPoint& q3 = quad.corner(3);
    if (triangleWeights(q0, q1, q2, p.x, p.y, w)) {
        const VertexPoint* pts[3] = {&q0, &q1, &q2};
        mixAttributes(p, mask, pts, w);
    } else if (triangleWeights(q0, q2, q3, p.x, p.y, w)) {
        const VertexPoint* pts[3] = {&q0, &q2, &q3};
        mixAttributes(p, mask, pts, w);
    }
}

// Appends a position unless it repeats the last or the first point.
void appendDistinct(std::vector<VertexPoint>& out, float x, float y)
{
    VertexPoint p;
    p.x = x;
    p.y = y;
    constexpr int position = kAttrX | kAttrY;
    // A corner on the clip edge can turn up both as cut point and as corner. Comparing with the
    // first point drops a repeat that closes the ring.
    if (!out.empty() && (out.back().equals(position, p) || out.front().equals(position, p)))
        return;
    out.push_back(p);
}

} // namespace

SegmentCrossing crossSegments(const VertexPoint& a, const VertexPoint& b, const VertexPoint& c, const VertexPoint& d)
{
    SegmentCrossing result;
    const double abx = b.x - a.x, aby = b.y - a.y;
    const double cdx = d.x - c.x, cdy = d.y - c.y;
    const double acx = c.x - a.x, acy = c.y - a.y;
    // Solves a + s * ab = c + t * cd. The cross product with ab leaves t, the one with cd leaves
    // s, and both divide by e, which is near zero for parallel segments.
    const double e = cross(cdx, cdy, abx, aby);
    const double alongAB = cross(abx, aby, acx, acy);
    const double alongCD = cross(cdx, cdy, acx, acy);
    if (std::fabs(e) <= kTolerance) {
        const bool collinear = std::fabs(alongAB) <= kTolerance || std::fabs(alongCD) <= kTolerance;
        result.result = collinear ? SegmentCrossing::Collinear : SegmentCrossing::Parallel;
        return result;
    }
    const double t = alongAB / e;
    const double s = alongCD / e;
    // Not negative when B lies on the inner side of C -> D, which tells an entry from an exit.
    const double entering = cross(c.x - b.x, c.y - b.y, d.x - b.x, d.y - b.y);
    if (t < -kTolerance || t >= kParameterLimit || s < -kTolerance || s >= kParameterLimit || entering < -kTolerance)
        return result;
    result.result = SegmentCrossing::Crossing;
    result.t = t;
    result.s = s;
    if (std::fabs(t) <= kTolerance) {
        result.x = c.x;
        result.y = c.y;
    } else {
        result.x = static_cast<float>(c.x + t * cdx);
        result.y = static_cast<float>(c.y + t * cdy);
        result.isNew = true;
    }
    return result;
}

ClipRelation classifyClip(const PolygonF& clipPolygon, const Quad& quad)
{
    // Nearly every draw lands inside a rectangular clip (a frame's clip is
    // its target and a margin): the bounds alone tell.
    const RectF& quadBounds = quad.bounds();
    // Empty bounds must not take this shortcut; classify answers Disjoint for them.
    if (clipPolygon.isAxisAlignedRect() && !quadBounds.isEmpty() && clipPolygon.bounds().containsRect(quadBounds))
        return ClipRelation::QuadInside;
    return classify(clipPolygon, quad);
}

ClipRelation classifyQuads(const Quad& a, const Quad& b) { return classify(b, a); }

// Keeps, for one clip edge after another, the part on its inner side, which is right only for a
// convex clip. A clip without points leaves the quad whole.
void clip(const PolygonF& clipPolygon, const Quad& quad, PolygonF& out, int mask)
{
    // Reused between calls so that clipping allocates nothing once warm.
    thread_local std::vector<VertexPoint> current;
    thread_local std::vector<VertexPoint> next;
    current.assign(quad.corners().begin(), quad.corners().end());
    const auto edges = clipPolygon.points();
    for (size_t i = 0; i < edges.size() && !current.empty(); ++i) {
        const VertexPoint& a = edges[i];
        const VertexPoint& b = edges[(i + 1) % edges.size()];
        next.clear();
        for (size_t k = 0; k < current.size(); ++k) {
            const VertexPoint& from = current[(k + current.size() - 1) % current.size()];
            const VertexPoint& to = current[k];
            const double sideFrom = shape::edgeSide(a, b, from.x, from.y);
            const double sideTo = shape::edgeSide(a, b, to.x, to.y);
            const bool fromIn = sideFrom >= -kTolerance;
            const bool toIn = sideTo >= -kTolerance;
            if (fromIn != toIn) {
                // Sides of -2 and 6 give f = -2 / -8 = 0.25, a quarter of the way. The two lie on
                // different sides of the threshold, so the divisor is not zero.
                const double f = sideFrom / (sideFrom - sideTo);
                appendDistinct(next, static_cast<float>(from.x + f * (to.x - from.x)),
                               static_cast<float>(from.y + f * (to.y - from.y)));
            }
            if (toIn)
                appendDistinct(next, to.x, to.y);
        }
        current.swap(next);
    }
    // Written only after the last clip edge was read, so out may be the clip polygon itself.
    out.clear();
    for (const VertexPoint& p : current)
        out.add(p);
    if (mask != 0)
        mapOntoQuad(out, quad, mask);
}

void cutQuadToRect(Quad& out, const Quad& quad, const RectF& rect, int mask)
{
    const RectF& qb = quad.bounds();
    const float left = rect.left(), right = rect.right(), top = rect.top(), bottom = rect.bottom();
    // Per corner: its horizontal and vertical neighbour, and the rectangle's corner on its side.
    static constexpr int kHorizontal[4] = {1, 0, 3, 2};
    static constexpr int kVertical[4] = {3, 2, 1, 0};
    const float tx[4] = {left, right, right, left};
    const float ty[4] = {top, top, bottom, bottom};
    // The neighbours must be read uncut, so the changes go to a copy; out may therefore be the
    // quad itself.
    Quad result = quad;
    for (int k = 0; k < 4; ++k) {
        const VertexPoint& a = quad.corner(k);
        const VertexPoint& b = quad.corner(kHorizontal[k]);
        const VertexPoint& c = quad.corner(kVertical[k]);
        // Share of the width cut away at this corner. On a quad from 0 to 100, a left edge at 25
        // gives 0.25, and a right edge at 80 gives -0.2, which the sign change below turns into
        // 0.2. Width and height must not be zero.
        double fx = (tx[k] - a.x) / static_cast<double>(qb.w);
        double fy = (ty[k] - a.y) / static_cast<double>(qb.h);
        if (k == 1 || k == 2)
            fx = -fx;
        if (k >= 2)
            fy = -fy;
        VertexPoint& o = result.editCorner(k);
        if (fx > 0.0 && fy > 0.0) {
            o.x = tx[k];
            o.y = ty[k];
            const VertexPoint* pts[3] = {&a, &b, &c};
            const double w[3] = {1.0 - fx - fy, fx, fy};
            mixAttributes(o, mask, pts, w);
        } else if (fx > 0.0) {
            o.x = tx[k];
            const VertexPoint* pts[2] = {&a, &b};
            const double w[2] = {1.0 - fx, fx};
            mixAttributes(o, mask, pts, w);
        } else if (fy > 0.0) {
            o.y = ty[k];
            const VertexPoint* pts[2] = {&a, &c};
            const double w[2] = {1.0 - fy, fy};
            mixAttributes(o, mask, pts, w);
        }
    }
    out = result;
}

void mapOntoQuad(PolygonF& polygon, const Quad& quad, int mask)
{
    for (size_t i = 0; i < polygon.size(); ++i)
        mapPoint(polygon.editPoint(i), quad, mask);
}

// Shifts the right and bottom edges of a clockwise rectangle inward by one unit: (0, 0), (10, 0),
// (10, 10), (0, 10) become (0, 0), (9, 0), (9, 9), (0, 9).
void outlineInset(Quad& quad)
{
    float dx[4], dy[4];
    for (int k = 0; k < 4; ++k) {
        const VertexPoint& from = quad.corner(k);
        const VertexPoint& to = quad.corner((k + 1) % 4);
        dx[k] = to.x - from.x;
        dy[k] = to.y - from.y;
        // A collapsed edge stays the zero vector, fails the direction test below and so moves no
        // corner.
        normalize(dx[k], dy[k], 1.0f);
    }
    auto runsLeftOrDown = [](float x, float y) { return x < -0.001f || (std::fabs(x) <= 0.001f && y > 0.001f); };
    float moveX[4] = {}, moveY[4] = {};
    for (int k = 0; k < 4; ++k) {
        for (int edge : {(k + 3) % 4, k}) {
            if (runsLeftOrDown(dx[edge], dy[edge])) {
                moveX[k] -= dy[edge];
                moveY[k] += dx[edge];
            }
        }
    }
    for (int k = 0; k < 4; ++k) {
        VertexPoint& c = quad.editCorner(k);
        c.x += moveX[k];
        c.y += moveY[k];
    }
}

void normalize(float& x, float& y, float length)
{
    const double magnitude = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y);
    if (magnitude == 0.0)
        return;
    x = static_cast<float>(x / magnitude * length);
    y = static_cast<float>(y / magnitude * length);
}

} // namespace Vantor
