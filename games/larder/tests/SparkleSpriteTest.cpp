// Larder's twinkle on its own sprite layer: it starts transparent on its
// centre, fades in over 20 frames as soon as it runs, turns its cells
// backwards when it has no speed, and is hidden once it has faded out.
#include "games/larder/SparkleSprite.h"
#include "games/larder/engine/Image.h"
#include "games/larder/engine/tests/SpriteTestSupport.h"

#include <gtest/gtest.h>

namespace {

using larder::SparkleSprite;

TEST(LarderSparkle, ATwinkleFadesInAtOnceShinesAndHidesAfterItsPeriod)
{
    auto* sparkle = new SparkleSprite;
    EXPECT_EQ(sparkle->getWidth(), 1);
    EXPECT_EQ(sparkle->getHeight(), 1);
    auto* cells = new larder::Image(40, 4, 1, false);
    sparkle->setImageGrid(cells, 10, 1);
    cells->release();

    sparkle->start(36, 100, 100, 1, 0.0, 0.0);
    EXPECT_TRUE(sparkle->isVisible());
    EXPECT_EQ(sparkle->getAlpha(), 0);
    EXPECT_EQ(sparkle->getX(), 98); // centred on its point, radius 0
    EXPECT_EQ(sparkle->getY(), 98);
    const int32_t firstCell = sparkle->getFrame();

    larder_test::step(sparkle, 0);
    EXPECT_EQ(sparkle->getTargetAlpha(), 128); // dark: the fade-in starts
    EXPECT_EQ(sparkle->getFrame(), (firstCell + 9) % 10); // a cell backwards
    int32_t frames = 1;
    while (sparkle->isVisible() && frames < 200)
        larder_test::step(sparkle, frames++);
    // One frame to begin, 36 + 0..19 of fade-in and shine, 10..19 of fade-out.
    EXPECT_GE(frames, 47);
    EXPECT_LE(frames, 76);
    EXPECT_EQ(sparkle->getX(), 98);
    sparkle->release();
}

} // namespace
