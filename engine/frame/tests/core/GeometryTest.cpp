/*
 * Pins down the edge behaviour of the geometry helpers: the sign of a wrapped float, half-open
 * rectangles, and the nearest point on a segment including a segment of no length.
 */
#include "engine/frame/core/Geometry.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

TEST(WrapFloat, KeepsTheDivisorsSign)
{
    struct Case {
        float value, divisor, result;
    };
    // The result lies between zero and the divisor: -1 + 360 gives 359, while 10 with divisor -360
    // gives 10 - 360 = -350.
    const Case cases[] = {
        {-1, 360, 359}, {370, 360, 10}, {-370, -360, -10}, {10, -360, -350},
        {720, 360, 0},  {0, 360, 0},    {-360, 360, 0},    {359.5f, 360, 359.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(wrapFloat(c.value, c.divisor), c.result) << c.value << " mod " << c.divisor;
}

TEST(Rect, EdgesAndEmptyRectangles)
{
    // Position and size, so x covers 10 up to but not including 40, and y covers 20 up to but not
    // including 60.
    Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.contains(10, 20));
    EXPECT_FALSE(r.contains(40, 30));
    EXPECT_FALSE(r.contains(20, 60));
    EXPECT_TRUE(r.intersects(39, 59, 5, 5));
    EXPECT_FALSE(r.intersects(40, 20, 5, 5)); // touching on the right
    EXPECT_FALSE(r.intersects(5, 20, 5, 5)); // touching on the left
    EXPECT_FALSE(r.intersects(15, 25, -1, 5));
    EXPECT_FALSE((Rect{10, 20, 0, 40}).intersects(15, 25, 5, 5));
    EXPECT_TRUE(r.intersects(Rect{0, 0, 100, 100}));
    EXPECT_FALSE(r.intersects(Rect{0, 0, 0, 100}));
}

TEST(NearestPointOnSegment, ClampsToTheEnds)
{
    Point_t<float> a{0, 0}, b{10, 0}, out;
    // The sign tells which end was passed: negative before a, positive beyond b, zero when the
    // projection falls between them.
    EXPECT_LT(nearestPointOnSegment(a, b, &out, {-3, 4}), 0);
    EXPECT_EQ(out, a);
    EXPECT_GT(nearestPointOnSegment(a, b, &out, {12, 1}), 0);
    EXPECT_EQ(out, b);
    EXPECT_EQ(nearestPointOnSegment(a, b, &out, {4, 7}), 0);
    EXPECT_EQ(out, (Point_t<float>{4, 0}));
    EXPECT_EQ(nearestPointOnSegment(a, b, nullptr, {4, 7}), 0);
    EXPECT_EQ(nearestPointOnSegment(a, a, &out, a), 0);
    EXPECT_EQ(out, a); // a point segment gives its point, not NaN
    EXPECT_FLOAT_EQ(distance(1, 1, 4, 5), 5);
}

} // namespace
} // namespace Vantor
