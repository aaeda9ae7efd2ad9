/*
 * Checks Bezier points and whole curves against values worked out by hand, for one, two, three and
 * no control points.
 */
#include "platform/gdi/BezierCurve.h"

#include <gtest/gtest.h>

using platform::gdi::bezierCurve;
using platform::gdi::bezierPoint;
using platform::gdi::Point;

TEST(BezierCurve, TwoControlPointsGiveAStraightLineOf51Segments)
{
    const Point controls[] = {{0, 0}, {100, 50}};
    const std::vector<Point> points = bezierCurve(controls, 1.0, 10, 20);
    ASSERT_EQ(points.size(), 52u);
    EXPECT_EQ(points.front(), (Point{10, 20}));
    EXPECT_EQ(points[1], (Point{10, 20})); // the curve starts where the move went
    EXPECT_EQ(points.back(), (Point{110, 70}));
    for (const Point& p : points)
        EXPECT_NEAR(p.y - 20, (p.x - 10) / 2.0, 1.0);
    // Index 0 is the move and index 1 is t = 0, so index i stands for t = (i - 1) / 50, and 25 /
    // 50 is halfway.
    EXPECT_EQ(points[26], (Point{10 + 50, 20 + 25})); // t = 0.5
}

TEST(BezierCurve, ScaleAppliesToPointsAndDegreeFollowsTheCount)
{
    const Point controls[] = {{0, 0}, {50, 100}, {100, 0}};
    // The weights at t = 0.5 are 1/4, 1/2, 1/4: x = 25 + 25 = 50 and y = 100 / 2 = 50.
    EXPECT_EQ(bezierPoint(controls, 2, 1.0, 0.5), (Point{50, 50}));
    EXPECT_EQ(bezierPoint(controls, 2, 2.0, 0.5), (Point{100, 100}));
    const std::vector<Point> points = bezierCurve(controls, 2.0, 0, 0);
    EXPECT_EQ(points.back(), (Point{200, 0}));
    EXPECT_EQ(points[26], (Point{100, 100}));

    const Point single[] = {{7, 9}};
    EXPECT_EQ(bezierCurve(single, 1.0, 0, 0), std::vector<Point>(52, Point{7, 9}));
    EXPECT_TRUE(bezierCurve({}, 1.0, 0, 0).empty());
}
