/*
 * Steps an animated sprite one logic frame at a time and compares the cells it shows with a
 * written-out list. The fixture gives each test a fresh four-cell strip, a sprite on it and a
 * listener that records the completion command. play() is the shared driver: its frame counter
 * runs on between calls, so a second call in a test continues the same animation. The cell set by
 * playAnimation is in place before the first step, so the lists start with what comes after that
 * step.
 */
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"
#include "oldengine/window/ImageArray.h"

#include <gtest/gtest.h>

using sprite::AnimateSprite;
using sprite_test::RecordingReceiver;

namespace {

// A strip of four 10 x 8 cells, cell n filled with the value n + 1.
class AnimationStrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        sprite.setImageGrid(strip, 4, 1);
        sprite.setCompletionAction(listener, done);
    }
    // Gives up the fixture's own references. The sprite is a member, so it is destroyed only after
    // this.
    void TearDown() override
    {
        strip->release();
        listener->release();
        done->release();
    }

    // The cells shown at the next n logic frames.
    std::vector<int32_t> play(int32_t n)
    {
        std::vector<int32_t> cells;
        for (int32_t i = 0; i < n; ++i) {
            // The counter is raised first, so the sprite sees frames 1, 2, 3 and no number twice.
            sprite_test::step(sprite, ++frame);
            cells.push_back(sprite.currentFrame);
        }
        return cells;
    }

    // Column 25 lies in cell 2 and gets 0xFF000003.
    window::ImageBase* strip =
        sprite_test::makeImage(40, 8, [](int32_t x, int32_t) { return 0xFF000000u | uint32_t(x / 10 + 1); });
    AnimateSprite sprite;
    RecordingReceiver* listener = new RecordingReceiver;
    lang::String* done = new lang::String("done");
    int32_t frame = 0;
};

TEST_F(AnimationStrip, FramesSelectCellsRowByRow)
{
    // Cell 3 is column 1 of row 1, hence x = 1 * 20 and y = 1 * 4.
    AnimateSprite grid(strip, 2, 2); // 20 x 4 cells
    grid.setFrame(3);
    EXPECT_EQ(grid.sourceRect.x, 20);
    EXPECT_EQ(grid.sourceRect.y, 4);
    EXPECT_EQ(grid.width(), 20);
    grid.setFrame(9); // above the last cell: the last cell
    EXPECT_EQ(grid.currentFrame, 3);
    grid.setFrame(-1);
    EXPECT_FALSE(grid.isShowing());
    EXPECT_EQ(grid.sourceRect.x, 20); // the cell before stays selected
    // A valid cell shows the sprite again after -1 hid it; cell 1 is still in the top row.
    grid.setFrame(1);
    EXPECT_TRUE(grid.isShowing());
    EXPECT_EQ(grid.sourceRect.y, 0);
}

TEST_F(AnimationStrip, LoopsPlayTheRangeThatOftenAndStopOnTheLastCell)
{
    // The last cell -1 stands for the end of the strip. Two loops run 0 to 3 twice: 1, 2, 3, back
    // to 0, then 1, 2, 3, where it holds. The command is sent once, not on each held frame.
    sprite.playAnimation(0, -1, 2, 1, false, 1);
    EXPECT_TRUE(sprite.isPlaying());
    EXPECT_EQ(play(9), (std::vector<int32_t>{1, 2, 3, 0, 1, 2, 3, 3, 3}));
    EXPECT_EQ(listener->commands.size(), 1u);
    EXPECT_FALSE(sprite.isAnimating());
}

TEST_F(AnimationStrip, PlayOnceStopsAtTheEnd)
{
    // With 0 loops the range is played through a single time: from cell 1 to cell 2, then held.
    sprite.playAnimation(1, 2, 0, 1, false, 1);
    EXPECT_EQ(play(3), (std::vector<int32_t>{2, 2, 2}));
    EXPECT_EQ(listener->commands.size(), 1u);
}

