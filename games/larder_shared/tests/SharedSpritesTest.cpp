// The shared sprites: the confetti shower of both games, the sparkle and
// the fader's wipe.
#include "games/larder_shared/FaderSprite.h"
#include "games/larder_shared/RainSprite.h"
#include "games/larder_shared/SparkleSprite.h"
#include "oldengine/window/ImageWin32.h"
#include "platform/system/MsvcRand.h"
#include "testing/ArchiveFixture.h"
#include "testing/ImageFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using larder_shared::RainSprite;

namespace {

// Runs one update with an empty rectangle and a null third argument, and hands back what update()
// returned. Frame numbers come from the caller, and the tests count them upwards for a given
// sprite.
bool step(sprite::SpriteBase& s, int32_t frame)
{
    util::RectangleNM rect;
    return s.update(frame, rect, nullptr);
}

class ConfettiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three pictures, iconfetti1 to iconfetti3, match the "+iconfetti" prefix the tests pass
        // to setUp(). The pixel vector has to hold width times height entries: 112 x 8 = 896.
        lang_test::ArchiveFixture::Items items;
        for (int32_t t = 1; t <= 3; ++t)
            items.emplace_back("iconfetti" + std::to_string(t),
                               testing_support::makePng(112, 8, std::vector<uint32_t>(896, 0xFFE04040u)));
        archive.open(items);
    }

    lang_test::ArchiveFixture archive;
};

TEST_F(ConfettiTest, AShowerNeverSetUpDoesNothing)
{
    auto* rain = new RainSprite;
    rain->setVisible(true);
    EXPECT_FALSE(step(*rain, 1));
    EXPECT_TRUE(rain->pieces.empty());
    rain->release();
}

TEST_F(ConfettiTest, PiecesFallByTheirNumberAndLeaveForGood)
{
    auto* rain = new RainSprite(larder_shared::kLarder4Rain);
    rain->setUp("+iconfetti", 3);
    ASSERT_EQ(rain->pieces.size(), 50u);
    // Starting heights differ from piece to piece, so they are kept here and the fall is checked
    // as a difference, not as a fixed height.
    std::vector<int32_t> before;
    for (sprite::AnimateSprite* piece : rain->pieces) {
        EXPECT_GE(piece->x(), 600);
        EXPECT_LE(piece->x(), 800);
        EXPECT_LE(piece->y(), 0);
        EXPECT_GE(piece->y(), -599);
        before.push_back(piece->y());
    }
    step(*rain, 1);
    // The fall repeats every three pieces: piece 0 moves 1 pixel, piece 1 moves 2, piece 2 moves 3
    // and piece 3 moves 1 again.
    for (int32_t i = 0; i < 50; ++i)
        EXPECT_EQ(rain->pieces[size_t(i)]->y() - before[size_t(i)], i % 3 + 1) << i;
    // Piece 0 falls a pixel a frame: it leaves below 600 and stays hidden.
    sprite::AnimateSprite* first = rain->pieces[0];
    first->setPosition(first->x(), 600);
    step(*rain, 2);
    EXPECT_FALSE(first->isVisible());
    // Read after the update that hid the piece, so the next update shows that a hidden piece is no
    // longer moved.
    const int32_t gone = first->y();
    step(*rain, 3);
    EXPECT_EQ(first->y(), gone);
    rain->release();
}

TEST_F(ConfettiTest, LarderTwosShowerIsTintedAndEndless)
{
    auto* rain = new RainSprite(larder_shared::kLarder2Rain);
    rain->setUp("+iconfetti", 0);
    ASSERT_EQ(rain->pieces.size(), 300u);
    // Checking the last index shows that the tint reaches the whole list, not just its first
    // pieces.
    EXPECT_EQ(rain->pieces[299]->colorBalance.argb, 0x80CAAA88u);
    sprite::AnimateSprite* last = rain->pieces[299];
    // From 598 a single update carries the piece past the bottom and puts it back at -62, above
    // the screen and still visible, where the other shower would hide it.
    last->setPosition(100, 598);
    step(*rain, 1);
    EXPECT_TRUE(last->isVisible());
    EXPECT_EQ(last->y(), -62);
    rain->release();
}

// Each picture read may take the memory of the largest picture the
// decoders accept: the pieces of one type read theirs once, in either
// game's shower.
TEST_F(ConfettiTest, PiecesOfOneTypeShareOnePicture)
{
    for (const larder_shared::RainVariant* variant : {&larder_shared::kLarder4Rain, &larder_shared::kLarder2Rain}) {
        auto* rain = new RainSprite(*variant);
        rain->setUp("+iconfetti", 0);
        // The set compares addresses, so the same picture read twice counts as two. One read for
        // each piece would give 50 or 300 entries instead of at most 3.
        std::set<window::ImageBase*> pictures;
        for (sprite::AnimateSprite* piece : rain->pieces) {
            ASSERT_NE(piece->image, nullptr);
            pictures.insert(piece->image);
        }
        EXPECT_LE(pictures.size(), 3u) << variant->pieces << " pieces";
        rain->release();
    }
}

