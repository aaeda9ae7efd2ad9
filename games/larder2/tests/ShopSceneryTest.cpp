// A shop's scenery: the animations each shop plays, its drifting clouds, and
// how often its scenery events come.
#include "games/larder2/tests/ShopFixture.h"
#include "oldengine/sprite/AnimateSprite.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace larder2_test {
namespace {

TEST_F(ShopTest, SceneryAnimationsPlayAsTheirShopAsks)
{
    load(kFiveItems + R"(  ambientAnim1 AnimateSprite "dot.png" 600 400 4 1 0
  CloudFar AnimateSprite "dot.png" 0 0 4 1 0
  CloudClose AnimateSprite "dot.png" 0 0 4 1 0
)",
         kFiveTexts);
    start(2);
    auto* anim = dynamic_cast<sprite::AnimateSprite*>(shop->sprite("ambientAnim1"));
    ASSERT_NE(anim, nullptr);
    // The frames shown, step by step, until the animation stops.
    auto play = [&](int32_t shopNumber) {
        shop->setShopNumber(shopNumber);
        anim->setFrame(0);
        canvas->sounds.clear();
        shop->playSceneryEvent();
        EXPECT_EQ(count(shopNumber + 5), 1) << shopNumber;
        std::vector<int32_t> frames;
        for (int32_t i = 0; i < 400 && anim->isPlaying(); ++i) {
            steps(1);
            frames.push_back(anim->currentFrame);
        }
        EXPECT_FALSE(anim->isPlaying()) << shopNumber;
        return frames;
    };
    auto returnsToFirst = [](const std::vector<int32_t>& frames) {
        int32_t n = 0;
        for (size_t i = 1; i < frames.size(); ++i)
            n += frames[i] == 0 && frames[i - 1] != 0;
        return n;
    };

    // Shop 11: round the four frames two to four times, a frame every 2
    // steps, ending on the last.
    for (int32_t run = 0; run < 6; ++run) {
        const std::vector<int32_t> frames = play(11);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.back(), 3);
        const int32_t rounds = returnsToFirst(frames) + 1;
        EXPECT_GE(rounds, 2);
        EXPECT_LE(rounds, 4);
        for (size_t i = 2; i < frames.size(); ++i)
            EXPECT_FALSE(frames[i] != frames[i - 1] && frames[i - 1] != frames[i - 2]) << "two changes in a row";
    }
    // Shops 9 and 4: up and back down, once and eleven times.
    for (const auto& [shopNumber, bounces] : {std::pair{9, 1}, std::pair{4, 11}}) {
        const std::vector<int32_t> frames = play(shopNumber);
        EXPECT_EQ(returnsToFirst(frames), bounces) << shopNumber;
        EXPECT_EQ(*std::max_element(frames.begin(), frames.end()), 3) << shopNumber;
        EXPECT_EQ(frames.back(), 0) << shopNumber;
    }

    // An event plays the animation as the data shows it: one the data
    // hides stays hidden (a shop without its animation), its sound heard.
    anim->setVisible(false);
    for (int32_t shopNumber : {11, 9, 4}) {
        play(shopNumber);
        EXPECT_FALSE(anim->isVisible()) << shopNumber;
    }

    // Shop 9's clouds drift right from the left edge, the far one half as
    // fast, its frames half as often.
    shop->setShopNumber(9);
    shop->initScenery();
    sprite::SpriteBase* far = shop->sprite("CloudFar");
    sprite::SpriteBase* close = shop->sprite("CloudClose");
    EXPECT_EQ(far->x(), -25);
    EXPECT_EQ(close->x(), -300);
    auto changes = [](std::vector<int32_t>& seen, sprite::SpriteBase* s) {
        const int32_t frame = static_cast<sprite::AnimateSprite*>(s)->currentFrame;
        if (seen.empty() || seen.back() != frame)
            seen.push_back(frame);
    };
    std::vector<int32_t> farFrames;
    std::vector<int32_t> closeFrames;
    for (int32_t i = 0; i < 120; ++i) {
        steps(1);
        changes(farFrames, far);
        changes(closeFrames, close);
    }
    EXPECT_NEAR(far->x() + 25, 10, 1);
    EXPECT_NEAR(close->x() + 300, 20, 1);
    EXPECT_EQ(far->y(), -6);
    EXPECT_EQ(close->y(), 15);
    EXPECT_NEAR(int32_t(farFrames.size()), 20, 1);
    EXPECT_NEAR(int32_t(closeFrames.size()), 40, 1);
}

TEST_F(ShopTest, SceneryEventsComeEveryFewSecondsInShopsFourNineAndEleven)
{
    load(kFiveItems, kFiveTexts);
    start(2);
    struct Case {
        int32_t shopNumber;
        int32_t soonest;
        int32_t latest;
    };
    const Case cases[] = {{4, 25, 50}, {9, 20, 40}, {11, 20, 35}, {3, 0, 0}};
    for (const Case& c : cases) {
        shop->setShopNumber(c.shopNumber);
        shop->timeLeft = 200;
        shop->nextSceneryEvent = 200;
        for (int32_t i = 0; i < 50; ++i) {
            shop->scheduleSceneryEvent();
            EXPECT_GE(200 - shop->nextSceneryEvent, c.soonest) << c.shopNumber;
            EXPECT_LE(200 - shop->nextSceneryEvent, c.latest) << c.shopNumber;
        }
    }
}

} // namespace
} // namespace larder2_test
