/*
 * Draws through the image graphics and the window graphics and checks the pixels that result.
 * ImageCanvas starts white and SurfaceCanvas starts at 0, so whatever differs from that start
 * counts as painted, and the sets from painted() can be compared with sets built by pointsOf and
 * without. A test sets up translation, clip and colour, draws, then reads pixels back. A graphics
 * is released before the context or image it draws into.
 */
#include "oldengine/util/tests/RectangleExpect.h"
#include "oldengine/window/CDCWin32.h"
#include "oldengine/window/Font.h"
#include "oldengine/window/FontMetrics.h"
#include "oldengine/window/GraphicsIWin32.h"
#include "oldengine/window/ImageWin32.h"
#include "oldengine/window/Region.h"
#include "platform/gdi/Bitmap.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using util_test::expectRect;
using window::GraphicsIWin32;
using window::ImageWin32;

namespace {

constexpr uint32_t white = 0xFFFFFFFF;

// An opaque white image with DIB section and image graphics drawing into it.
class ImageCanvas {
public:
    ImageCanvas(int width, int height) : image(new ImageWin32(width, height, 1, true))
    {
        std::fill(image->pixels, image->pixels + size_t(width) * height, white);
        g = new GraphicsIWin32(image, nullptr);
    }
    ~ImageCanvas()
    {
        g->release();
        image->release();
    }
    // Rows lie one after another without padding: on a canvas 10 wide, 1, 2 is element 21. Nothing
    // checks the range, so the point must lie inside the image.
    uint32_t at(int x, int y) const { return image->pixels[size_t(y) * image->width + x]; }
    // The points that are no longer white.
    std::set<std::pair<int, int>> painted() const
    {
        std::set<std::pair<int, int>> points;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x)
                if (at(x, y) != white)
                    points.insert({x, y});
        return points;
    }

    ImageWin32* image;
    GraphicsIWin32* g;
};

// A window graphics over a surface whose pixels are all 0 at first.
class SurfaceCanvas {
public:
    SurfaceCanvas(int width, int height)
        : surface(width, height), dc(new window::CDCWin32(&surface)), g(new window::GraphicsWWin32(dc))
    {
    }
    ~SurfaceCanvas()
    {
        g->release();
        dc->release();
    }
    std::set<std::pair<int, int>> painted() const
    {
        std::set<std::pair<int, int>> points;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                if (surface.pixel(x, y) != 0)
                    points.insert({x, y});
        return points;
    }

    // The order of these members matters: the context is built from the surface's address and the
    // graphics from the context, and members are initialised in the order they are declared.
    platform::gdi::Bitmap surface;
    window::CDCWin32* dc;
    window::GraphicsWWin32* g;
};

// The right and bottom edges are excluded: pointsOf(2, 2, 3, 3) gives the nine points from 2, 2 to
// 4, 4. A width or height of 0 gives an empty set.
std::set<std::pair<int, int>> pointsOf(int x, int y, int width, int height)
{
    std::set<std::pair<int, int>> points;
    for (int py = y; py < y + height; ++py)
        for (int px = x; px < x + width; ++px)
            points.insert({px, py});
    return points;
}

std::set<std::pair<int, int>> without(std::set<std::pair<int, int>> points, const std::set<std::pair<int, int>>& gone)
{
    for (const auto& point : gone)
        points.erase(point);
    return points;
}

// The caller owns the returned image and must release it. It has no DIB section until
// createDIBSection is called, and hasAlpha is set by hand because the fill writes only the pixel
// values.
ImageWin32* solidImage(int width, int height, uint32_t colour, bool hasAlpha)
{
    auto* image = new ImageWin32(width, height, 1, false);
    std::fill(image->pixels, image->pixels + size_t(width) * height, colour);
    image->hasAlpha = hasAlpha;
    return image;
}

} // namespace

TEST(GdiGraphics, FillOvalIgnoresTheTranslationFillRectDoesNot)
{
    ImageCanvas c(140, 40);
    c.g->color.argb = 0xFF0000FF;
    c.g->translate(100, 0);
    c.g->fillOval(10, 10, 20, 20);
    EXPECT_EQ(c.at(20, 20), 0xFF0000FFu);
    EXPECT_EQ(c.at(120, 20), white);

    c.g->fillRect(0, 0, 2, 2);
    EXPECT_EQ(c.at(100, 0), 0xFF0000FFu);
    EXPECT_EQ(c.at(0, 0), white);
}

