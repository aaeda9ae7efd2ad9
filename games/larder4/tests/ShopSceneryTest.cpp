// A shop level's scenery: the counters behind the dinosaur's eyes, the
// marquee and the cruise ship.
#include "games/larder4/tests/ShopFixture.h"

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

} // namespace
} // namespace larder4_test
