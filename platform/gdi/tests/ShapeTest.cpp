/*
 * Checks the lines, outlines, fills and clipping of DeviceContext by drawing on small bitmaps and
 * comparing the sets of painted pixels. A new bitmap is all 0 and the colours used are not, so
 * whatever differs from 0 was drawn. Where exact pixels are easy to list they are compared one by
 * one; curved and slanted shapes are held to symmetry, extent and a few chosen pixels instead.
 * Right and bottom edges of rectangles are exclusive throughout, which is where the many "- 1"
 * terms come from.
 */
#include "Pixels.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace platform::gdi;
using platform::gdi::test::mirroredX;
using platform::gdi::test::mirroredY;
using platform::gdi::test::paintedPixels;
using platform::gdi::test::PixelSet;
using platform::gdi::test::pixelsOf;

namespace {

constexpr Color red = 0xFFFF0000, blue = 0xFF0000FF;

// A size x size bitmap with the polygon filled in blue, no outline.
Bitmap filledPolygon(std::span<const Point> points, int size)
{
    Bitmap b(size, size);
    DeviceContext dc(&b);
    // Without a pen only the fill rule decides which pixels are painted; an outline would add the
    // edges that the fill leaves out.
    dc.setPen(Pen::none());
    dc.setBrush(Brush::solid(blue));
    dc.polygon(points);
    return b;
}

} // namespace

