/*
 * Drives the state a graphics keeps for itself (clip, translation, scale, colours, alpha, font and
 * saved states) and the region type, with no display. A subclass stubs the drawing operations and
 * records lines and image centres, so inherited methods can be checked by the coordinates they
 * pass on. Font and region objects are reference counted, and a test releases what it holds. Saved
 * states are plain objects that the test deletes.
 */
#include "oldengine/window/Graphics.h"
#include "oldengine/util/tests/RectangleExpect.h"
#include "oldengine/window/Font.h"
#include "oldengine/window/Region.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using util_test::expectRect;
using window::Graphics;

namespace {

// The base class's own behaviour, with every drawing operation left empty;
// the centred drawImage records where it was asked to draw.
class BaseGraphics : public Graphics {
public:
    bool drawImage(window::ImageBase*, int32_t cx, int32_t cy, const util::RectangleNM&, double, double, double,
                   int32_t) override
    {
        centreX = cx;
        centreY = cy;
        return true;
    }
    bool drawImage(window::ImageBase*, int32_t, int32_t) override { return false; }
    Graphics* create() override { return nullptr; }
    void dispose() override {}
    Graphics* beginRenderToTexture(int32_t&, int32_t&) override { return nullptr; }
    void endRenderToTexture(window::ImageBase*, int32_t, int32_t) override {}
    void fillOval(int32_t, int32_t, int32_t, int32_t) override {}
    void fillRect(int32_t, int32_t, int32_t, int32_t) override {}
    void fillRect(int32_t, int32_t, int32_t, int32_t, uint32_t) override {}
    void drawString(const lang::String&, int32_t, int32_t) override {}
    void drawChars(const char*, int32_t, int32_t, int32_t, int32_t) override {}
    void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width) override
    {
        lines.push_back({x1, y1, x2, y2, width});
    }
    int32_t drawPolyline(const window::Polygon&, int32_t) override { return 0; }
    int32_t drawPolygon(const window::Polygon&) override { return 0; }
    void fillPolygon(const window::Polygon&) override {}
    void drawText(const lang::String&, const util::RectangleNM&) override {}
    void drawCurve(const window::CurvePoint*, int32_t, int32_t, int32_t, double) override {}
    void fillCurve(const window::CurvePoint*, int32_t, double) override {}
    // Takes mode 1 only, and only while acceptsAdditive is set, so a test can have the same
    // restore refused or accepted.
    bool setRenderMode(int32_t mode) override { return mode == 1 && acceptsAdditive; }

    bool acceptsAdditive = false;
    int32_t centreX = 0, centreY = 0;
    std::vector<std::array<int32_t, 5>> lines; // x1, y1, x2, y2, width
};

} // namespace

TEST(Graphics, ClipRectIntersectsInSurfaceCoordinates)
{
    BaseGraphics g;
    g.clip.setBounds(util::RectangleNM(0, 0, 10, 10));
    // The clip covers 0 to 9 and the new rectangle starts at 10. The empty result is all zeros,
    // not an empty rectangle at (10, 10).
    g.clipRect(10, 10, 5, 5); // touching edges do not overlap
    expectRect(g.clip, 0, 0, 0, 0);

    BaseGraphics scaled;
    scaled.clip.setBounds(util::RectangleNM(0, 0, 100, 100));
    scaled.scale(2.0);
    scaled.translate(1, 0); // 2 after scaling
    // Position and size are both scaled, then the translation is added: x = 3 * 2 + 2 = 8, y = 3 *
    // 2 = 6, and 2 x 2 becomes 4 x 4.
    scaled.clipRect(3, 3, 2, 2);
    expectRect(scaled.clip, 8, 6, 4, 4);
    expectRect(scaled.getClipBounds(), 8, 6, 4, 4);
    util::Region* region = scaled.getClipRegion();
    // The clip spans x 8 to 11 and y 6 to 9, so (11, 9) is its last pixel and x = 12 is already
    // outside.
    EXPECT_TRUE(region->intersects(util::RectangleNM(11, 9, 1, 1)));
    EXPECT_FALSE(region->intersects(util::RectangleNM(12, 9, 1, 1)));
    region->release();
}

TEST(Graphics, DrawRectIsFourLinesOfWidthTwoAlongTheInnerEdges)
{
    BaseGraphics g;
    g.drawRect(10, 20, 5, 3);
    using Line = std::array<int32_t, 5>;
    // Far edges are inside the size: 10 + 5 - 1 = 14 and 20 + 3 - 1 = 22. The sides run top,
    // right, bottom, left, each starting where the one before ended.
    EXPECT_EQ(g.lines,
              (std::vector<Line>{{10, 20, 14, 20, 2}, {14, 20, 14, 22, 2}, {14, 22, 10, 22, 2}, {10, 22, 10, 20, 2}}));
}

TEST(Graphics, TransformsTruncateTowardZero)
{
    BaseGraphics g;
    g.scale(0.5, 1.0);
    // 3 * 0.5 is 1.5 and is stored as 1. Going back by 1.5 must end at 0, where rounding down
    // would give -1.
    g.translate(3, 0);
    EXPECT_EQ(g.translateX, 1);
    g.translate(-3, 0);
    EXPECT_EQ(g.translateX, 0);

    // The centre is the corner plus half the source size, 10 + (7 >> 1) = 13. The shift rounds
    // down, so a height of -3 gives 20 - 2 = 18. The 0.5 scale still set on g does not change the
    // point.
    g.drawImageTopLeft(nullptr, 10, 20, util::RectangleNM(0, 0, 7, -3), 1, 1, 0, 0);
    EXPECT_EQ(g.centreX, 13);
    EXPECT_EQ(g.centreY, 18); // -3 >> 1 is -2
}