TEST(SparkleTest, APeriodOf36HidesTheSparkle47To76FramesAfterTheStart)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // Seeding has to come before start(), so that each run draws from its own repeatable
        // sequence.
        platform::msvcSrand(seed);
        auto* sparkle = new larder_shared::SparkleSprite;
        sparkle->start(36, 100, 100, 1, 0.0, 0.0);
        int32_t frames = 0;
        // The cap of 200 ends the loop for a sparkle that never hides, and the upper bound of 76
        // then fails. The count includes the update that hides it.
        while (sparkle->isVisible() && frames < 200)
            step(*sparkle, ++frames);
        EXPECT_GE(frames, 47) << seed;
        EXPECT_LE(frames, 76) << seed;
        sparkle->release();
    }
}

TEST(SparkleTest, ASparkleWithoutSpeedTurnsBackwardsInPlace)
{
    auto* sparkle = new larder_shared::SparkleSprite;
    sparkle->start(75, 200, 150, 1, 0.0, 0.0);
    EXPECT_EQ(sparkle->step, -1);
    for (int32_t frame = 1; frame <= 30; ++frame) {
        step(*sparkle, frame);
        EXPECT_EQ(sparkle->x(), 200);
        EXPECT_EQ(sparkle->y(), 150);
    }
    // A spread of 0 hides it in its first update.
    sparkle->start(75, 200, 150, 0, 0.0, 0.0);
    // The same sprite is started a second time, so this also covers a restart after 30 updates.
    step(*sparkle, 31);
    EXPECT_FALSE(sparkle->isVisible());
    sparkle->release();
}

TEST(SparkleTest, ASpreadOfFiveWaitsNoneToFourFramesAndADrawnWaitOfNoneNeverShows)
{
    std::set<int32_t> waits;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        platform::msvcSrand(seed);
        auto* sparkle = new larder_shared::SparkleSprite;
        sparkle->start(36, 100, 100, 5, 20.0, 0.0);
        const int32_t wait = sparkle->countdown;
        waits.insert(wait);
        ASSERT_GE(wait, 0) << seed;
        ASSERT_LE(wait, 4) << seed;
        // A wait of 0 still needs one update to show that the sparkle hides, hence the minimum of
        // 1.
        for (int32_t frame = 1; frame <= std::max(wait, 1); ++frame) {
            step(*sparkle, frame);
            // The top byte of the colour is its alpha. With a wait of 3 the target is 0 in frames
            // 1 and 2 and 128 in frame 3.
            const int32_t target = int32_t(sparkle->colorTarget.argb >> 24);
            if (wait == 0) {
                EXPECT_FALSE(sparkle->isVisible()) << seed;
            } else {
                // Transparent until the wait runs out, then fading in.
                EXPECT_TRUE(sparkle->isVisible()) << seed << " frame " << frame;
                EXPECT_EQ(target, frame < wait ? 0 : 128) << seed << " frame " << frame;
            }
        }
        sparkle->release();
    }
    // These two checks make sure the forty seeds really reached the no-wait branch and at least
    // three different waits.
    EXPECT_TRUE(waits.count(0)) << "some draw no wait";
    EXPECT_GT(waits.size(), 2u);
}

TEST(FaderTest, AWipeInOfAHundredColumnsEndsInItsThirtyFirstUpdate)
{
    auto* fader = new larder_shared::FaderSprite;
    auto* picture = new window::ImageWin32(100, 10, 1, false);
    fader->setImage(picture);
    // Drops the test's own reference once the fader has been given the picture.
    picture->release();
    fader->revealing = true;
    fader->edgeWidth = 20;
    fader->step = 4;
    fader->position = 1;
    for (int32_t update = 1; update <= 30; ++update) {
        step(*fader, update);
        EXPECT_EQ(fader->position, 1 + 4 * update);
    }
    // Picture width plus edge is 100 + 20 = 120. Update 29 reaches only 117 and update 30 reaches
    // 121, so the next update ends the wipe and resets the position to 0.
    EXPECT_EQ(fader->position, 121);
    step(*fader, 31);
    EXPECT_EQ(fader->position, 0);
    EXPECT_TRUE(fader->isVisible());

    // A wipe-out hides the picture at its end.
    fader->revealing = false;
    // The finished wipe-in left the position at 0, so it is set to the full 120 by hand and one
    // update is enough to end the wipe-out.
    fader->position = 120;
    step(*fader, 32);
    EXPECT_FALSE(fader->isVisible());
    fader->release();
}

} // namespace