TEST_F(AnimationStrip, BackAndForthWithOneBounceReturnsAndStops)
{
    // The turn costs one extra frame on cell 3. Arriving back at cell 0 does not yet report
    // completion; the command comes within the two frames after it.
    sprite.playAnimation(0, 3, 0, 1, true, 1);
    sprite.bounceCount = 1;
    EXPECT_EQ(play(7), (std::vector<int32_t>{1, 2, 3, 3, 2, 1, 0}));
    EXPECT_TRUE(listener->commands.empty());
    EXPECT_EQ(play(2), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(listener->commands.size(), 1u);
}

TEST_F(AnimationStrip, BackAndForthWithoutBouncesNeverEnds)
{
    // Without bounces isPlaying() is false although the sprite keeps moving, so step is what shows
    // that it still runs.
    sprite.playAnimation(0, 3, 0, 1, true, 1);
    EXPECT_FALSE(sprite.isPlaying());
    play(40);
    EXPECT_NE(sprite.step, 0);
    EXPECT_TRUE(listener->commands.empty());
}

TEST_F(AnimationStrip, FrameRateAndStartDelaySpaceTheSteps)
{
    // The second argument of setFrameRate shortens the first wait: cell 1 comes at the third step,
    // and each later change takes three.
    sprite.playAnimation(0, 3, 0, 3, false, 1);
    sprite.setFrameRate(3, 2);
    EXPECT_EQ(play(9), (std::vector<int32_t>{0, 0, 1, 1, 1, 2, 2, 2, 3}));
}

TEST_F(AnimationStrip, LongStepsWrapInsideTheRange)
{
    // Steps of 3 over four cells: 0 + 3 = 3, then 6 wraps to 2, 5 to 1 and 4 to 0. Backwards by 2
    // within cells 1 to 3, the wrap adds three: 3 to 1, then -1 becomes 2, then 0 becomes 3.
    sprite.playAnimation(0, 3, -1, 1, false, 3);
    EXPECT_EQ(play(4), (std::vector<int32_t>{3, 2, 1, 0}));
    sprite.playAnimation(3, 3, -1, 1, false, -2);
    sprite.setFrameRange(1, 3);
    EXPECT_EQ(play(3), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(AnimationStrip, WrapWithoutARangeStopsInsteadOfDividingByZero)
{
    // A first cell past the last leaves no cell to wrap into.
    sprite.setFrame(2);
    sprite.setFrameRange(3, 1);
    sprite.setPlaying(1, true);
    sprite.loopsLeft = 3;
    EXPECT_EQ(play(2), (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(sprite.step, 0);
    EXPECT_EQ(listener->commands.size(), 1u);
}

TEST_F(AnimationStrip, PausedSpriteHoldsItsCell)
{
    // Paused frames are not made up for: after three of them the next step still goes to cell 1.
    sprite.playAnimation(0, 3, 0, 1, false, 1);
    sprite.setPaused(true);
    EXPECT_EQ(play(3), (std::vector<int32_t>{0, 0, 0}));
    sprite.setPaused(false);
    EXPECT_EQ(play(1), (std::vector<int32_t>{1}));
}

TEST_F(AnimationStrip, ManifestEntryStartsPlaying)
{
    auto* images = new window::ImageArray(1);
    // The array's releaseElements() gives up one reference and TearDown another, so the strip
    // needs two.
    strip->addRef();
    images->set(0, strip);
    // Position 50, 60; four columns, one row; start cell 2; rate 2; the last 1 turns repeat on.
    lang::IntArray* numbers = sprite_test::numbers({50, 60, 4, 1, 2, 2, 0, 1});
    AnimateSprite fromManifest;
    EXPECT_TRUE(fromManifest.init(images, numbers));
    EXPECT_EQ(fromManifest.x(), 50);
    EXPECT_EQ(fromManifest.width(), 10);
    EXPECT_EQ(fromManifest.currentFrame, 2);
    EXPECT_EQ(fromManifest.frameRate, 2);
    EXPECT_TRUE(fromManifest.repeat);
    numbers->release();

    // A start cell of -1 hides the sprite and leaves it still; the shorter list is accepted.
    numbers = sprite_test::numbers({0, 0, 4, 1, -1});
    AnimateSprite hidden;
    hidden.init(images, numbers);
    EXPECT_FALSE(hidden.visible);
    EXPECT_EQ(hidden.step, 0);
    numbers->release();
    images->releaseElements();
    images->release();
}

TEST_F(AnimationStrip, CloneCarriesGridAndCounters)
{
    sprite.playAnimation(1, 3, 2, 2, true, 1);
    // The caller owns the clone and releases it below.
    auto* copy = static_cast<AnimateSprite*>(sprite.clone());
    EXPECT_STREQ(copy->getClassName(), "AnimateSprite");
    EXPECT_EQ(copy->columns, 4);
    EXPECT_EQ(copy->currentFrame, 1);
    EXPECT_EQ(copy->loopsLeft, 2);
    EXPECT_TRUE(copy->pingPong);
    EXPECT_EQ(copy->sourceRect.x, 10);
    copy->release();
}

} // namespace
