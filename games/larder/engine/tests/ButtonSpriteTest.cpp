/*
 * Builds buttons and rectangles from the number lists a manifest entry would give, then hovers,
 * clicks, disables or paints them and checks the state, frame, hit area or pixels that result.
 * Picture buttons come from one helper, so their tests share the same place and frames. Other
 * tests put entries at the ends of int: positions and centres are held to the plane's limit, while
 * hit areas keep their full reach. Each test releases the objects it makes.
 */
#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/Graphics.h"
#include "games/larder/engine/RectButtonSprite.h"
#include "games/larder/engine/RectSprite.h"
#include "games/larder/engine/tests/SpriteTestSupport.h"
#include "platform/system/FrameReport.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

using larder::ButtonSprite;
using larder_test::initSprite;

// A button from the entry x, y, 1, 3, 1, 0, 2, 1 over a 10 x 30 strip.
ButtonSprite* manifestButton()
{
    auto* button = new ButtonSprite();
    // One column and three rows over 10 x 30 make three frames of 10 x 10. At 5, 5 the button
    // therefore holds the point 6, 6 and not 50, 50, the two points the tests hover.
    auto* strip = new larder::Image(10, 30, 1, false);
    initSprite(button, strip, {5, 5, 1, 3, 1, 0, 2, 1});
    strip->release();
    button->getBounds();
    return button;
}

TEST(LarderButtonSprite, ManifestEntryFollowsItsStates)
{
    ButtonSprite* button = manifestButton();
    EXPECT_EQ(button->getFrame(), 0);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->mouseOver(6, 6));
    EXPECT_EQ(button->getFrame(), 1);
    EXPECT_FALSE(button->mouseOver(50, 50));
    EXPECT_EQ(button->getFrame(), 0);
    button->enable(false);
    EXPECT_EQ(button->getFrame(), 2);
    EXPECT_FALSE(button->mouseOver(6, 6));
    EXPECT_FALSE(button->hittestEnabled(6, 6));
    button->release();
}

TEST(LarderButtonSprite, StateTable)
{
    // As the rows show, 0 is disabled, 1 at rest, 2 hovered, 3 down with 4 as its hovered form,
    // and 5 and 6 are selected. Selection keeps the side it came from: 2 goes to 5 and back to 1,
    // while 3 goes to 6 and back to 3. The states 7 and -1 are out of range and ignored.
    struct Case {
        int32_t from;
        const char* action;
        int32_t to;
    } cases[] = {
        {1, "hover in", 2}, {2, "hover out", 1}, {3, "hover in", 4}, {3, "hover out", 3}, {6, "hover out", 3},
        {1, "select", 5},   {2, "select", 5},    {3, "select", 6},   {5, "unselect", 1},  {6, "unselect", 3},
        {3, "enable", 3},   {0, "enable", 1},    {2, "unload", 1},   {5, "unload", 1},    {6, "unload", 3},
        {4, "unload", 3},   {0, "hover in", 0},  {1, "state 7", 1},  {1, "state -1", 1},
    };
    for (const Case& c : cases) {
        ButtonSprite* button = manifestButton();
        button->setStateFrames(1, 0, 2, 3, -1, -2, -2);
        button->setState(c.from);
        // As a std::string, == compares the text and not pointers. An action that matches no
        // branch leaves the button in its from state.
        const std::string action = c.action;
        if (action == "hover in")
            button->mouseOver(6, 6);
        else if (action == "hover out")
            button->mouseOver(50, 50);
        else if (action == "select")
            button->setSelected(true);
        else if (action == "unselect")
            button->setSelected(false);
        else if (action == "enable")
            button->enable(true);
        else if (action == "unload")
            button->unloadImage();
        else if (action == "state 7")
            button->setState(7);
        else if (action == "state -1")
            button->setState(-1);
        EXPECT_EQ(button->getState(), c.to) << c.from << " " << c.action;
        button->release();
    }
}

TEST(LarderButtonSprite, DownStateHidesYetClicks)
{
    ButtonSprite* button = manifestButton();
    button->setState(3);
    EXPECT_FALSE(button->isVisible());
    // State 3 is not drawn here, but the hit test and the click go by the state.
    EXPECT_TRUE(button->hittestEnabled(6, 6));
    EXPECT_TRUE(button->takeClick());
    // Hiding through setVisible disables.
    button->setState(1);
    button->setVisible(false);
    EXPECT_FALSE(button->hittestEnabled(6, 6));
    button->release();
}

TEST(LarderRectButtonSprite, HiddenButEnabledStillHits)
{
    auto* button = new larder::RectButtonSprite();
    EXPECT_FALSE(initSprite(button, nullptr, {1, 2, 3}));
    EXPECT_TRUE(initSprite(button, nullptr, {10, 10, 20, 5, 1}));
    // The qualified call runs only the base class's hiding, so the button stays enabled.
    button->Sprite::setVisible(false);
    EXPECT_TRUE(button->hittestEnabled(10, 10));
    // The area covers columns 10 to 29; its far edge, 10 + 20 = 30, is already outside.
    EXPECT_FALSE(button->hittestEnabled(30, 10));
    button->setPosition(0, 0);
    EXPECT_TRUE(button->hittestEnabled(0, 0));
    EXPECT_FALSE(larder_test::step(button));
    button->release();
}

