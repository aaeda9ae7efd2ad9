/*
 * Checks particle bursts by stepping a sprite by hand through numbered updates and reading back
 * its points, bounds, visibility and painted pixels. Nothing here waits on a clock, so how long a
 * burst lives is counted in updates made. Each test builds its own sprite and gives it up with
 * release().
 */
#include "games/larder/engine/ParticleSprite.h"
#include "games/larder/engine/GraphicsI.h"
#include "games/larder/engine/tests/SpriteTestSupport.h"

#include <gtest/gtest.h>

namespace {

using larder::ParticleSprite;

TEST(LarderParticleSprite, BurstsLiveAsLongAsTheirLongestPoint)
{
    struct Case {
        int32_t type, count, lastUpdate;
    };
    const Case cases[] = {
        {ParticleSprite::ring, 180, 29}, {ParticleSprite::fountain, 180, 26}, {ParticleSprite::smallRing, 60, 24}};
    for (const auto& c : cases) {
        auto* sprite = new ParticleSprite();
        sprite->burst(c.type, ParticleSprite::white);
        sprite->setVisible(true);
        sprite->setPosition(100, 100);
        EXPECT_EQ(sprite->getCount(), c.count) << c.type;
        // Runs updates 1 to lastUpdate - 1, so 28 of them for the ring; the burst must still show
        // before its last one is made below.
        for (int32_t update = 1; update < c.lastUpdate; ++update)
            larder_test::step(sprite, update);
        EXPECT_TRUE(sprite->isVisible()) << c.type;
        // The update in which the last point dies still repaints its place.
        EXPECT_TRUE(larder_test::step(sprite, c.lastUpdate)) << c.type;
        EXPECT_TRUE(sprite->isVisible()) << c.type;
        larder_test::step(sprite, c.lastUpdate + 1);
        EXPECT_FALSE(sprite->isVisible()) << c.type;
        // With no point left the box falls back to a small one at the position: 99 is 100 - 1.
        const util::RectangleNM bounds = sprite->getBounds();
        EXPECT_EQ(bounds.x, 99);
        EXPECT_EQ(bounds.width, 4);
        sprite->release();
    }
}

TEST(LarderParticleSprite, SmallRingPairsLeadAndTrail)
{
    auto* sprite = new ParticleSprite();
    sprite->burst(ParticleSprite::smallRing, ParticleSprite::yellow);
    const auto& lead = sprite->particle(0);
    const auto& trail = sprite->particle(1);
    EXPECT_EQ(lead.colour, 0xFFFFFF00u);
    EXPECT_EQ(lead.life, 23);
    // The small ring of the test above is hidden after 25 updates, so the 48 is not a plain count
    // of updates left.
    EXPECT_EQ(trail.life, 48);
    EXPECT_GT(lead.x, trail.x);
    EXPECT_EQ(trail.y, 0);
    sprite->release();
}

TEST(LarderParticleSprite, MaskAndBlend)
{
    // Every particle sprite builds the shared tables.
    auto* sprite = new ParticleSprite();
    // The tables outlive the sprite that built them: maskAt is read after this release.
    sprite->release();
    struct MaskCase {
        int32_t column, row, intensity;
    };
    for (const auto& c :
         {MaskCase{0, 4, 255}, MaskCase{7, 4, 255}, MaskCase{0, 0, 0}, MaskCase{2, 2, 126}, MaskCase{1, 1, 30}})
        EXPECT_EQ(ParticleSprite::maskAt(c.column, c.row), c.intensity) << c.column << "," << c.row;
    // The numbers fit a weight out of 256, rounded down: 255 * 128 / 256 is 127.5 and gives 127,
    // 255 * 2 / 256 is 1.99 and gives 1.
    EXPECT_EQ(ParticleSprite::blendChannel(0, 255, 128), 127);
    EXPECT_EQ(ParticleSprite::blendChannel(255, 0, 254), 1);
    EXPECT_EQ(ParticleSprite::blendChannel(100, 100, 200), 100);
}

TEST(LarderParticleSprite, PaintsWholePointsIntoImagesOnly)
{
    auto* target = new larder::Image(40, 40, 1, true);
    auto* sprite = new ParticleSprite();
    sprite->burst(ParticleSprite::smallRing, ParticleSprite::white);
    sprite->setVisible(true);
    sprite->setPosition(20, 20);
    larder_test::step(sprite);
    larder::Graphics* g = target->getGraphics();
    sprite->paint(g);
    g->dispose();
    g->release();
    int32_t lit = 0;
    for (int32_t i = 0; i < 40 * 40; ++i)
        lit += target->pixels()[i] != 0 ? 1 : 0;
    // Without a lit pixel the edge check below would pass on an empty picture.
    EXPECT_GT(lit, 0);
    // Nothing near the edge: points that would cross it are left out whole.
    for (int32_t i = 0; i < 40; ++i)
        EXPECT_EQ(target->pixels()[i * 40 + 39], 0u) << i;
    sprite->release();
    target->release();
}

TEST(LarderParticleSprite, DampingTruncatesTowardZero)
{
    auto* sprite = new ParticleSprite();
    sprite->burst(ParticleSprite::ring, ParticleSprite::white);
    // Every velocity shrinks in size and never changes sign.
    const int32_t before = sprite->particle(7).vx;
    sprite->updateAll();
    const int32_t after = sprite->particle(7).vx;
    EXPECT_LE(std::abs(after), std::abs(before));
    // The cast drops the fraction: -21 * 0.95 is -19.95 and gives -19, where rounding down would
    // give -20.
    EXPECT_EQ(after, int32_t(before * 0.95));
    sprite->release();
}

} // namespace