TEST(Graphics, BalanceAlphaAndCornerColours)
{
    BaseGraphics g;
    g.setAlpha(64);
    // The alpha, 64 or 0x40, is the top byte over a mid grey.
    EXPECT_EQ(g.getBalanceColor(), 0x40808080u);
    // Values out of range end at the nearest bound: 300 is kept as 255, and -5 below gives a top
    // byte of 0.
    g.setAlpha(300);
    g.setBalanceAlpha(0x1FF);
    EXPECT_EQ(g.alpha, 255);
    EXPECT_EQ(g.getBalanceColor(), 0xFF808080u);
    g.setAlpha(-5);
    EXPECT_EQ(g.getBalanceColor(), 0x00808080u);

    g.setCornerColors(1, 2, 3, 4);
    EXPECT_EQ(g.getCornerColor(3), 4u);
    // Corners are numbered 0 to 3. Any other index tried here gives opaque grey, even though the
    // balance colour has alpha 0 at this point.
    EXPECT_EQ(g.getCornerColor(4), 0xFF808080u);
    EXPECT_EQ(g.getCornerColor(-1), 0xFF808080u);
}

TEST(Graphics, SavedStateComesBackExceptAnUnacceptedRenderMode)
{
    BaseGraphics g;
    g.translate(5, 6);
    g.color.argb = 0xFF112233;
    Graphics::GraphicsDataStorage* saved = g.saveState(nullptr);
    g.translate(1, 1);
    g.scale(3.0);
    g.color.argb = 0;
    g.setAlpha(7);
    g.clip.setBounds(util::RectangleNM(1, 2, 3, 4));
    g.renderMode = 1;
    // Restoring offers the saved render mode to setRenderMode and changes the field only if that
    // returns true. The stub refuses mode 0, so mode 1 stays while the rest comes back.
    g.restoreState(saved);
    EXPECT_EQ(g.translateX, 5);
    EXPECT_EQ(g.translateY, 6);
    EXPECT_EQ(g.scaleX, 1.0);
    EXPECT_EQ(g.color.argb, 0xFF112233u);
    // No alpha was set before the save, so this is the starting value.
    EXPECT_EQ(g.alpha, 128);
    expectRect(g.clip, 0, 0, 0, 0);
    EXPECT_EQ(g.renderMode, 1); // mode 0 refused by this graphics

    Graphics::GraphicsDataStorage* additive = g.saveState(saved);
    // The state passed in becomes the link to the one before, which lets states be stacked.
    EXPECT_EQ(additive->previous, saved);
    g.renderMode = 0;
    g.acceptsAdditive = true;
    g.restoreState(additive);
    EXPECT_EQ(g.renderMode, 1);
    // Restoring does not free a state, and deleting one leaves its previous state alone, so both
    // are deleted here.
    delete additive;
    delete saved;
}

// The graphics keeps its own reference on its font, so a font its owner
// lets go of is still there to draw with, and gone with the graphics.
TEST(Graphics, KeepsItsOwnReferenceOnTheFont)
{
    auto* first = new window::Font("Arial", 0, 16, 0, 0, 0);
    auto* second = new window::Font("Arial", 0, 20, 0, 0, 0);
    {
        BaseGraphics g;
        g.setFont(first);
        // One reference belongs to the test and one to the graphics. Setting another font gives
        // the first one's reference back, and the destructor gives back the second's.
        EXPECT_EQ(first->getReferenceCount(), 2);
        g.setFont(second);
        EXPECT_EQ(first->getReferenceCount(), 1);
        EXPECT_EQ(second->getReferenceCount(), 2);
    }
    EXPECT_EQ(second->getReferenceCount(), 1);
    first->release();
    second->release();
}

TEST(Region, AddIntersectAndTranslate)
{
    util::Region region;
    EXPECT_TRUE(region.isEmpty());
    EXPECT_FALSE(region.intersects(util::RectangleNM(0, 0, 5, 5)));
    // Moving or intersecting a region that has nothing in it must leave it empty.
    region.translate(3, 3);
    region.intersect(0, 0, 5, 5);
    EXPECT_TRUE(region.isEmpty());

    region.add(0, 0, 10, 10);
    region.add(util::RectangleNM(20, 0, 5, 5));
    // The parts now span x 100 to 109 and 120 to 124. The gap between them stays outside, so the
    // region is not just its bounding box.
    region.translate(100, 0);
    EXPECT_TRUE(region.intersects(util::RectangleNM(124, 4, 1, 1)));
    EXPECT_FALSE(region.intersects(util::RectangleNM(110, 0, 10, 10)));
    // A rectangle of no width meets nothing, even with its corner inside the region.
    EXPECT_FALSE(region.intersects(util::RectangleNM(100, 0, 0, 5)));

    util::Region copy;
    copy.add(region);
    // The handles are compared by what they hold, so the copy need not share the same object.
    EXPECT_EQ(*copy.getHandle(), *region.getHandle());

    region.intersect(100, 0, 0, 10);
    EXPECT_TRUE(region.isEmpty());
    EXPECT_FALSE(region.intersects(util::RectangleNM(100, 0, 5, 5)));
}
