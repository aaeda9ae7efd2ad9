/*
 * Holds four corners and a cache of their bounds and shape, and keeps the two in step as the quad
 * is laid out, moved or edited. setRect() gives the cache its answers directly, translate() passes
 * the shift on, and free edits mark it stale. Colour and texture changes leave it alone, since
 * they move no corner.
 */
#include "engine/media/Quad.h"

#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/media/LuaShapes.h"

#include <utility>

namespace Vantor {

Quad::Quad(const RectF& rect) { setRect(rect); }

Quad::Quad(const VertexPoint& p0, const VertexPoint& p1, const VertexPoint& p2, const VertexPoint& p3)
    : m_corners{p0, p1, p2, p3}, m_cache(false, false)
{
    m_cache.markStale();
}

Quad Quad::fromLua(const LuaVar& table)
{
    Quad quad;
    RectF rect;
    readRectLua(table, rect);
    quad.setRect(rect);
    for (int i = 0; i < 4; ++i) {
        LuaVar vertex = table.field(i + 1).get();
        if (vertex.isTable())
            quad.m_corners[static_cast<size_t>(i)].readLua(vertex);
    }
    // setRect() told the cache about a plain rectangle, but the vertex tables may since have moved
    // corners.
    quad.m_cache.markStale();
    return quad;
}

VertexPoint& Quad::editCorner(int i)
{
    m_cache.markStale();
    return m_corners[static_cast<size_t>(i)];
}

void Quad::reset()
{
    *this = Quad();
    m_cache = ShapeCache(true, true);
}

void Quad::setRect(const RectF& rect)
{
    // Kept normalised: a rectangle given from its right or bottom edge must
    // still contain the points between its corners.
    const RectF area = rect.normalized();
    const float l = area.x, t = area.y, r = area.x + area.w, b = area.y + area.h;
    const float xs[4] = {l, r, r, l};
    const float ys[4] = {t, t, b, b};
    for (int i = 0; i < 4; ++i) {
        VertexPoint& c = m_corners[static_cast<size_t>(i)];
        c.x = xs[i];
        c.y = ys[i];
        // Corners 0 to 3 get (0,0), (1,0), (1,1) and (0,1).
        c.u = (i == 1 || i == 2) ? 1.0f : 0.0f;
        c.v = (i >= 2) ? 1.0f : 0.0f;
    }
    m_cache.setRect(area);
}

bool Quad::contains(float px, float py) const
{
    // A stale cache is not rebuilt here: the edge test alone then decides.
    if (m_cache.boundsKnown() && !m_cache.knownBounds().containsPoint(px, py))
        return false;
    // For a known rectangle the bounds test above has already settled the matter.
    if (m_cache.knownRect())
        return true;
    return shape::insideEdges(m_corners, px, py);
}

void Quad::translate(float dx, float dy)
{
    for (VertexPoint& c : m_corners) {
        c.x += dx;
        c.y += dy;
    }
    m_cache.translate(dx, dy);
}

bool Quad::transform(const Matrix3x3& m)
{
    // Must be asked before the corners move; the result decides whether the winding needs care.
    const bool wasConvex = isConvex();
    for (VertexPoint& c : m_corners)
        m.apply(c.x, c.y);
    m_cache.markMoved();
    if (!wasConvex) {
        m_cache.markConvexStale();
        return false;
    }
    // An affine map keeps a convex quad convex; a mirroring one reverses
    // its winding, and swapping two corners turns it clockwise again.
    if (m.determinant() >= 0.0f)
        return true;
    // The order 0, 1, 2, 3 becomes 0, 3, 2, 1. Whole vertices move, so colour and texture stay
    // with their positions, but indices 1 and 3 now name other corners, hence the false.
    std::swap(m_corners[1], m_corners[3]);
    return false;
}

void Quad::setColor(const Color& color)
{
    for (VertexPoint& c : m_corners)
        c.color = color;
}

void Quad::multiplyColor(const Color& color)
{
    if (color.isOpaqueWhite())
        return;
    for (VertexPoint& c : m_corners)
        c.color = c.color * color;
}

void Quad::mapTextureCoordinates(const RectF& region, bool flipHorizontal, bool flipVertical)
{
    // Expects unit coordinates, as setRect() leaves them; a second call would map the mapped
    // values again. With region.x 0.5, region.w 0.25 and a horizontal flip, u = 1 gives s = 0 and
    // ends at 0.5.
    for (VertexPoint& c : m_corners) {
        const float s = flipHorizontal ? 1.0f - c.u : c.u;
        const float t = flipVertical ? 1.0f - c.v : c.v;
        c.u = region.x + region.w * s;
        c.v = region.y + region.h * t;
    }
}

} // namespace Vantor
