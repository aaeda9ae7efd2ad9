// A shop level's scenery: the counters behind the dinosaur's eyes, the
// marquee and the cruise ship, where each animation sets off and at what
// pace, the reverse lightning, and a scene without the scenery's sprites.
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

// Each animation that an event (or the mouse's countdown) sets off: where
// it starts, where it goes and over how many steps, its frames, the step it
// schedules and its sound.
TEST_F(ShopExtrasTest, EachSceneryAnimationSetsOffFromItsPlaceAtItsPace)
{
    load(kFiveItems + R"(  cruiseship AnimateSprite "dot.png" 0 0 4 1
  closecloud AnimateSprite "dot.png" 0 0 4 1
  farcloud AnimateSprite "dot.png" 0 0 4 1
  blimp AnimateSprite "bubble.png" 0 0 10 1
  geiser AnimateSprite "dot.png" 0 0 4 1
  thrownfish AnimateSprite "dot.png" 0 0 4 1
  train AnimateSprite "dot.png" 1000 0 4 1
  mousefar AnimateSprite "dot.png" 0 0 4 1
)",
         kFiveTexts);
    start(1);
    struct Case {
        int32_t level;
        const char* name;
        bool moves;
        int32_t x, y, toX, toY, steps;
        int32_t frame, rate;
        bool loops;
        const char* step;
        int32_t after;
        int32_t sound;
    };
    const Case cases[] = {
        {3, "cruiseship", true, 123, 328, -687, 328, 4860, 0, 3, true, "Hide cruise ship", 4860, -1},
        {3, "cruiseship", true, 123, 328, -687, 328, 4860, 0, 3, true, "Toot cruise ship horn", 300, -1},
        {8, "closecloud", true, 0, -25, 810, -25, 4860, 0, 3, true, "Reset close cloud", 4860, -1},
        {8, "farcloud", true, 0, 0, 810, 0, 9720, 0, 6, true, "Reset far cloud", 9720, -1},
        // 120 pixels wide: 6 x 120 + 2004 steps to 10 pixels past the left edge.
        {10, "blimp", true, 324, 112, -130, 112, 2724, 0, 3, true, "Hide blimp", 2724, -1},
        {11, "geiser", false, 0, 0, 0, 0, 0, 1, 1, false, "Fade old faithful", 60, 76},
        // Four frames at three steps each, and one.
        {13, "thrownfish", false, 0, 0, 0, 0, 0, 0, 3, false, "Hide thrown fish", 13, 83},
        {16, "train", true, -190, 69, 1000, 69, 525, 0, 2, true, nullptr, 0, 24},
        {9, "mousefar", true, 426, 163, 738, 163, 55, 0, 2, true, "Scurry mouse close", 103, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shop->setLevelNumber(c.level);
        canvas->currentShop = c.level;
        shop->scenery.start();
        canvas->played.clear();
        if (c.level == 9) {
            for (int32_t i = 0; i < 1176; ++i)
                shop->scenery.step();
        } else {
            shop->scenery.event();
        }
        auto* s = dynamic_cast<sprite::AnimateSprite*>(shop->sprite(c.name));
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isVisible());
        if (c.moves) {
            EXPECT_EQ(s->x(), c.x);
            EXPECT_EQ(s->y(), c.y);
            EXPECT_EQ(s->moveTargetX, c.toX);
            EXPECT_EQ(s->moveTargetY, c.toY);
            EXPECT_EQ(s->moveFrames, c.steps);
        }
        EXPECT_EQ(s->currentFrame, c.frame);
        EXPECT_EQ(s->frameRate, c.rate);
        EXPECT_EQ(s->repeat, c.loops);
        if (c.step) {
            EXPECT_EQ(scheduledCount(c.step), c.after);
        }
        if (c.sound >= 0) {
            EXPECT_EQ(canvas->played, std::vector<int32_t>{c.sound});
        }
        // Ready for the next case of the same sprite.
        s->setVisible(false);
    }
}

} // namespace
} // namespace larder4_test
