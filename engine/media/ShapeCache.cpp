/*
 * Recomputes a stale answer from the points and clears only that answer's flag, or updates the
 * cached values directly when the change to the points is already known.
 */
#include "engine/media/ShapeCache.h"

namespace Vantor {

const RectF& ShapeCache::rebuildBounds(std::span<const VertexPoint> points) const
{
    m_bounds = shape::bounds(points);
    m_boundsStale = false;
    return m_bounds;
}

bool ShapeCache::rebuildIsRect(std::span<const VertexPoint> points) const
{
    m_isRect = shape::isAxisAlignedRect(points);
    m_isRectStale = false;
    return m_isRect;
}

bool ShapeCache::rebuildIsConvex(std::span<const VertexPoint> points) const
{
    m_isConvex = shape::isConvex(points);
    m_isConvexStale = false;
    return m_isConvex;
}

void ShapeCache::setRect(const RectF& rect)
{
    m_bounds = rect;
    m_isRect = true;
    m_isConvex = true;
    m_boundsStale = m_isRectStale = m_isConvexStale = false;
}

void ShapeCache::translate(float dx, float dy)
{
    // Stale bounds need no shift, as the next query rebuilds them from the moved points.
    if (!m_boundsStale) {
        m_bounds.x += dx;
        m_bounds.y += dy;
    }
}

} // namespace Vantor
