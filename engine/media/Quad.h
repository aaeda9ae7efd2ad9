#pragma once
#include "engine/media/Matrix3x3.h"
#include "engine/media/RectF.h"
#include "engine/media/ShapeCache.h"
#include "engine/media/VertexPoint.h"

#include <array>
#include <span>

namespace Vantor {

class LuaVar;

// Four corners (top-left, top-right, bottom-right, bottom-left for a
// rectangle: clockwise on a y-down screen) with cached bounds and shape
// answers, because the drawing context and hit tests ask for them often.
class Quad {
public:
    Quad() = default;
    explicit Quad(const RectF& rect);
    Quad(const VertexPoint& p0, const VertexPoint& p1, const VertexPoint& p2, const VertexPoint& p3);

    // A rectangle from the table's rectangle keys, then any vertex tables
    // at elements 1 to 4 as corners: an arbitrary quadrilateral.
    static Quad fromLua(const LuaVar& table);

    const VertexPoint& corner(int i) const { return m_corners[static_cast<size_t>(i)]; }
    std::span<const VertexPoint> corners() const { return m_corners; }
    // Changing corners through this marks every cache stale.
    VertexPoint& editCorner(int i);

    void assign(const Quad& other) { *this = other; }
    void reset();
    // Lays the corners on the rectangle with unit texture coordinates; a
    // negative width or height is measured from the other edge.
    void setRect(const RectF& rect);
    const RectF& bounds() const { return m_cache.bounds(m_corners); }
    bool isAxisAlignedRect() const { return m_cache.isAxisAlignedRect(m_corners); }
    bool isConvex() const { return m_cache.isConvex(m_corners); }
    bool isEmpty() const { return bounds().isEmpty(); }
    bool contains(float px, float py) const;

    void translate(float dx, float dy);
    // True when the quad was convex and stayed so without swapping corners.
    bool transform(const Matrix3x3& m);
    void setColor(const Color& color);
    void multiplyColor(const Color& color);
    void mapTextureCoordinates(const RectF& region, bool flipHorizontal, bool flipVertical);

private:
    std::array<VertexPoint, 4> m_corners;
    ShapeCache m_cache;
};

} // namespace Vantor