TEST(Lines, ThinLinesLeaveOutTheEndPointAndStepOnePixelAtATime)
{
    struct Case {
        const char* name;
        Point from, to;
    } cases[] = {
        {"right", {2, 5}, {12, 5}},      {"left", {12, 5}, {2, 5}},      {"down", {4, 1}, {4, 14}},
        {"up", {4, 14}, {4, 1}},         {"diagonal", {1, 1}, {11, 11}}, {"shallow", {0, 3}, {15, 8}},
        {"steep back", {9, 15}, {6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap b(16, 16);
        DeviceContext dc(&b);
        dc.setPen(Pen::solid(1, red));
        dc.moveTo(c.from.x, c.from.y);
        dc.lineTo(c.to.x, c.to.y);
        const PixelSet painted = paintedPixels(b);
        const int dx = std::abs(c.to.x - c.from.x), dy = std::abs(c.to.y - c.from.y);
        // The shallow line runs 15 across and 5 down, so it paints 15 pixels, in columns 0 to 14;
        // column 15 belongs to the end point.
        EXPECT_EQ(painted.size(), static_cast<size_t>(std::max(dx, dy)));
        EXPECT_TRUE(painted.count({c.from.x, c.from.y}));
        EXPECT_FALSE(painted.count({c.to.x, c.to.y}));
        // One pixel wide: one pixel per step along the longer axis.
        std::set<int> majors;
        for (auto [x, y] : painted)
            majors.insert(dx >= dy ? x : y);
        // Two pixels on the same step would share an entry in the set and make it smaller than the
        // painted set.
        EXPECT_EQ(majors.size(), painted.size());
        // The position moves to the end point although that pixel is not painted, so a following
        // line starts by painting it and no pixel of the joint is missed.
        EXPECT_EQ(dc.position(), c.to);
    }
}

TEST(Lines, LinePointsNameTheSamePixelsAsTheDrawnLine)
{
    PixelSet points;
    // The callback gets the same pixels that a new context paints with the pen it starts with, the
    // end point left out in both.
    raster::linePoints(0, 3, 15, 8, [&](int x, int y) { points.insert({x, y}); });
    Bitmap b(16, 16);
    DeviceContext dc(&b);
    dc.moveTo(0, 3);
    dc.lineTo(15, 8);
    EXPECT_EQ(points, paintedPixels(b));
}

TEST(Lines, WidePensCoverTheirWidthAndBothEnds)
{
    for (int width : {2, 3, 4}) {
        SCOPED_TRACE(width);
        Bitmap b(30, 20);
        DeviceContext dc(&b);
        dc.setPen(Pen::solid(width, red));
        dc.moveTo(5, 10);
        dc.lineTo(20, 10);
        std::set<int> rows;
        // Column 12 is well away from both ends, so the shape of the line's ends cannot change the
        // number of rows counted.
        for (auto [x, y] : paintedPixels(b))
            if (x == 12)
                rows.insert(y);
        EXPECT_EQ(rows.size(), static_cast<size_t>(width));
        // An even width cannot be centred on row 10, so the test only asks that the row be among
        // those covered.
        EXPECT_TRUE(rows.count(10));
        EXPECT_EQ(b.pixel(5, 10), red);
        // Unlike a thin line, a wide one does paint its end point.
        EXPECT_EQ(b.pixel(20, 10), red);
    }
}

TEST(Lines, PolylineJoinsAndClosedPolygonOutlineIsTheExactPerimeter)
{
    const Point square[] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
    Bitmap b(12, 12);
    DeviceContext dc(&b);
    dc.setPen(Pen::solid(1, red));
    dc.setBrush(Brush::none());
    dc.polygon(square);
    PixelSet perimeter;
    // The corners come up more than once, and the set keeps one of each: 24 pixels in all. Column
    // 8 and row 8 are part of the outline, since the pen follows the vertices themselves.
    for (int i = 2; i <= 8; ++i)
        for (Point p : {Point{i, 2}, Point{i, 8}, Point{2, i}, Point{8, i}})
            perimeter.insert({p.x, p.y});
    EXPECT_EQ(paintedPixels(b), perimeter);

    Bitmap open(12, 12);
    DeviceContext dc2(&open);
    // The polyline does not return to its first point, so the left side from (2, 8) to (2, 2) is
    // missing. (2, 2) stays, as the start of the first line.
    dc2.polyline(square);
    PixelSet expected = perimeter;
    for (int y = 3; y <= 8; ++y)
        expected.erase({2, y}); // the open side, and the last point left out
    EXPECT_EQ(paintedPixels(open), expected);
}

TEST(Ellipses, FillsAreSymmetricAndReachEverySide)
{
    // The sizes mix odd and even sides and go down to a single pixel, where a rounding slip in the
    // centre or radius would show first.
    const Rect cases[] = {{0, 0, 10, 10}, {3, 2, 20, 9}, {1, 1, 12, 30}, {4, 4, 5, 5}, {0, 0, 2, 7}};
    for (const Rect& r : cases) {
        SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom);
        Bitmap b(40, 40);
        DeviceContext dc(&b);
        dc.setPen(Pen::none());
        dc.setBrush(Brush::solid(blue));
        dc.ellipse(r);
        const PixelSet filled = paintedPixels(b);
        // The columns run from left to right - 1, so a column and its mirror image add up to left
        // + right - 1. For {3, 2, 20, 9} that is 22, and column 3 pairs with column 19.
        EXPECT_EQ(filled, mirroredX(filled, r.left + r.right - 1));
        EXPECT_EQ(filled, mirroredY(filled, r.top + r.bottom - 1));
        // The starting values lie outside the 40 x 40 bitmap, so an ellipse that painted nothing
        // fails the checks below.
        int minX = 99, maxX = -1, minY = 99, maxY = -1;
        for (auto [x, y] : filled) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        EXPECT_EQ(minX, r.left);
        EXPECT_EQ(maxX, r.right - 1);
        EXPECT_EQ(minY, r.top);
        EXPECT_EQ(maxY, r.bottom - 1);
    }
}

TEST(Ellipses, OutlineRingsTheFillWithoutGaps)
{
    const Rect r{2, 3, 27, 18};
    Bitmap whole(30, 20), ringed(30, 20);
    DeviceContext a(&whole), b(&ringed);
    a.setPen(Pen::none());
    a.setBrush(Brush::solid(blue));
    a.ellipse(r);
    b.setPen(Pen::solid(1, red));
    b.setBrush(Brush::solid(blue));
    b.ellipse(r);
    // The pen stays within the pixels of the bare fill: the outline recolours the rim and does not
    // make the ellipse larger.
    EXPECT_EQ(paintedPixels(ringed), paintedPixels(whole));
    const PixelSet ring = pixelsOf(ringed, red);
    EXPECT_EQ(ring, mirroredX(ring, r.left + r.right - 1));
    // Every row and column of the ellipse starts and ends with the pen.
    for (int y = r.top; y < r.bottom; ++y) {
        // Only the left end is walked to, as the mirror check above covers the right one. The walk
        // relies on the ellipse having a painted pixel in each of these rows.
        int x0 = r.left;
        while (ringed.pixel(x0, y) == 0)
            ++x0;
        EXPECT_EQ(ringed.pixel(x0, y), red) << y;
    }
    for (int x = r.left; x < r.right; ++x) {
        int y0 = r.top;
        while (ringed.pixel(x, y0) == 0)
            ++y0;
        EXPECT_EQ(ringed.pixel(x, y0), red) << x;
    }
}

TEST(Shapes, PensWiderThanTheShapePaintItAllInThePenColour)
{
    using Draw = void (DeviceContext::*)(const Rect&);
    for (Draw draw : {&DeviceContext::ellipse, &DeviceContext::rectangle})
        for (const Rect& r : {Rect{4, 4, 8, 8}, Rect{10, 9, 5, 4}}) { // the second one corner-swapped
            Bitmap b(16, 16);
            DeviceContext dc(&b);
            // A pen of 6 is wider than the 4 x 4 and 5 x 5 shapes, so the frames from opposite
            // sides overlap and no room is left for the brush.
            dc.setPen(Pen::solid(6, red));
            dc.setBrush(Brush::solid(blue));
            (dc.*draw)(r);
            const Rect n = r.normalized();
            PixelSet inside;
            for (int y = n.top; y < n.bottom; ++y)
                for (int x = n.left; x < n.right; ++x)
                    inside.insert({x, y});
            const PixelSet painted = paintedPixels(b);
            // std::includes needs sorted ranges, which the sets give. Together with the next check
            // it says that nothing is painted outside the shape and that no blue shows within it.
            EXPECT_TRUE(std::includes(inside.begin(), inside.end(), painted.begin(), painted.end()));
            EXPECT_EQ(pixelsOf(b, red), painted);
        }
}

TEST(Polygons, FillsFollowTheAlternateRuleAndKeepSymmetry)
{
    {
        const Point diamond[] = {{10, 0}, {20, 10}, {10, 20}, {0, 10}};
        const Bitmap b = filledPolygon(diamond, 24);
        const PixelSet filled = paintedPixels(b);
        // The vertices at 20 are exclusive edges, so the fill spans 0 to 19 and mirrors about a
        // sum of 19.
        EXPECT_EQ(filled, mirroredX(filled, 19));
        EXPECT_EQ(filled, mirroredY(filled, 19));
        EXPECT_EQ(b.pixel(10, 10), blue);
        EXPECT_EQ(b.pixel(0, 0), 0u);
    }
    {
        const Point box[] = {{3, 4}, {9, 4}, {9, 7}, {3, 7}};
        const Bitmap b = filledPolygon(box, 12);
        // Column 9 and row 7 are left out, which leaves 6 x 3 pixels. Two boxes sharing an edge
        // would therefore not paint it twice.
        PixelSet expected;
        for (int y = 4; y < 7; ++y)
            for (int x = 3; x < 9; ++x)
                expected.insert({x, y});
        EXPECT_EQ(paintedPixels(b), expected);
    }
    {
        // A five-pointed star drawn in one stroke: its centre is crossed
        // twice, so the alternate rule leaves it empty.
        const Point star[] = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
        const Bitmap b = filledPolygon(star, 42);
        const PixelSet filled = paintedPixels(b);
        EXPECT_EQ(filled, mirroredX(filled, 39));
        // Row 20 crosses the star's edges near x = 8, 13.7, 26.3 and 32. Column 20 has two
        // crossings on its left, an even number, so it is outside. In row 5 the edges are near
        // 18.4 and 21.6, and one crossing puts column 20 inside.
        EXPECT_EQ(b.pixel(20, 20), 0u);
        EXPECT_EQ(b.pixel(20, 5), blue);
    }
}

TEST(Rectangles, PenFramesAndBrushFillsInside)
{
    Bitmap b(12, 10);
    DeviceContext dc(&b);
    dc.setPen(Pen::solid(2, red));
    dc.setBrush(Brush::solid(blue));
    dc.rectangle({1, 1, 9, 8});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 1 && x < 9 && y >= 1 && y < 8;
            // The 2-pixel frame lies wholly inside the rectangle: columns 1, 2, 7 and 8, and rows
            // 1, 2, 6 and 7. Blue is left with columns 3 to 6 of rows 3 to 5.
            const bool frame = inside && (x < 3 || x >= 7 || y < 3 || y >= 6);
            EXPECT_EQ(b.pixel(x, y), !inside ? 0u : frame ? red : blue) << x << "," << y;
        }
}

