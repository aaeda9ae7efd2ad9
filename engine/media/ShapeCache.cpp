#include "engine/media/ShapeCache.h"

namespace Vantor {

const RectF& ShapeCache::bounds(std::span<const VertexPoint> points) const
{
    if (m_boundsStale) {
        m_bounds = shape::bounds(points);
        m_boundsStale = false;
    }
    return m_bounds;
}

bool ShapeCache::isAxisAlignedRect(std::span<const VertexPoint> points) const
{
    if (m_isRectStale) {
        m_isRect = shape::isAxisAlignedRect(points);
        m_isRectStale = false;
    }
    return m_isRect;
}

bool ShapeCache::isConvex(std::span<const VertexPoint> points) const
{
    if (m_isConvexStale) {
        m_isConvex = shape::isConvex(points);
        m_isConvexStale = false;
    }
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
    if (!m_boundsStale) {
        m_bounds.x += dx;
        m_bounds.y += dy;
    }
}

void ShapeCache::reverseWinding()
{
    auto flip = [](bool& value, bool& stale) {
        if (!stale && value)
            value = false;
        else
            stale = true;
    };
    flip(m_isConvex, m_isConvexStale);
    flip(m_isRect, m_isRectStale);
}

} // namespace Vantor