// A hot area from the manifest reaches past int's end: its far edge is
// summed wide, so the points inside it still hit.
TEST(LarderRectButtonSprite, AHotAreaAtTheEndOfIntHitsInside)
{
    struct Case {
        int32_t x, y, width, height; // the entry
        int32_t px, py;
        bool hit;
    };
    // In the first row the far edge is INT32_MAX + 90, which does not fit 32 bits. In the fourth
    // it is INT32_MIN + INT32_MAX = -1, so -2 is the last column inside. A negative width holds no
    // point.
    const Case cases[] = {
        {INT32_MAX - 10, 0, 100, 10, INT32_MAX - 5, 5, true},
        {INT32_MAX - 10, 0, 100, 10, INT32_MAX - 11, 5, false},
        {0, INT32_MAX - 10, 10, INT32_MAX, 5, INT32_MAX, true},
        {INT32_MIN, 0, INT32_MAX, 10, -2, 5, true},
        {INT32_MIN, 0, INT32_MAX, 10, -1, 5, false},
        {0, 0, -5, 10, 0, 5, false},
    };
    for (const Case& c : cases) {
        auto* button = new larder::RectButtonSprite();
        ASSERT_TRUE(initSprite(button, nullptr, {c.x, c.y, c.width, c.height}));
        EXPECT_EQ(button->hittest(c.px, c.py), c.hit) << c.px << ", " << c.py;
        EXPECT_EQ(button->hittestPixel(c.px, c.py), c.hit) << c.px << ", " << c.py;
        button->release();
    }
}

// The same far hot areas, aimed at and reported: their centre stays on the
// plane and the report sums their place with the dialog's without overflow.
TEST(LarderRectButtonSprite, AHotAreaAtTheEndOfIntIsCentredOnThePlaneAndReported)
{
    struct Case {
        int32_t x, y, width, height;
    };
    const Case cases[] = {
        {INT32_MAX - 10, INT32_MAX - 10, 100, 100},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
    };
    testing_support::TempFolder folder;
    for (const Case& c : cases) {
        auto* button = new larder::RectButtonSprite();
        ASSERT_TRUE(initSprite(button, nullptr, {c.x, c.y, c.width, c.height, larder::ButtonSprite::up}));
        // Both axes of a case lie at the same end, so the sign of x gives the side for y too.
        const int32_t side = c.x < 0 ? -util::kPlaneLimit : util::kPlaneLimit;
        EXPECT_EQ(larder::spriteCentreX(button), side) << c.x;
        EXPECT_EQ(larder::spriteCentreY(button), side) << c.y;
        larder_test::step(button);
        platform::FrameReport report((folder.path() / "frame.json").string(), "larder");
        // The dialog's 100 added to INT32_MAX - 10 goes past int's end, so the sum has to be made
        // wide.
        button->reportDrawn(report, {100, 100, util::RectangleNM(0, 0, 800, 600)});
        EXPECT_TRUE(report.endFrame(800, 600, {0, 0, 800, 600}, 0));
        button->release();
    }
}

// A stippled rectangle placed at either end of int stays on the plane and,
// far off the picture, paints nothing.
TEST(LarderRectSprite, AFarOutStippleStaysOnThePlane)
{
    auto* target = new larder::Image(3, 2, 1, false);
    larder::Graphics* g = target->getGraphics();
    for (const int32_t place : {INT32_MIN, INT32_MAX}) {
        auto* rect = new larder::RectSprite();
        // The huge size does not bring the low rectangle into view: INT32_MIN + INT32_MAX is -1,
        // still left of column 0.
        initSprite(rect, nullptr, {place, place, INT32_MAX, INT32_MAX, int32_t(0xFFFF0000u), 1, 1});
        EXPECT_EQ(rect->getX(), place < 0 ? -util::kPlaneLimit : util::kPlaneLimit);
        rect->paint(g);
        EXPECT_EQ(std::count(target->pixels(), target->pixels() + 6, 0u), 6) << place;
        rect->release();
    }
    g->release();
    target->release();
}

TEST(LarderRectSprite, StippleFromTheLastRowAndNothingWithoutAlpha)
{
    auto* target = new larder::Image(3, 2, 1, false);
    auto* rect = new larder::RectSprite();
    initSprite(rect, nullptr, {0, 0, 3, 2, int32_t(0xFFFF0000u), 1, 1});
    larder_test::step(rect);
    larder::Graphics* g = target->getGraphics();
    rect->paint(g);
    const uint32_t* p = target->pixels();
    // Column, row: (0, 1), (1, 0), (2, 1).
    EXPECT_EQ(p[1 * 3 + 0], 0xFFFF0000u);
    EXPECT_EQ(p[0 * 3 + 1], 0xFFFF0000u);
    EXPECT_EQ(p[1 * 3 + 2], 0xFFFF0000u);
    // The pattern counts from the last row, so the bottom left pixel is painted and the top left
    // one is not.
    EXPECT_EQ(p[0], 0u);
    EXPECT_EQ(p[1 * 3 + 1], 0u);
    rect->colour = 0x00FF0000u;
    // The first paint's red is wiped, so a 0 below means that the second paint left the pixel
    // alone.
    target->clearRect(0, 0, 3, 2);
    rect->paint(g);
    EXPECT_EQ(p[1 * 3 + 0], 0u);
    g->release();
    rect->release();
    target->release();
}

} // namespace