TEST(GdiGraphics, ThinLinesGoThroughSetPixelAndOmitTheEndPoint)
{
    ImageCanvas c(10, 4);
    c.g->translate(1, 1);
    c.g->color.argb = 0xFF000000;
    c.g->drawLine(0, 0, 5, 0, 1);
    EXPECT_EQ(c.painted(), (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));

    // A window graphics' setPixel does nothing, so a thin line draws nothing.
    platform::gdi::Bitmap surface(10, 4);
    auto* dc = new window::CDCWin32(&surface);
    auto* wg = new window::GraphicsWWin32(dc);
    wg->drawLine(0, 0, 5, 0, 1);
    EXPECT_EQ(surface.pixel(0, 0), 0u);
    // Two pixels wide, the line no longer depends on setPixel and reaches the surface. No colour
    // was set, so it also shows that drawing starts out in opaque black.
    wg->drawLine(0, 2, 5, 2, 2);
    EXPECT_EQ(surface.pixel(2, 2), 0xFF000000u);
    wg->release();
    dc->release();
}

TEST(GdiGraphics, PixelsAndBlendedFills)
{
    struct Case {
        uint32_t colour;
        uint32_t expected;
    };
    // Alpha 0 leaves the white alone and 0xFF replaces it. With 0x80 about half the white stays,
    // so green and blue go from 255 to 127 (0x7F); with 0x01 they only drop to 254 (0xFE).
    for (const Case& c : {Case{0x00000000, white}, Case{0xFF000000, 0xFF000000}, Case{0x80FF0000, 0xFFFF7F7F},
                          Case{0x01000000, 0xFFFEFEFE}}) {
        ImageCanvas canvas(2, 2);
        canvas.g->blendFillRect(0, 0, 1, 1, c.colour);
        EXPECT_EQ(canvas.at(0, 0), c.expected) << std::hex << c.colour;
        EXPECT_EQ(canvas.at(1, 1), white);
    }

    ImageCanvas canvas(2, 2);
    canvas.g->setPixel(1, 1, 0x80FF0000);
    EXPECT_EQ(canvas.at(1, 1), 0xFFFF7F7Fu);
    canvas.g->setPixel(5, 5, 0xFF000000); // outside: ignored
    EXPECT_EQ(canvas.g->getPixel(1, 1), 0xFFFF7F7Fu);
    // x 2 is one past the last column. Taken as a plain offset it would land on the white pixel 0,
    // 1, so the 0 shows that the range of x is checked on its own.
    EXPECT_EQ(canvas.g->getPixel(2, 0), 0u);
    EXPECT_EQ(canvas.g->getPixel(-1, 0), 0u);
}

TEST(GdiGraphics, BezierCurveOfTwoPointsIsAStraightLine)
{
    ImageCanvas c(120, 20);
    c.g->translate(2, 3);
    const window::CurvePoint points[] = {{0, 0}, {100, 0}};
    // The start is the translation plus the offset passed here: 2 + 5 = 7 and 3 + 5 = 8. The end
    // at x 107 isn't painted, as with a thin line, so the last point is 106, 8.
    c.g->drawCurve(points, 2, 5, 5, 1.0);
    std::set<std::pair<int, int>> expected;
    for (int x = 7; x < 107; ++x)
        expected.insert({x, 8});
    EXPECT_EQ(c.painted(), expected);
}

