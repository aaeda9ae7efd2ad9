#pragma once
#include "engine/media/Matrix3x3.h"
#include "engine/media/Quad.h"
#include "engine/media/RectF.h"
#include "engine/media/ShapeCache.h"
#include "engine/media/VertexPoint.h"

#include <span>
#include <vector>

namespace Vantor {

// A polygon of vertex points in order around it (clockwise on screen when
// convex), with bounds and shape answers cached like a quad's.
class PolygonF {
public:
    PolygonF();
    static PolygonF fromQuad(const Quad& quad);

    std::span<const VertexPoint> points() const { return m_points; }
    size_t size() const { return m_points.size(); }
    const VertexPoint& point(size_t i) const { return m_points[i]; }
    // Changing a point through this marks every cache stale.
    VertexPoint& editPoint(size_t i);

    void add(const VertexPoint& point);
    void clear();
    // Copies the corners of a quad, keeping this polygon's storage.
    void assignQuad(const Quad& quad);
    // Four points on the rectangle's corners from its top-left, clockwise.
    void setRect(const RectF& rect);
    void transform(const Matrix3x3& m);

    const RectF& bounds() const { return m_cache.bounds(m_points); }
    bool isAxisAlignedRect() const { return m_cache.isAxisAlignedRect(m_points); }
    bool isConvex() const { return m_cache.isConvex(m_points); }
    // Inside the half-open bounds and on the inner side of (or on) every edge.
    bool containsPoint(float x, float y) const;
    // Widens a (minX, minY, maxX, maxY) accumulator by every point.
    void extendBounds(float& minX, float& minY, float& maxX, float& maxY) const;

private:
    std::vector<VertexPoint> m_points;
    ShapeCache m_cache;
};

} // namespace Vantor
