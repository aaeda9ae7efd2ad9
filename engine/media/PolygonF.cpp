/*
 * Keeps an ordered list of vertex points beside a cache of shape answers, and tells the cache what
 * became outdated whenever positions change. bounds(), isConvex() and isAxisAlignedRect() ask the
 * cache, handing it the points. Hit tests and transform() build on those answers.
 */
#include "engine/media/PolygonF.h"

#include <algorithm>

namespace Vantor {

PolygonF::PolygonF() { m_points.reserve(8); }

PolygonF PolygonF::fromQuad(const Quad& quad)
{
    PolygonF polygon;
    polygon.assignQuad(quad);
    return polygon;
}

VertexPoint& PolygonF::editPoint(size_t i)
{
    // Marked before the caller writes, so the write must come before the next shape query; a later
    // one would go unnoticed.
    m_cache.markStale();
    return m_points[i];
}

void PolygonF::add(const VertexPoint& point)
{
    if (m_points.size() == m_points.capacity())
        m_points.reserve(std::max<size_t>(16, m_points.capacity() * 2));
    m_points.push_back(point);
    m_cache.markStale();
}

void PolygonF::clear()
{
    m_points.clear();
    m_cache.markStale();
}

void PolygonF::assignQuad(const Quad& quad)
{
    m_points.assign(quad.corners().begin(), quad.corners().end());
    m_cache.markStale();
}

void PolygonF::setRect(const RectF& rect)
{
    // Points already present keep their other fields, such as colour; only position and texture
    // coordinates are rewritten.
    m_points.resize(4);
    const RectF r = rect.normalized();
    const float xs[4] = {r.x, r.x + r.w, r.x + r.w, r.x};
    const float ys[4] = {r.y, r.y, r.y + r.h, r.y + r.h};
    for (size_t i = 0; i < 4; ++i) {
        m_points[i].x = xs[i];
        m_points[i].y = ys[i];
        m_points[i].u = (i == 1 || i == 2) ? 1.0f : 0.0f;
        m_points[i].v = i >= 2 ? 1.0f : 0.0f;
    }
    // Normalised like the quad's, so that containment holds between the corners.
    m_cache.setRect(r);
}

void PolygonF::transform(const Matrix3x3& m)
{
    // Asked before the points move, as the old shape cannot be judged afterwards.
    const bool wasConvex = isConvex();
    for (VertexPoint& p : m_points)
        m.apply(p.x, p.y);
    m_cache.markConvexStale();
    if (wasConvex && !isConvex()) {
        // A mirroring matrix reverses the winding; keep it clockwise.
        std::reverse(m_points.begin(), m_points.end());
        // The reversal outdates the convexity answer just computed.
        m_cache.markConvexStale();
    }
    m_cache.markMoved();
}

bool PolygonF::containsPoint(float x, float y) const
{
    if (!bounds().containsPoint(x, y))
        return false;
    return isAxisAlignedRect() || shape::insideEdges(m_points, x, y);
}

void PolygonF::extendBounds(float& minX, float& minY, float& maxX, float& maxY) const
{
    // With no points the accumulator stays as the caller seeded it.
    for (const VertexPoint& p : m_points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
}

} // namespace Vantor