TEST(GdiGraphics, ImageDrawingPathsAndClipArea)
{
    ImageCanvas c(10, 10);
    ImageWin32* opaque = solidImage(4, 4, 0xFF00FF00, false);
    ImageWin32* halfRed = solidImage(4, 4, 0x80FF0000, true);

    // clipRect replaces the clip area instead of narrowing it.
    c.g->clipRect(0, 0, 2, 2);
    // Had the two areas been intersected, nothing would be left to draw in. The size is cut to the
    // 10 x 10 image, so a width of 10 from x 6 becomes 4.
    c.g->clipRect(6, 6, 10, 10);
    EXPECT_EQ(c.g->clipArea.x, 6);
    EXPECT_EQ(c.g->clipArea.width, 4);
    EXPECT_TRUE(c.g->drawImage(halfRed, 5, 5));
    EXPECT_EQ(c.at(5, 5), white);
    EXPECT_EQ(c.at(6, 6), 0xFFFF7F7Fu);

    // An opaque picture with a DIB section is copied through GDI, within the
    // clip area.
    opaque->createDIBSection();
    EXPECT_TRUE(c.g->drawImage(opaque, 5, 5));
    EXPECT_EQ(c.at(5, 5), white);
    EXPECT_EQ(c.at(7, 7), 0xFF00FF00u);

    // Additive drawing with the context attached adds within its clip.
    ImageCanvas add(4, 4);
    std::fill(add.image->pixels, add.image->pixels + 16, 0xFF101010);
    add.g->acquireDC();
    add.g->setDrawMode(1);
    add.g->clipRect(0, 0, 2, 4);
    EXPECT_TRUE(add.g->drawImage(halfRed, 0, 0));
    EXPECT_EQ(add.at(1, 1), 0xFF8F1010u); // 0x10 + 0xFF x 128 / 256
    EXPECT_EQ(add.at(2, 1), 0xFF101010u);

    auto* missing = new ImageWin32(lang::String("+nothing-here"));
    EXPECT_FALSE(c.g->drawImage(missing, 0, 0));
    missing->release();
    opaque->release();
    halfRed->release();
}

TEST(GdiGraphics, ShadowAndBalancedFill)
{
    ImageCanvas c(4, 1);
    std::fill(c.image->pixels, c.image->pixels + 4, 0xFFC8C8C8);
    ImageWin32* shape = solidImage(2, 1, 0xFF000000, true);
    // Opaque black in the shape halves what lies under it: 200 (0xC8) becomes 100 (0x64). The
    // pixel to the left of the shape keeps its value.
    c.g->drawImageShadow(shape, 1, 0);
    EXPECT_EQ(c.at(0, 0), 0xFFC8C8C8u);
    EXPECT_EQ(c.at(1, 0), 0xFF646464u);

    // fillRect tints by the balance the last image blit copied.
    c.g->colorBalance.argb = 0x80FF8080;
    // At x 10 the picture lies past the canvas, which is 4 wide, so it changes no pixel; the call
    // is needed only to copy the balance. The fill then comes out with red at 0xC7, where the
    // balance is 0xFF, and green and blue at 0x64, where it is 0x80.
    c.g->drawImage(shape, 10, 0);
    c.g->color.argb = 0x00646464;
    c.g->fillRect(3, 0, 1, 1);
    EXPECT_EQ(c.at(3, 0), 0xFFC76464u);
    shape->release();
}

TEST(GdiGraphics, CreateSharesTheImageAndClipArea)
{
    ImageCanvas c(10, 10);
    c.g->translate(2, 2);
    c.g->clipRect(0, 0, 3, 3);
    auto* child = static_cast<GraphicsIWin32*>(c.g->create());
    child->color.argb = 0xFF000000;
    // The fill is larger than the clip area, so only the 3 x 3 pixels from 2, 2 to 4, 4 may
    // change. They are read from the parent's image after the child has been released.
    child->fillRect(0, 0, 10, 10);
    child->dispose();
    child->release();
    EXPECT_EQ(c.painted().size(), 9u);
    EXPECT_EQ(c.at(2, 2), 0xFF000000u);
    EXPECT_EQ(c.at(5, 5), white);
}

TEST(GdiGraphics, StringsSitOnTheirBaseline)
{
    ImageCanvas c(60, 60);
    auto* font = new window::Font("Arial", 0, 20, 0, 0, 0);
    window::FontMetrics* metrics = font->getFontMetrics();
    c.g->setFont(font);
    c.g->translate(5, 0);
    c.g->color.argb = 0xFF000000;
    c.g->drawString(lang::String("HH"), 0, 40);
    const auto painted = c.painted();
    ASSERT_FALSE(painted.empty());
    for (auto [x, y] : painted) {
        EXPECT_GE(x, 5);
        EXPECT_LT(y, 40); // capitals end on the baseline
        EXPECT_GE(y, 40 - metrics->getAscent());
    }
    metrics->release();
    font->release();
}

