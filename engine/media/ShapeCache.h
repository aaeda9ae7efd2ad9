#pragma once
#include "engine/media/RectF.h"
#include "engine/media/VertexPoint.h"

#include <span>

namespace Vantor {

// The answers a quad or polygon caches about its points, because the
// drawing context and hit tests ask for them several times per use:
// bounds, whether the points lie on an axis-aligned rectangle, and
// whether they turn clockwise throughout. Each is rebuilt only when stale.
class ShapeCache {
public:
    ShapeCache() = default;
    ShapeCache(bool isRect, bool isConvex) : m_isRect(isRect), m_isConvex(isConvex) {}

    // Fresh answers come straight from the cache: every draw asks.
    const RectF& bounds(std::span<const VertexPoint> points) const
    {
        return m_boundsStale ? rebuildBounds(points) : m_bounds;
    }
    bool isAxisAlignedRect(std::span<const VertexPoint> points) const
    {
        return m_isRectStale ? rebuildIsRect(points) : m_isRect;
    }
    bool isConvex(std::span<const VertexPoint> points) const
    {
        return m_isConvexStale ? rebuildIsConvex(points) : m_isConvex;
    }

    // What is known without looking at the points.
    bool boundsKnown() const { return !m_boundsStale; }
    const RectF& knownBounds() const { return m_bounds; }
    bool knownRect() const { return !m_isRectStale && m_isRect; }

    void markStale() { m_boundsStale = m_isRectStale = m_isConvexStale = true; }
    // The points moved: position answers must be rebuilt, convexity kept.
    void markMoved() { m_boundsStale = m_isRectStale = true; }
    void markConvexStale() { m_isConvexStale = true; }
    // The points were laid on this rectangle.
    void setRect(const RectF& rect);
    // Every point moved by (dx, dy).
    void translate(float dx, float dy);

private:
    const RectF& rebuildBounds(std::span<const VertexPoint> points) const;
    bool rebuildIsRect(std::span<const VertexPoint> points) const;
    bool rebuildIsConvex(std::span<const VertexPoint> points) const;

    mutable RectF m_bounds;
    mutable bool m_isRect = false;
    mutable bool m_isConvex = true;
    mutable bool m_boundsStale = false;
    mutable bool m_isRectStale = false;
    mutable bool m_isConvexStale = false;
};

} // namespace Vantor
