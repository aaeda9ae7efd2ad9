// A shop level's scenery: the counters behind the dinosaur's eyes, the
// marquee and the cruise ship, the reverse lightning, and a scene without
// the scenery's sprites.
#include "games/larder4/tests/ShopFixture.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/window/ImageBase.h"

#include <utility>
#include <vector>

namespace larder4_test {
namespace {

TEST_F(ShopExtrasTest, SceneryCountersRunTheirSequences)
{
    load(kFiveItems + "  dinoeyes Sprite \"dot.png\" 0 0\n  marqueelights AnimateSprite \"bubble.png\" 0 40 12 1\n"
             + "  cruiseship AnimateSprite \"dot.png\" 0 0 1 1\n",
         kFiveTexts);
    start(1);
    // The dinosaur's eyes.
    shop->setLevelNumber(6);
    shop->scenery.start();
    shop->scenery.startDinoEyes();
    std::vector<int32_t> open;
    for (int32_t n = 99; n >= 0; --n) {
        shop->scenery.step();
        if (shop->sprite("dinoeyes")->isVisible())
            open.push_back(n);
    }
    std::vector<int32_t> expected;
    for (const auto& [from, to] : {std::pair{90, 86}, std::pair{70, 61}, std::pair{45, 26}})
        for (int32_t n = from; n >= to; --n)
            expected.push_back(n);
    EXPECT_EQ(open, expected);

    // A 100-pixel marquee wipes in over 25 steps and out over 25.
    canvas->currentShop = 5;
    shop->setLevelNumber(5);
    shop->scenery.event();
    int32_t in = 0, out = 0;
    while (shop->scenery.marqueeRunning && in + out < 200) {
        const int32_t before = shop->scenery.marqueeWidth;
        shop->scenery.step();
        (shop->scenery.marqueeWidth > before ? in : out) += 1;
    }
    EXPECT_EQ(in, 25);
    EXPECT_EQ(out, 25);

    // No second ship while one shows.
    shop->setLevelNumber(3);
    shop->scenery.start();
    shop->scenery.event();
    EXPECT_EQ(scheduledCount("Hide cruise ship"), 4860);
    shop->sprite("cruiseship")->setPosition(5, 5);
    shop->scenery.event();
    EXPECT_EQ(shop->sprite("cruiseship")->x(), 5);
}

// Each reverse strike mirrors its picture again, so two in a row face
// opposite ways.
TEST_F(ShopExtrasTest, TwoReverseStrikesInARowFaceOppositeWays)
{
    // Without "alamolightning" every strike is a reverse one.
    load(kFiveItems + "  alamolightningreverse AnimateSprite \"halves.png\" 0 0 1 1\n", kFiveTexts, 2, "",
         {{"halves.png", testing_support::makePng(2, 1, {0xFFFF0000u, 0xFF0000FFu})}});
    start(1);
    shop->setLevelNumber(4);
    shop->scenery.start();
    auto* strike = dynamic_cast<sprite::AnimateSprite*>(shop->sprite("alamolightningreverse"));
    ASSERT_NE(strike, nullptr);
    std::vector<uint32_t> leftPixels;
    for (int32_t i = 0; i < 2; ++i) {
        shop->scenery.event();
        ASSERT_TRUE(strike->isVisible()) << i;
        leftPixels.push_back(strike->image->getData()[0]);
        // As "Hide reverse lightning" does.
        strike->setVisible(false);
    }
    EXPECT_NE(leftPixels[0], leftPixels[1]);
}

// A scene without the scenery's sprites: every level's events and counters
// run and show nothing (level 1's shower is no sprite of the scene).
TEST_F(ShopExtrasTest, AShopWithoutItsScenerySpritesRunsItsEventsWithoutEffect)
{
    load(kFiveItems, kFiveTexts);
    start(1);
    auto shown = [this] {
        std::vector<sprite::SpriteBase*> visible;
        for (int32_t i = 0; i < shop->childCount(); ++i) {
            sprite::SpriteBase* child = shop->childAt(i);
            if (child && child->isVisible() && child != shop->confetti)
                visible.push_back(child);
            lang::release(child);
        }
        return visible;
    };
    const std::vector<sprite::SpriteBase*> before = shown();
    for (int32_t level = 1; level <= 16; ++level) {
        SCOPED_TRACE(level);
        shop->setLevelNumber(level);
        canvas->currentShop = level;
        shop->scenery.start();
        shop->scenery.event();
        shop->scenery.startDinoEyes();
        shop->scenery.startGrass();
        for (int32_t i = 0; i < 1200; ++i)
            shop->scenery.step();
        EXPECT_EQ(shown(), before);
    }
}

} // namespace
} // namespace larder4_test
