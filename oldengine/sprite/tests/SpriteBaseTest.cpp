/*
 * Drives a fixed-size sprite that draws nothing through placing, turning, scaling, fading,
 * pausing, clipping and cloning. Time is the frame number handed to step, so a tween started by a
 * setter gets on only with the updates a test makes. Where the end of a tween matters, a recording
 * listener collects the command and the sender, which show when, how often and for whom it fired.
 */
#include "oldengine/sprite/tests/SpriteFixtures.h"

#include <gtest/gtest.h>

using sprite::SpriteBase;
using sprite_test::FixedSprite;
using sprite_test::RecordingReceiver;
using sprite_test::step;

namespace {

// The high hex digit of the anchor picks x (1 left, 2 middle, 4 right) and the low digit picks y
// (1 top, 2 middle, 4 bottom): 0x14 is left and bottom, 0x41 right and top. With no bits set the
// middle is used.
struct AnchorCase {
    uint32_t anchor;
    int32_t x, y;
};

// TearDown runs before the members are destroyed, so the sprite outlives the listener. The sprite
// adds no count to the listener but does to the command string, so the two releases end the
// listener and leave the string to the sprite.
class SpriteWithListener : public ::testing::Test {
protected:
    void SetUp() override { sprite.setCompletionAction(listener, done); }
    void TearDown() override
    {
        listener->release();
        done->release();
    }

