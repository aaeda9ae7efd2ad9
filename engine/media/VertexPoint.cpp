/*
 * Fills, compares and blends the corners of quads and polygons, and answers questions about the
 * shape they form. The shape tests share one sign convention: a cross product that is positive
 * when the corners run clockwise on a y-down screen. They treat the points as a closed ring, so
 * the last corner joins the first. Nothing is cached here; each call walks the points again.
 */
#include "engine/media/VertexPoint.h"

#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Vantor {

namespace {
constexpr float kAttributeTolerance = 0.001f;
constexpr double kOrientationTolerance = 1e-10;
} // namespace

void VertexPoint::setPosition(float px, float py)
{
    x = px;
    y = py;
    color = Color();
    u = 0.0f;
    v = 0.0f;
}

void VertexPoint::readLua(const LuaVar& table)
{
    if (!table.isTable())
        return;
    // A named field wins over the numbered element, and when neither is a number the old value
    // stays. A table {5, 6, x = 9} gives x = 9 and y = 6.
    auto read = [&table](const char* key, int element, float& out) {
        LuaVar named = table.field(key).get();
        LuaVar indexed = table.field(element).get();
        if (named.isNumber())
            out = named.toFloat();
        else if (indexed.isNumber())
            out = indexed.toFloat();
    };
    read("x", 1, x);
    read("y", 2, y);
    read("u", 3, u);
    read("v", 4, v);
    LuaVar colour = table.field("color").get();
    color.fromLua(colour.isNil() ? table.field(5).get() : colour);
}

bool VertexPoint::equals(int mask, const VertexPoint& other) const
{
    auto near = [](float a, float b) { return std::fabs(a - b) <= kAttributeTolerance; };
    if ((mask & kAttrX) && !near(x, other.x))
        return false;
    if ((mask & kAttrY) && !near(y, other.y))
        return false;
    if ((mask & kAttrU) && !near(u, other.u))
        return false;
    if ((mask & kAttrV) && !near(v, other.v))
        return false;
    // Colour channels must match exactly, without the tolerance used for positions and texture
    // coordinates. Alpha has its own bit, so a mask can ignore it.
    if ((mask & kAttrColor)
        && (color.red() != other.color.red() || color.green() != other.color.green()
            || color.blue() != other.color.blue()))
        return false;
    return !(mask & kAttrAlpha) || color.alpha() == other.color.alpha();
}

void mixAttributes(VertexPoint& out, int mask, std::span<const VertexPoint* const> points,
                   std::span<const double> weights)
{
    // Both bits of the pair are needed: a mask with only u mixes neither coordinate.
    if ((mask & (kAttrU | kAttrV)) == (kAttrU | kAttrV)) {
        double u = 0.0, v = 0.0;
        // Weights are used as given and not normalised, so they should sum to 1 for a true
        // average. There must be at least one weight for each point.
        for (size_t k = 0; k < points.size(); ++k) {
            u += points[k]->u * weights[k];
            v += points[k]->v * weights[k];
        }
        out.u = static_cast<float>(u);
        out.v = static_cast<float>(v);
    }
    if ((mask & (kAttrColor | kAttrAlpha)) == (kAttrColor | kAttrAlpha)) {
        double a = 0.0, r = 0.0, g = 0.0, b = 0.0;
        for (size_t k = 0; k < points.size(); ++k) {
            const Color& c = points[k]->color;
            a += c.alpha() * weights[k];
            r += c.red() * weights[k];
            g += c.green() * weights[k];
            b += c.blue() * weights[k];
        }
        out.color.set(static_cast<float>(a), static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
    }
}

namespace shape {

double edgeSide(const VertexPoint& a, const VertexPoint& b, double px, double py)
{
    // For the edge (0, 0) to (10, 0) and the point (5, 5) this is 25 + 25 = 50, so the point is
    // inside; (5, -5) gives -50.
    return (a.x - px) * (b.y - py) - (a.y - py) * (b.x - px);
}

bool insideEdges(std::span<const VertexPoint> points, double px, double py)
{
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        if (edgeSide(points[i], points[(i + 1) % n], px, py) < -kOrientationTolerance)
            return false;
    }
    return true;
}

RectF bounds(std::span<const VertexPoint> points)
{
    // Without this an empty span would return the inverted start values below as a rectangle.
    if (points.empty())
        return {};
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = -minX, maxY = -minX;
    for (const VertexPoint& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool isConvex(std::span<const VertexPoint> points)
{
    const size_t n = points.size();
    if (n < 3)
        return true;
    for (size_t i = 0; i < n; ++i) {
        const VertexPoint& a = points[i];
        const VertexPoint& b = points[(i + 1) % n];
        const VertexPoint& c = points[(i + 2) % n];
        // The corners (0, 0), (10, 0), (10, 10) give 100, a clockwise turn. Zero means a straight
        // run and passes; there is no tolerance for slightly negative values.
        const double cross =
            static_cast<double>(a.x - c.x) * (b.y - c.y) - static_cast<double>(a.y - c.y) * (b.x - c.x);
        if (cross < 0.0)
            return false;
    }
    return true;
}

bool isAxisAlignedRect(std::span<const VertexPoint> p)
{
    // The comparisons are exact, so a rectangle turned by even a tiny angle fails. The two order
    // tests reject mirrored corners but accept zero width or height.
    return p.size() == 4 && p[3].x == p[0].x && p[1].y == p[0].y && p[1].x == p[2].x && p[3].y == p[2].y
        && p[0].x <= p[1].x && p[0].y <= p[3].y;
}

bool allFullAlpha(std::span<const VertexPoint> points)
{
    constexpr std::uint32_t kFullAlpha = 0xFF000000u;
    return std::all_of(points.begin(), points.end(),
                       [](const VertexPoint& p) { return (p.color.packed() & kFullAlpha) == kFullAlpha; });
}

} // namespace shape
} // namespace Vantor
