/*
 * Checks how a picture is scaled and centred in an area, and how positions are converted between
 * the two.
 */
#include "platform/window/PictureFit.h"

#include <gtest/gtest.h>

using platform::fitPicture;
using platform::Point;
using platform::Rect;

TEST(PictureFit, APictureFitsWithItsAspectKeptAndCentred)
{
    struct Case {
        const char* name;
        int pictureWidth, pictureHeight, areaWidth, areaHeight;
        Rect picture;
        bool whole;
    };
    // The smaller of the two ratios decides the scale. For 800 x 600 in 1280 x 1024 these are 1.6
    // and about 1.71, so the picture is 1280 x 960 and (1024 - 960) / 2 = 32 rows stay free above.
    // In 640 x 400 the width 533.3 becomes 533 and the left bar 53.5 becomes 53.
    const Case cases[] = {
        {"the area's own size", 800, 600, 800, 600, {0, 0, 800, 600}, true},
        {"4:3 on a 5:4 desktop: bars above and below", 800, 600, 1280, 1024, {0, 32, 1280, 960}, false},
        {"4:3 on 16:9: bars left and right", 800, 600, 1920, 1080, {240, 0, 1440, 1080}, false},
        {"the same shape, larger", 800, 600, 1600, 1200, {0, 0, 1600, 1200}, false},
        {"a smaller area scales down", 800, 600, 640, 400, {53, 0, 533, 400}, false},
        {"an empty picture is not scaled", 0, 600, 1280, 1024, {0, 0, 1280, 1024}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::PictureFit fit = fitPicture(c.pictureWidth, c.pictureHeight, c.areaWidth, c.areaHeight);
        EXPECT_EQ(fit.picture, c.picture);
        // True means unscaled, not merely without bars: 1600 x 1200 is filled completely and still
        // gives false.
        EXPECT_EQ(fit.isWhole(), c.whole);
        EXPECT_EQ(fit.areaWidth, c.areaWidth);
        EXPECT_EQ(fit.areaHeight, c.areaHeight);
    }
}

TEST(PictureFit, PositionsGoBetweenTheAreaAndThePicture)
{
    // 800 x 600 shown 1.6 times as large, 32 pixels below the area's top.
    const platform::PictureFit fit = fitPicture(800, 600, 1280, 1024);
    EXPECT_EQ(fit.toPicture({0, 32}), (Point{0, 0}));
    // The last pixel must stay inside: 1279 / 1.6 = 799.4 gives 799, and (991 - 32) / 1.6 = 599.4
    // gives 599.
    EXPECT_EQ(fit.toPicture({1279, 991}), (Point{799, 599}));
    EXPECT_EQ(fit.toPicture({640, 512}), (Point{400, 300}));
    // On the bars the position lies outside the picture.
    EXPECT_LT(fit.toPicture({10, 5}).y, 0);
    EXPECT_GE(fit.toPicture({10, 1010}).y, 600);
    // Only this direction returns exactly, since several area pixels share one picture pixel when
    // enlarged.
    for (const Point p : {Point{0, 0}, Point{399, 299}, Point{799, 599}})
        EXPECT_EQ(fit.toPicture(fit.toArea(p)), p);
    // One to one, nothing moves.
    const platform::PictureFit same = fitPicture(800, 600, 800, 600);
    EXPECT_EQ(same.toPicture({-5, 700}), (Point{-5, 700}));
    EXPECT_EQ(same.toArea({17, 23}), (Point{17, 23}));
}