TEST(GdiGraphics, PolygonsAreTranslatedAndOnlyTheOutlineCloses)
{
    const int32_t xs[] = {0, 4, 4, 0}, ys[] = {0, 0, 4, 4};
    const window::Polygon square{xs, ys, 4};
    ImageCanvas outline(8, 8), open(8, 8), filled(8, 8);
    for (ImageCanvas* c : {&outline, &open, &filled}) {
        c->g->translate(1, 1);
        c->g->color.argb = 0xFF000000;
    }
    // The square's points move to 1, 1 through 5, 5. Its left side, x 1, joins the last point to
    // the first, so of the two outlines only the closed one paints 1, 3, while the right side, x
    // 5, joins two listed points.
    EXPECT_EQ(outline.g->drawPolygon(square), 1);
    EXPECT_EQ(open.g->drawPolyline(square, 1), 1);
    filled.g->fillPolygon(square);

    EXPECT_EQ(outline.at(1, 3), 0xFF000000u); // the closing edge
    EXPECT_EQ(open.at(1, 3), white);
    EXPECT_EQ(open.at(5, 3), 0xFF000000u);
    EXPECT_EQ(outline.at(3, 3), white);
    EXPECT_EQ(filled.at(3, 3), 0xFF000000u);
    EXPECT_EQ(filled.at(0, 0), white);
}

TEST(GdiGraphics, TextWithoutAFontOfItsOwnUsesTheContextsDefaultFont)
{
    const int ascent = platform::gdi::defaultFont()->metrics().ascent;
    ImageCanvas plain(80, 60);
    plain.g->color.argb = 0xFF000000;
    plain.g->drawString(lang::String("HH"), 5, 40);
    const auto painted = plain.painted();
    ASSERT_FALSE(painted.empty());
    for (auto [x, y] : painted) {
        EXPECT_GE(x, 5);
        EXPECT_LT(y, 40);
        EXPECT_GE(y, 40 - ascent);
    }

    // drawChars draws the characters it is given from the offset on.
    ImageCanvas chars(80, 60);
    chars.g->color.argb = 0xFF000000;
    chars.g->drawChars("xHHy", 1, 2, 5, 40);
    EXPECT_EQ(chars.painted(), painted);

    // A font the platform could not make leaves the context's font in use.
    ImageCanvas failed(80, 60);
    auto* unmade = new window::Font("Arial", 0, 30, 0, 0, 0);
    unmade->handle.reset();
    failed.g->setFont(unmade);
    failed.g->color.argb = 0xFF000000;
    failed.g->drawString(lang::String("HH"), 5, 40);
    EXPECT_EQ(failed.painted(), painted);
    unmade->release();

    // Laid out from the rectangle's corner, inside it, not translated.
    ImageCanvas box(80, 60);
    box.g->color.argb = 0xFF000000;
    box.g->translate(30, 30); // the rectangle is not translated
    box.g->drawText(lang::String("HH"), util::RectangleNM(5, 10, 60, 30));
    const auto inBox = box.painted();
    ASSERT_FALSE(inBox.empty());
    for (auto [x, y] : inBox) {
        EXPECT_GE(x, 5);
        EXPECT_GE(y, 10);
        EXPECT_LT(y, 10 + ascent);
    }
}

TEST(GdiGraphics, ExcludedAndSelectedClipsLimitDrawing)
{
    // The excluded rectangle is translated; the fill around it reaches
    // everything else.
    SurfaceCanvas excluded(10, 10);
    excluded.g->translate(2, 2);
    excluded.g->excludeClipRect(0, 0, 3, 3);
    // Moved by 2, 2 this is the whole surface, 0, 0 to 9, 9, so the only gap is the excluded
    // square.
    excluded.g->fillRect(-2, -2, 10, 10);
    EXPECT_EQ(excluded.painted(), without(pointsOf(0, 0, 10, 10), pointsOf(2, 2, 3, 3)));

    // A selected region replaces the clip, exclusions included, and lies in
    // the surface's own coordinates; an empty one removes the clip.
    SurfaceCanvas selected(10, 10);
    selected.g->translate(5, 5);
    selected.g->excludeClipRect(-5, -5, 10, 10);
    auto* region = new util::Region;
    region->add(1, 1, 3, 2);
    region->add(6, 6, 1, 1);
    // The region isn't moved by the translation of 5, 5: its seven points stay at 1, 1 to 3, 2 and
    // at 6, 6.
    selected.g->setClip(region);
    selected.g->fillRect(-5, -5, 10, 10);
    auto expected = pointsOf(1, 1, 3, 2);
    expected.insert({6, 6});
    EXPECT_EQ(selected.painted(), expected);
    auto* empty = new util::Region;
    selected.g->setClip(empty);
    selected.g->fillRect(-5, -5, 10, 10);
    EXPECT_EQ(selected.painted(), pointsOf(0, 0, 10, 10));
    region->release();
    empty->release();
}

