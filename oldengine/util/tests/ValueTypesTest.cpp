/*
 * Checks the small value classes for geometry and colour with hand-worked numbers, mostly at their
 * edges: touching and empty rectangles, hashes that wrap, colour components outside a byte and a
 * vector of zero length.
 */
#include "oldengine/lang/String.h"
#include "oldengine/util/ColorBase.h"
#include "oldengine/util/Dimension.h"
#include "oldengine/util/Point.h"
#include "oldengine/util/RectangleNM.h"
#include "oldengine/util/Vector3D.h"
#include "oldengine/util/tests/RectangleExpect.h"

#include <climits>
#include <gtest/gtest.h>

using util::RectangleNM;
using util_test::expectRect;

TEST(RectangleNM, ContainsItsLeftAndTopEdgesOnly)
{
    const RectangleNM r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains(0, 0));
    EXPECT_TRUE(r.contains(9, 9));
    EXPECT_FALSE(r.contains(10, 5));
    EXPECT_FALSE(r.contains(5, 10));
    EXPECT_FALSE(r.contains(-1, 5));
}

TEST(RectangleNM, IntersectAndUnion)
{
    RectangleNM touching(0, 0, 10, 10);
    // The right edge 10 is exclusive and the other rectangle starts at 10, so there is no overlap.
    touching.intersect(RectangleNM(10, 0, 5, 5));
    expectRect(touching, 0, 0, 0, 0);

    // Horizontally 5 to min(10, 15) gives width 5; vertically max(0, -5) = 0 to min(10, 3) gives
    // height 3.
    expectRect(RectangleNM(0, 0, 10, 10).intersection(RectangleNM(5, -5, 10, 8)), 5, 0, 5, 3);

    RectangleNM grown(5, 5, 2, 2);
    // The right edge is max(7, 2) = 7 and the bottom max(7, 16) = 16, so from the corner (-1, 5)
    // the size is 8 by 11.
    grown.add(RectangleNM(-1, 6, 3, 10));
    expectRect(grown, -1, 5, 8, 11);
    RectangleNM withEmpty(5, 5, 2, 2);
    // An empty rectangle still counts as a place and pulls the corner to the origin.
    withEmpty.add(RectangleNM());
    expectRect(withEmpty, 0, 0, 7, 7);
}

TEST(RectangleNM, HashAndEquality)
{
    // 10 * 256 + 10 = 2570.
    EXPECT_EQ(RectangleNM(0, 0, 10, 10).hashCode(), 2570);
    EXPECT_EQ(RectangleNM(-1, 0, 0, 0).hashCode(), INT32_MIN + 0x7F000000);
    // 300 << 24 keeps its low 32 bits, 0x2C000000, and adding -1 as 0xFFFFFFFF wraps to
    // 0x2BFFFFFF.
    EXPECT_EQ(RectangleNM(300, 0, 0, -1).hashCode(), 0x2BFFFFFF);

    RectangleNM a(1, 2, 3, 4);
    RectangleNM same(1, 2, 3, 4);
    RectangleNM other(1, 2, 3, 5);
    EXPECT_TRUE(a.equals(&same));
    EXPECT_FALSE(a.equals(&other));
    EXPECT_FALSE(a.equals(static_cast<const RectangleNM*>(nullptr)));
    EXPECT_FALSE(a.equals(static_cast<const lang::Object*>(&same))); // as an Object, identity
    EXPECT_TRUE(a.isInstanceOf("Rectangle"));
    EXPECT_FALSE(a.isInstanceOf("RectangleNM"));
    EXPECT_FALSE(util::Dimension().equals(&a));
}

TEST(ColorBase, PacksComponentsModulo256)
{
    // The constructor wraps: 300 - 256 = 44, which is 0x2C, and -1 becomes 0xFF.
    EXPECT_EQ(util::ColorBase(300, 0, 0, 255).argb, 0xFF2C0000u);
    EXPECT_EQ(util::ColorBase(1, 2, 3, -1).argb, 0xFF010203u);
    util::ColorBase colour(0x12345678u);
    // setAlpha clamps where the constructor wraps: 300 becomes 255 and -5 becomes 0.
    colour.setAlpha(300);
    EXPECT_EQ(colour.argb, 0xFF345678u);
    colour.setAlpha(-5);
    EXPECT_EQ(colour.argb, 0x00345678u);
    EXPECT_EQ(util::ColorBase::red.argb, 0xFFCC0000u);
}

TEST(Vector3D, NormalizeScaleAndRandomBetween)
{
    util::Vector3D v(3.0f, 0.0f);
    // z starts at 1, so it is set to get the length 5 of a 3-4-5 triangle. The zero vector below
    // needs its z cleared for the same reason.
    v.z = 4.0f;
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    util::Vector3D zero(0.0f, 0.0f);
    zero.z = 0.0f;
    zero.normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_FLOAT_EQ(util::Vector3D(1.0f, 2.0f).scale(2.0f).z, 2.0f);

    util::Vector3D low(1.0f, 10.0f);
    util::Vector3D high(2.0f, 20.0f);
    for (int i = 0; i < 50; ++i) {
        util::Vector3D r;
        r.setRandomBetween(low, high);
        EXPECT_GE(r.x, 1.0f);
        EXPECT_LT(r.x, 2.0f);
        EXPECT_GE(r.y, 10.0f);
        EXPECT_LT(r.y, 20.0f);
        // Both z values are 1, so the distance is 0 and whatever is drawn leaves exactly 1.
        EXPECT_EQ(r.z, 1.0f);
    }
}
