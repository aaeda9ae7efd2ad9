/*
 * Checks Region's set operations and queries by comparing whole rectangle lists. This works
 * because the canonical form gives each area exactly one list, so a missed merge fails even where
 * the covered pixels are right.
 */
#include "platform/gdi/Region.h"

#include <gtest/gtest.h>

using platform::gdi::Rect;
using platform::gdi::Region;

namespace {

Region regionOf(std::initializer_list<Rect> rects)
{
    // Unites one rectangle at a time in the order given, which lets a test reach the same area by
    // different routes.
    Region r;
    for (const Rect& rect : rects)
        r.unite(Region(rect));
    return r;
}

struct CombineCase {
    const char* name;
    Region a;
    Region b;
    std::vector<Rect> united;
    std::vector<Rect> intersected;
    std::vector<Rect> subtracted; // a minus b
};

} // namespace

TEST(Region, CombinesIntoCanonicalRectangleLists)
{
    // In the first case the edges at y = 0, 5, 10 and 15 cut the union into three bands. The
    // difference loses the last band, and its middle band shrinks to columns 0 to 4.
    const CombineCase cases[] = {
        {"overlapping squares",
         Region({0, 0, 10, 10}),
         Region({5, 5, 15, 15}),
         {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}},
         {{5, 5, 10, 10}},
         {{0, 0, 10, 5}, {0, 5, 5, 10}}},
        {"side by side merge", Region({0, 0, 10, 10}), Region({10, 0, 20, 10}), {{0, 0, 20, 10}}, {}, {{0, 0, 10, 10}}},
        {"stacked merge", Region({0, 0, 10, 5}), Region({0, 5, 10, 10}), {{0, 0, 10, 10}}, {}, {{0, 0, 10, 5}}},
        {"hole punched",
         Region({0, 0, 9, 9}),
         Region({3, 3, 6, 6}),
         {{0, 0, 9, 9}},
         {{3, 3, 6, 6}},
         {{0, 0, 9, 3}, {0, 3, 3, 6}, {6, 3, 9, 6}, {0, 6, 9, 9}}},
        {"disjoint", Region({0, 0, 2, 2}), Region({5, 0, 7, 2}), {{0, 0, 2, 2}, {5, 0, 7, 2}}, {}, {{0, 0, 2, 2}}},
        {"with empty", Region({1, 1, 4, 4}), Region(), {{1, 1, 4, 4}}, {}, {{1, 1, 4, 4}}},
    };
    for (const CombineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The operations change the region they are called on, so each one starts from its own
        // copy of a.
        Region u = c.a, i = c.a, d = c.a;
        u.unite(c.b);
        i.intersect(c.b);
        d.subtract(c.b);
        EXPECT_EQ(u.rects(), c.united);
        EXPECT_EQ(i.rects(), c.intersected);
        EXPECT_EQ(d.rects(), c.subtracted);
    }
}

TEST(Region, SameAreaGivesSameListWhateverTheOrderOfUnion)
{
    const Region a = regionOf({{0, 0, 4, 4}, {4, 0, 8, 4}, {0, 4, 8, 8}});
    // The last rectangle closes the gap between two separate bands, and all three must then become
    // one.
    const Region b = regionOf({{0, 4, 8, 8}, {0, 0, 8, 2}, {0, 2, 8, 4}});
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.rects(), (std::vector<Rect>{{0, 0, 8, 8}}));
}

TEST(Region, OffsetBoundsAndQueries)
{
    Region r = regionOf({{0, 0, 2, 2}, {10, 10, 12, 13}});
    r.offset(5, -1);
    EXPECT_EQ(r.rects(), (std::vector<Rect>{{5, -1, 7, 1}, {15, 9, 17, 12}}));
    // The bounds also span the empty space between the two rectangles.
    EXPECT_EQ(r.bounds(), (Rect{5, -1, 17, 12}));
    EXPECT_TRUE(r.contains(5, -1));
    EXPECT_FALSE(r.contains(7, 0)); // right edges are outside
    EXPECT_TRUE(r.intersects({16, 11, 30, 30}));
    // This one lies within the bounds but in the gap between the rectangles, so a test against the
    // bounds alone would get it wrong.
    EXPECT_FALSE(r.intersects({8, 2, 14, 8}));
    EXPECT_FALSE(r.intersects({5, -1, 5, 1})); // zero width

    Region emptied = r;
    // A rectangle of zero width makes an empty region, and intersecting with that leaves nothing.
    emptied.intersect(Region({0, 0, 0, 10}));
    EXPECT_TRUE(emptied.isEmpty());
    EXPECT_FALSE(emptied.intersects({0, 0, 100, 100}));
    EXPECT_EQ(emptied.bounds(), Rect{});
}
