// The shop scenes' own sprites: butterflies and their maker, fireflies and
// the jiggle of the hidden items.
#include "games/larder4/AmbientAnimManager.h"
#include "games/larder4/AmbientButterfly.h"
#include "games/larder4/Fireflies.h"
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/ShopItemSprite.h"
#include "oldengine/util/Hashtable.h"
#include "oldengine/window/ImageWin32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

bool step(sprite::SpriteBase& s, int32_t frame)
{
    util::RectangleNM rect;
    return s.update(frame, rect, nullptr);
}

window::ImageBase* picture(int32_t w, int32_t h)
{
    auto* image = new window::ImageWin32(w, h, 1, false);
    std::fill(image->getData(), image->getData() + w * h, 0xFF40A040u);
    return image;
}

TEST(ButterflyTest, NoButterflySpriteMakesNoButterfly)
{
    auto* canvas = new larder4::Larder4Canvas;
    larder4::AmbientAnimManager manager(*canvas);
    EXPECT_EQ(manager.spawnButterfly(), nullptr);
    canvas->release();
}

// Data with only some of the five templates still gives a butterfly on
// every call: a drawn name the data lacks falls back to one it has.
TEST(ButterflyTest, AMissingTemplateFallsBackToOneTheDataHas)
{
    auto* canvas = new larder4::Larder4Canvas;
    window::ImageBase* wings = picture(60, 30);
    auto* only = new sprite::AnimateSprite(wings, 2, 1);
    wings->release();
    canvas->bringToFront("Butterfly_3", only, -1);
    larder4::AmbientAnimManager manager(*canvas);
    for (int32_t i = 0; i < 20; ++i) {
        larder4::AmbientButterfly* butterfly = manager.spawnButterfly();
        ASSERT_NE(butterfly, nullptr) << i;
        EXPECT_EQ(butterfly->image, only->image);
        EXPECT_EQ(butterfly->cellCount(), 2);
        butterfly->release();
    }
    only->release();
    canvas->release();
}

TEST(ButterflyTest, ButterfliesDriftSidewaysAndLeaveForGood)
{
    window::ImageBase* wings = picture(120, 30);
    auto* wingTemplate = new sprite::AnimateSprite(wings, 4, 1);
    wings->release();
    for (int32_t i = 0; i < 20; ++i) {
        auto* butterfly = new larder4::AmbientButterfly(wingTemplate);
        EXPECT_GE(butterfly->scale, 0.45);
        EXPECT_LE(butterfly->scale, 1.0);
        butterfly->placeRandomly();
        EXPECT_GE(butterfly->y(), butterfly->yMin);
        EXPECT_LE(butterfly->y(), butterfly->yMax);
        butterfly->setPosition(400, 300);
        for (int32_t frame = 1; frame <= 60 && butterfly->isVisible(); ++frame) {
            const int32_t x = butterfly->x();
            step(*butterfly, frame);
            EXPECT_GE(butterfly->speedX, 1.0);
            // A new flight may start below a pixel a frame; it never turns
            // back without a flip.
            if (butterfly->isVisible()) {
                EXPECT_TRUE(butterfly->flipped ? butterfly->x() <= x : butterfly->x() >= x) << frame;
            }
        }
        // Past x 801 it hides and flies no more. A new flight may turn it
        // back on this very step (at most 8 px a step), so it starts
        // far enough out to be past the edge either way.
        butterfly->setVisible(true);
        butterfly->flipped = false;
        butterfly->setPosition(820, 300);
        step(*butterfly, 100);
        EXPECT_FALSE(butterfly->isVisible());
        const int32_t gone = butterfly->x();
        step(*butterfly, 101);
        EXPECT_EQ(butterfly->x(), gone);
        butterfly->release();
    }
    wingTemplate->release();
}