TEST(Clipping, FillsStayInsideTheClipRegion)
{
    Bitmap b(20, 20);
    DeviceContext dc(&b);
    Region clip(Rect{0, 0, 5, 5});
    clip.unite(Region(Rect{10, 10, 20, 12}));
    dc.selectClip(clip);
    dc.fillRect({-5, -5, 30, 30}, blue);
    PixelSet expected;
    for (const Rect& r : clip.rects())
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                expected.insert({x, y});
    EXPECT_EQ(paintedPixels(b), expected);
    // The clip box surrounds both pieces, including rows 5 to 9 where nothing may be painted.
    EXPECT_EQ(dc.clipBox(), (Rect{0, 0, 20, 12}));
}

TEST(Clipping, IntersectExcludeSaveAndRestore)
{
    Bitmap b(10, 10);
    DeviceContext dc(&b);
    EXPECT_EQ(dc.clipBox(), b.bounds());
    const int level = dc.save();
    dc.intersectClip({2, 2, 8, 8});
    dc.excludeClip({4, 4, 6, 6});
    dc.setBrush(Brush::solid(red));
    dc.setPen(Pen::none());
    dc.ellipse({-20, -20, 30, 30}); // covers the whole bitmap
    // The clip is a 6 x 6 square with a 2 x 2 hole, and the ellipse covers all of it, so the count
    // depends on the clip alone.
    EXPECT_EQ(paintedPixels(b).size(), 36u - 4u);
    EXPECT_EQ(b.pixel(4, 4), 0u);
    EXPECT_EQ(b.pixel(1, 1), 0u);

    EXPECT_TRUE(dc.restore(level));
    // The state saved had no clip region at all, and restoring brings back that absence along with
    // the old brush.
    EXPECT_FALSE(dc.clipRegion().has_value());
    EXPECT_EQ(dc.brush().color, Brush().color);
    EXPECT_FALSE(dc.restore(-1)); // nothing left to restore
    // A full 100 pixels shows that the clip no longer limits drawing.
    dc.fillRect(b.bounds(), blue);
    EXPECT_EQ(pixelsOf(b, blue).size(), 100u);
}

TEST(Clipping, NothingIsDrawnWithoutABitmap)
{
    DeviceContext dc;
    dc.fillRect({0, 0, 10, 10}, red);
    dc.setPixel(1, 1, red);
    EXPECT_EQ(dc.clipBox(), Rect{});
    Bitmap b(4, 4);
    // selectBitmap returns the bitmap selected before, which is none here.
    EXPECT_EQ(dc.selectBitmap(&b), nullptr);
    dc.setPixel(1, 1, 0x00123456); // the alpha byte is ignored: pixels are opaque
    EXPECT_EQ(b.pixel(1, 1), 0xFF123456u);
    // Column 4 is the first one past the right edge; neither this call nor the next may paint a
    // pixel.
    dc.setPixel(4, 0, red);
    dc.setPixel(-1, 0, red);
    EXPECT_EQ(paintedPixels(b).size(), 1u);
}