TEST(GdiGraphics, ClipBoundsAndClipRegionFollowTheContext)
{
    SurfaceCanvas c(20, 10);
    expectRect(c.g->getClipBounds(), 0, 0, 20, 10);
    util::Region* whole = c.g->getClip();
    ASSERT_NE(whole->getHandle(), nullptr);
    EXPECT_EQ(whole->getHandle()->bounds(), (platform::gdi::Rect{0, 0, 20, 10}));
    whole->release();

    c.g->translate(3, 1);
    c.g->clipRect(1, 1, 5, 4);
    // Moved by 3, 1 the clip is 5 x 4 at 4, 2. Taking out its whole top row leaves 5 x 3 at 4, 3,
    // and the bounds are given in the surface's coordinates, not the translated ones. The last
    // pixel inside is 8, 5.
    c.g->excludeClipRect(1, 1, 5, 1);
    expectRect(c.g->getClipBounds(), 4, 3, 5, 3);
    util::Region* clip = c.g->getClip();
    EXPECT_FALSE(clip->intersects(util::RectangleNM(4, 2, 5, 1)));
    EXPECT_TRUE(clip->intersects(util::RectangleNM(8, 5, 1, 1)));
    EXPECT_FALSE(clip->intersects(util::RectangleNM(9, 5, 1, 1)));
    clip->release();

    // A child made by create starts from the context's clip of the moment.
    auto* child = c.g->create();
    expectRect(child->getClipBounds(), 4, 3, 5, 3);
    child->dispose();
    child->release();
}

TEST(GdiGraphics, RectangleOutlineIsTranslated)
{
    ImageCanvas c(14, 12);
    c.g->translate(2, 2);
    c.g->color.argb = 0xFF000000;
    c.g->drawRect(1, 1, 9, 7); // the inner edges run from 3, 3 to 11, 9
    const auto painted = c.painted();
    for (auto corner : {std::pair{3, 3}, std::pair{11, 3}, std::pair{11, 9}, std::pair{3, 9}})
        EXPECT_TRUE(painted.count(corner)) << corner.first << ", " << corner.second;
    for (auto [x, y] : painted) {
        // The painted edges may spread by one pixel to either side, so the test holds for an
        // outline up to three pixels thick: 2 to 4 on the left, 10 to 12 on the right.
        EXPECT_TRUE(x >= 2 && x <= 12 && y >= 2 && y <= 10) << x << ", " << y;
        EXPECT_FALSE(x >= 5 && x <= 9 && y >= 5 && y <= 7) << x << ", " << y; // the inside stays
    }
}

TEST(GdiGraphics, FilledCurveIsScaledTranslatedAndBlack)
{
    // The area between a curve from 0, 0 to 40, 40 that bows towards 40, 0
    // and the straight way back: at x 30 it runs from y 10 down to y 30.
    const window::CurvePoint points[] = {{0, 0}, {40, 0}, {40, 40}};
    ImageCanvas c(60, 40);
    c.g->color.argb = 0xFFFF0000; // the fill is black whatever the colour
    c.g->translate(20, 0);
    c.g->fillCurve(points, 3, 0.5);
    EXPECT_EQ(c.at(35, 10), 0xFF000000u); // 30, 20 halved and moved
    EXPECT_EQ(c.at(15, 10), white); // not moved
    EXPECT_EQ(c.at(50, 20), white); // not halved
    // Undoing the move and the scale, 25, 10 is 10, 20, below the straight line, and 38, 2 is 36,
    // 4, above the curve, which is at about y 19 there.
    EXPECT_EQ(c.at(25, 10), white); // beyond the straight way back
    EXPECT_EQ(c.at(38, 2), white); // beyond the curve
}