// The smallest butterflies keep high and slow, the largest low and fast;
// a startled one climbs at 1.85 to 6.75 pixels a step, faster sideways.
TEST(ButterflyTest, SizeSetsTheBandAndSpeedAndAStartleFliesFaster)
{
    window::ImageBase* wings = picture(120, 30);
    auto* wingTemplate = new sprite::AnimateSprite(wings, 4, 1);
    wings->release();
    struct Band {
        int32_t yMin;
        int32_t yMax;
        int32_t speedClass;
    };
    // By scale: the two ends of the range.
    std::map<double, Band> seen;
    for (int32_t i = 0; i < 3000 && seen.size() < 2; ++i) {
        auto* butterfly = new larder4::AmbientButterfly(wingTemplate);
        if (butterfly->scale == 0.45 || butterfly->scale == 1.0) {
            seen[butterfly->scale] = {butterfly->yMin, butterfly->yMax, butterfly->speedClass};
            const int32_t a = int32_t(butterfly->speedClass * 1.5);
            for (int32_t startle = 0; startle < 50; ++startle) {
                butterfly->startle();
                EXPECT_GE(butterfly->speedY, 1.85 - 1e-9);
                EXPECT_LE(butterfly->speedY, 6.75 + 1e-9);
                EXPECT_GE(butterfly->speedX, (a - butterfly->speedClass) / 10.0 - 1e-9);
                EXPECT_LE(butterfly->speedX, (2 * a - butterfly->speedClass) / 10.0 + 1e-9);
            }
        }
        butterfly->release();
    }
    wingTemplate->release();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0.45].yMin, 50);
    EXPECT_EQ(seen[0.45].yMax, 175);
    EXPECT_EQ(seen[0.45].speedClass, 32);
    EXPECT_EQ(seen[1.0].yMin, 375);
    EXPECT_EQ(seen[1.0].yMax, 525);
    EXPECT_EQ(seen[1.0].speedClass, 80);
}

TEST(FirefliesTest, TheOrbitShrinksWhileTheCentreGlidesAndTheLifeEndsInAFade)
{
    auto* firefly = new larder4::Fireflies;
    window::ImageBase* dot = picture(4, 4);
    firefly->setImage(dot);
    dot->release();
    firefly->setOrbit(100, 100, 60, 0, 1);
    firefly->setStepsLeft(100);
    firefly->moveTo(400, 100, 0);
    step(*firefly, 1);
    EXPECT_DOUBLE_EQ(firefly->radius, 27.0);
    step(*firefly, 2);
    EXPECT_DOUBLE_EQ(firefly->radius, 27.0);

    // A target on the centre only sets the delay.
    firefly->setOrbit(100, 100, 60, 0, 1);
    firefly->moveTo(100, 100, 5);
    step(*firefly, 3);
    EXPECT_DOUBLE_EQ(firefly->radius, 60.0);
    EXPECT_EQ(firefly->delay, 4);

    // Three steps of life: the fade starts in the third update.
    firefly->reset();
    firefly->setVisible(true);
    firefly->setStepsLeft(3);
    firefly->setFadeFrames(5);
    step(*firefly, 4);
    step(*firefly, 5);
    EXPECT_EQ(firefly->alphaFrames > 1, false);
    step(*firefly, 6);
    EXPECT_EQ(firefly->stepsLeft, 0);
    EXPECT_EQ(int32_t(firefly->colorTarget.argb >> 24), 0);
    firefly->release();
}

TEST(ShopItemSpriteTest, AJigglingItemStaysWithinAPixelAndReturnsExactly)
{
    auto* item = new larder4::ShopItemSprite;
    window::ImageBase* image = picture(20, 20);
    item->setImage(image);
    image->release();
    item->setPosition(300, 200);
    item->setHome();
    item->setJiggle(true);
    for (int32_t frame = 1; frame <= 200; ++frame) {
        step(*item, frame);
        EXPECT_LE(std::abs(item->x() - 300), 1);
        EXPECT_LE(std::abs(item->y() - 200), 1);
    }
    item->setJiggle(false);
    EXPECT_EQ(item->x(), 300);
    EXPECT_EQ(item->y(), 200);
    // Hiding a jiggling item puts it back too.
    item->setJiggle(true);
    for (int32_t frame = 1; frame <= 9; ++frame)
        step(*item, frame);
    item->setVisible(false);
    EXPECT_FALSE(item->jiggling);
    EXPECT_EQ(item->x(), 300);
    EXPECT_EQ(item->y(), 200);
    item->release();
}

} // namespace