    FixedSprite sprite{100, 50, 5, 4};
    RecordingReceiver* listener = new RecordingReceiver;
    lang::String* done = new lang::String("done");
};

TEST(SpriteBase, AnchorPickedPointOfTheSprite)
{
    // Width 5 and height 4 about (100, 50): left 98, right 103, top 48,
    // bottom 52.
    const AnchorCase cases[] = {{0x22, 100, 50}, {0x11, 98, 48},  {0x44, 103, 52},
                                {0x14, 98, 52},  {0x41, 103, 48}, {0x00, 100, 50}};
    for (const AnchorCase& c : cases) {
        FixedSprite sprite(100, 50, 5, 4);
        sprite.anchor = c.anchor;
        EXPECT_EQ(sprite.x(), c.x) << std::hex << c.anchor;
        EXPECT_EQ(sprite.y(), c.y) << std::hex << c.anchor;
        // Moving places the anchored point, not the middle, so the same numbers come back for each
        // anchor.
        sprite.setPosition(10, 20);
        EXPECT_EQ(sprite.x(), 10);
        EXPECT_EQ(sprite.y(), 20);
    }
    FixedSprite sprite(100, 50, 5, 4);
    EXPECT_EQ(sprite.left(), 98);
    EXPECT_EQ(sprite.right(), 103);
    EXPECT_EQ(sprite.getBounds().x, 98);
    EXPECT_EQ(sprite.getBounds().width, 5);
}

TEST(SpriteBase, BoundsHoldTheTurnedAndScaledCorners)
{
    FixedSprite sprite(100, 100, 10, 4);
    // A quarter turn swaps the sides about the middle: 10 by 4 becomes 4 by 10, with its corner at
    // 100 - 2 = 98 and 100 - 5 = 95.
    sprite.rotateBy(90);
    EXPECT_EQ(sprite.getBounds().width, 4);
    EXPECT_EQ(sprite.getBounds().height, 10);
    EXPECT_EQ(sprite.getBounds().x, 98);
    EXPECT_EQ(sprite.getBounds().y, 95);
    sprite.rotateBy(-90);
    sprite.setScale(2.0, 0.5);
    EXPECT_EQ(sprite.getBounds().width, 20);
    EXPECT_EQ(sprite.getBounds().height, 2);
    sprite.setScale(-1.0, 1.0); // negative factors count as 0
    EXPECT_EQ(sprite.scaleX, 0.0);
}

TEST(SpriteBase, CornersAndPointsScaledPastAnIntStayOnThePlane)
{
    // A script's scale (up to 1000) on a picture 2^24 wide puts its corners
    // past an int; a point brought back through a tiny scale, likewise.
    FixedSprite sprite(0, 0, 1 << 24, 4);
    sprite.setScale(1000.0, 1.0);
    EXPECT_EQ(sprite.getBounds().x, -util::kPlaneLimit);
    EXPECT_EQ(sprite.getBounds().width, 2 * util::kPlaneLimit);
    sprite.setScale(1e-300, 1.0);
    int32_t dx = 100, dy = 0;
    sprite.screenToLocal(dx, dy);
    EXPECT_EQ(dx, util::kPlaneLimit);
}

TEST_F(SpriteWithListener, PositionTweenSpreadsTheRemainderAndLandsOnTheTarget)
{
    // Ten pixels in four frames is 2.5 a frame. The places agree with 10 * frame / 4 rounded down,
    // 102, 105, 107 and 110, so no rounding error builds up.
    sprite.setDestination(110, 50, 4);
    std::vector<int32_t> moves;
    int32_t last = sprite.x();
    for (int32_t frame = 1; frame <= 4; ++frame) {
        EXPECT_TRUE(listener->commands.empty()) << frame;
        EXPECT_TRUE(step(sprite, frame));
        moves.push_back(sprite.x() - last);
        last = sprite.x();
    }
    EXPECT_EQ(moves, (std::vector<int32_t>{2, 3, 2, 3}));
    EXPECT_EQ(sprite.x(), 110);
    ASSERT_EQ(listener->commands, (std::vector<std::string>{"done"}));
    EXPECT_EQ(listener->senders[0], &sprite);
    EXPECT_FALSE(sprite.isAnimating());
    step(sprite, 5);
    EXPECT_EQ(listener->commands.size(), 1u);
}

TEST_F(SpriteWithListener, AHandMoveEndsATweenWhereItPutTheSprite)
{
    sprite.setDestination(200, 50, 10);
    step(sprite, 1);
    // The hand-set place drops the rest of the tween but not its completion, which has been
    // reported once by the end of the next update. The update after that shows that nothing pulls
    // the sprite on to 200.
    sprite.setPosition(30, 40);
    step(sprite, 2);
    EXPECT_EQ(sprite.x(), 30);
    EXPECT_EQ(sprite.y(), 40);
    EXPECT_EQ(listener->commands.size(), 1u);
    step(sprite, 3);
    EXPECT_EQ(sprite.x(), 30);
}

TEST(SpriteBase, RotationStaysWithinZeroAndThreeHundredSixty)
{
    // A sum is brought back by whole turns when it leaves 0 to 360, so 10 + 350 stays 360 while 10
    // + 360 becomes 10 and 10 - 30 becomes 340.
    const struct {
        double from, by, to;
    } cases[] = {{10, -30, 340}, {10, 350, 360}, {10, 360, 10}, {0, -720, 0}, {200, 0, 200}};
    for (const auto& c : cases) {
        FixedSprite sprite(0, 0, 4, 4);
        sprite.rotation = c.from;
        sprite.rotateBy(c.by);
        EXPECT_DOUBLE_EQ(sprite.rotation, c.to) << c.from << " by " << c.by;
    }
}

TEST_F(SpriteWithListener, SpinToTheCurrentAngleTurnsForEver)
{
    sprite.rotateBy(10);
    // With no angle to cover, the sprite makes a full turn in 8 frames, 45 degrees each, and
    // starts again. Sixteen updates are two turns and end at 10; the next gives 55.
    sprite.setRotationDestination(sprite.rotation, 8);
    for (int32_t frame = 1; frame <= 16; ++frame)
        step(sprite, frame);
    EXPECT_DOUBLE_EQ(sprite.rotation, 10);
    step(sprite, 17);
    EXPECT_DOUBLE_EQ(sprite.rotation, 55);
    EXPECT_TRUE(listener->commands.empty());
    EXPECT_FALSE(sprite.isAnimating()); // a spin alone does not count
}

TEST_F(SpriteWithListener, NegativeFramesTurnTheLongWay)
{
    // The minus sign takes the 270 degrees down instead of the 90 up, in three steps of 90.
    sprite.setRotationDestination(90, -3);
    std::vector<double> angles;
    for (int32_t frame = 1; frame <= 3; ++frame) {
        step(sprite, frame);
        angles.push_back(sprite.rotation);
    }
    EXPECT_EQ(angles, (std::vector<double>{270, 180, 90}));
    EXPECT_EQ(listener->commands.size(), 1u);
    EXPECT_EQ(sprite.spinFrames, 0);
}

TEST_F(SpriteWithListener, AlphaTweenToZeroHidesAndCompletesInTheSameUpdate)
{
    sprite.setAlphaDestination(0, 3, true);
    step(sprite, 1);
    step(sprite, 2);
    EXPECT_TRUE(sprite.visible);
    EXPECT_TRUE(listener->commands.empty());
    step(sprite, 3);
    EXPECT_FALSE(sprite.visible);
    EXPECT_EQ(sprite.alphaBalance(), 0);
    EXPECT_EQ(listener->commands.size(), 1u);
}

TEST(SpriteBase, AlphaAndColourTweenFramesCountAtLeastOne)
{
    FixedSprite sprite(0, 0, 4, 4);
    // A count of 0 or below is raised to 1, so the next update already sets the end value.
    sprite.setAlphaDestination(300, 0, false); // alpha above 255 is 255
    EXPECT_EQ(sprite.alphaFrames, 1);
    step(sprite, 1);
    EXPECT_EQ(sprite.alphaBalance(), 255);
    sprite.setColorDestination(window::ColorWin32(0x40102030u), -1, false);
    EXPECT_EQ(sprite.colorFrames, 1);
    step(sprite, 2);
    EXPECT_EQ(sprite.colorBalance.argb, 0x40102030u);
}

TEST_F(SpriteWithListener, ScaleTweenAloneIsNotAnimating)
{
    sprite.setScaleDestination(2.0, 2.0, 4);
    EXPECT_FALSE(sprite.isAnimating());
    // A scale tween is not completed early: the call answers false and leaves it running for its
    // four frames, after which it still reports its end.
    EXPECT_FALSE(sprite.completeCurrentAnimations());
    for (int32_t frame = 1; frame <= 4; ++frame)
        step(sprite, frame);
    EXPECT_DOUBLE_EQ(sprite.scaleX, 2.0);
    EXPECT_EQ(listener->commands.size(), 1u);
}

TEST_F(SpriteWithListener, CompletingJumpsToTheEndsAndFiresAtTheNextUpdate)
{
    sprite.setDestination(300, 200, 50);
    sprite.setAlphaDestination(20, 50, false);
    step(sprite, 1);
    // Both tweens jump to their ends at once, but the listener is called from the next update, and
    // once for the two together.
    EXPECT_TRUE(sprite.completeCurrentAnimations());
    EXPECT_EQ(sprite.x(), 300);
    EXPECT_EQ(sprite.alphaBalance(), 20);
    EXPECT_TRUE(listener->commands.empty());
    step(sprite, 2);
    EXPECT_EQ(listener->commands.size(), 1u);
    EXPECT_FALSE(sprite.isAnimating());
}

TEST(SpriteBase, CompletingAnAlphaTweenLeavesAnUnmovedSpriteWhereItIs)
{
    // No position tween ever ran: the move target (0, 0) is not a place to
    // send the sprite to.
    FixedSprite sprite(100, 50, 5, 4);
    sprite.setAlphaDestination(0, 10, false);
    EXPECT_TRUE(sprite.completeCurrentAnimations());
    EXPECT_EQ(sprite.x(), 100);
    EXPECT_EQ(sprite.y(), 50);
}

TEST_F(SpriteWithListener, TimedPauseHoldsTheTweensUntilItsFrame)
{
    // The pause counts from the last frame the sprite was updated with, so these updates bring it
    // to 100 and the pause ends at 110. That same frame runs the first of the two tween steps, 50
    // of 100 pixels.
    for (int32_t frame = 91; frame <= 100; ++frame)
        step(sprite, frame);
    sprite.setDestination(200, 50, 2);
    sprite.pauseFor(10);
    for (int32_t frame = 101; frame <= 109; ++frame)
        EXPECT_FALSE(step(sprite, frame)) << frame;
    EXPECT_EQ(sprite.x(), 100);
    EXPECT_TRUE(sprite.paused);
    step(sprite, 110);
    EXPECT_FALSE(sprite.paused);
    EXPECT_EQ(sprite.x(), 150);
}

TEST_F(SpriteWithListener, OpenPauseFiresAPendingCompletionButRunsNothing)
{
    sprite.setDestination(200, 50, 1);
    // This pause has no end frame. The pending flag is set by hand to show that a completion
    // already owed goes out while the one-frame tween waits for setPaused(false).
    sprite.setPaused(true);
    sprite.completionPending = true;
    step(sprite, 1);
    EXPECT_EQ(listener->commands.size(), 1u);
    EXPECT_EQ(sprite.x(), 100);
    sprite.setPaused(false);
    step(sprite, 2);
    EXPECT_EQ(sprite.x(), 200);
}

TEST(SpriteBase, ClipOutsideTheSpriteLeavesNothingToHit)
{
    FixedSprite sprite(100, 100, 20, 20);
    // The sprite spans 90 to 110, so the first rectangle leaves 95 to 110, 15 wide, and the second
    // does not meet it at all.
    const util::RectangleNM inside(95, 95, 100, 100), outside(0, 0, 10, 10);
    sprite.setClipRect(&inside);
    EXPECT_EQ(sprite.getBounds().x, 95);
    EXPECT_EQ(sprite.getBounds().width, 15);
    EXPECT_FALSE(sprite.hittest(92, 100));
    EXPECT_TRUE(sprite.hittest(95, 100));
    sprite.setClipRect(&outside);
    EXPECT_EQ(sprite.getBounds().width, 0);
    EXPECT_EQ(sprite.getBounds().height, 0);
    EXPECT_FALSE(sprite.hittest(100, 100));
    EXPECT_FALSE(sprite.hittest(0, 0));
    sprite.setClipRect(nullptr);
    EXPECT_TRUE(sprite.hittest(100, 100));
}

TEST(SpriteBase, AListenerThatIsGoneIsNeverCalled)
{
    FixedSprite sprite(0, 0, 4, 4);
    auto* listener = new RecordingReceiver;
    auto* done = new lang::String("done");
    sprite.setCompletionAction(listener, done);
    // The count stays 1, so the release below destroys the listener while the sprite still has its
    // action set.
    EXPECT_EQ(listener->getReferenceCount(), 1);
    listener->release();
    sprite.setDestination(10, 0, 1);
    step(sprite, 1); // would have called a destroyed listener
    EXPECT_EQ(sprite.x(), 10);
    EXPECT_EQ(done->getReferenceCount(), 2);
    sprite.setCompletionAction(nullptr, nullptr);
    EXPECT_EQ(done->getReferenceCount(), 1);
    done->release();
}

TEST(SpriteBase, CloneCarriesTheStateButNotTheName)
{
    FixedSprite sprite(40, 30, 6, 6);
    RecordingReceiver listener;
    auto* done = new lang::String("done");
    sprite.name = "original";
    sprite.setCompletionAction(&listener, done);
    sprite.setDestination(60, 30, 2);
    sprite.setAlphaBalance(64);
    const util::RectangleNM clipRect(0, 0, 40, 100);
    sprite.setClipRect(&clipRect);
    sprite.setScaleDestination(3, 3, 5);
    SpriteBase* copy = sprite.clone();
    EXPECT_TRUE(copy->name.isEmpty());
    EXPECT_EQ(copy->alphaBalance(), 64);
    // The copy takes over the running position tween, as its steps to 60 show, but not the scale
    // tween.
    EXPECT_EQ(copy->scaleFrames, 0);
    EXPECT_NE(copy->clip, sprite.clip);
    // The sprite spans 37 to 43 and the clip ends at 40, which leaves 3.
    EXPECT_EQ(copy->getBounds().width, 3);
    EXPECT_EQ(done->getReferenceCount(), 3);
    step(*copy, 1);
    step(*copy, 2);
    EXPECT_EQ(copy->x(), 60);
    EXPECT_EQ(listener.senders, (std::vector<lang::Object*>{copy}));
    copy->release();
    done->release();
}

} // namespace
