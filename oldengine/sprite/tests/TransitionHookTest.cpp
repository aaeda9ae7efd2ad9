#include "oldengine/sprite/ImageSprite.h"
#include "oldengine/sprite/TransitionBase.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"
#include "testing/SoftwareScreenGraphics.h"

#include <gtest/gtest.h>

using sprite::SpriteBase;
using sprite::TransitionBase;
using sprite_test::RecordingReceiver;

namespace {

// A transition of three frames that counts its steps.
class CountingTransition : public TransitionBase {
public:
    CountingTransition() : TransitionBase(3, 0, 0, 800, 600, false) {}
    int32_t stepPhase() override
    {
        ++steps;
        return stepChanged;
    }
    int32_t steps = 0;
};

// A kind that needs no picture: it moves the sprite from a start point to
// an end point and lets the sprite paint itself.
class MovingTransition : public CountingTransition {
public:
    void begin() override {}
    bool drawsLayers() override { return false; }
    bool hasStartTransform() override { return true; }
    void getStartTransform(int32_t& x, int32_t& y, double&, double&, int32_t& alpha) override
    {
        x = 10;
        y = 20;
        alpha = 64;
    }
    bool hasEndTransform() override { return true; }
    void getEndTransform(int32_t& x, int32_t& y, double& sx, double& sy, int32_t& alpha) override
    {
        x = 300;
        y = 200;
        sx = sy = 2.0;
        alpha = 128;
    }
};

// Draws a picture it was given, without capturing one.
class PaintedTransition : public TransitionBase {
public:
    PaintedTransition() : TransitionBase(24, 20, 30, 4, 4, false) {}
    void begin() override {}
};

// Renders into a texture of any size without holding one, as the screen
// graphics does when the device refuses a texture that large.
class AnySizeTexture : public testing_support::SoftwareScreenGraphics {
public:
    AnySizeTexture() : SoftwareScreenGraphics(8, 8) {}
    window::Graphics* beginRenderToTexture(int32_t&, int32_t&) override
    {
        addRef();
        return this;
    }
    void endRenderToTexture(window::ImageBase*, int32_t, int32_t) override {}
};

int32_t stepTransition(SpriteBase& sprite, int32_t frame)
{
    util::RectangleNM dirtyRect;
    return sprite.updateTransition(frame, dirtyRect, nullptr);
}

} // namespace

TEST(TransitionBase, StepCodesOfAPhase)
{
    TransitionBase transition;
    transition.begin();
    EXPECT_EQ(transition.step(), TransitionBase::stepIdle); // waiting for its picture
    transition.nextCapture();
    transition.reset();
    transition.setDelay(5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(transition.step(), TransitionBase::stepWaiting);
    EXPECT_EQ(transition.frame, 0);
    for (int32_t i = 0; i < 24; ++i)
        EXPECT_EQ(transition.step(), TransitionBase::stepChanged) << i;
    EXPECT_TRUE(transition.isInProgress());
    EXPECT_EQ(transition.step(), TransitionBase::stepFinished);
    EXPECT_FALSE(transition.isInProgress());
    EXPECT_EQ(transition.phase, -1);
    EXPECT_EQ(transition.step(), TransitionBase::stepIdle);
}

TEST(SpriteTransition, HidingKeepsTheSpriteShownUntilTheTransitionEnds)
{
    sprite_test::FixedSprite sprite(100, 100, 10, 10);
    RecordingReceiver listener;
    auto* done = new lang::String("hidden");
    sprite.setCompletionAction(&listener, done);
    done->release();
    auto* transition = new MovingTransition;
    sprite.show(false, transition);
    EXPECT_EQ(sprite.showMode, SpriteBase::hidingInTransition);
    EXPECT_EQ(sprite.centerX, 10); // the start transform
    EXPECT_EQ(sprite.alphaBalance(), 64);
    EXPECT_TRUE(sprite.isInTransition());
    for (int32_t frame = 1; frame <= 3; ++frame) {
        EXPECT_TRUE(stepTransition(sprite, frame));
        EXPECT_TRUE(sprite.visible);
    }
    EXPECT_EQ(transition->steps, 3);
    EXPECT_TRUE(listener.commands.empty());
    stepTransition(sprite, 4);
    EXPECT_FALSE(sprite.visible);
    EXPECT_EQ(sprite.showMode, SpriteBase::notInTransition);
    EXPECT_EQ(sprite.transition, nullptr);
    EXPECT_EQ(sprite.centerX, 300); // the end transform
    EXPECT_DOUBLE_EQ(sprite.scaleX, 2.0);
    EXPECT_EQ(listener.commands, (std::vector<std::string>{"hidden"}));
    EXPECT_EQ(transition->getReferenceCount(), 1);
    transition->release();
}

TEST(SpriteTransition, PreparingTransitionWaitsForItsPictureWithoutMoving)
{
    sprite::ImageSprite sprite;
    window::ImageBase* image =
        sprite_test::makeImage(6, 4, [](int32_t x, int32_t y) { return 0xFF000000u | uint32_t(y * 16 + x); });
    sprite.setImage(image);
    sprite.setPosition(50, 60);
    sprite.setDestination(90, 60, 1);
    auto* transition = new CountingTransition;
    sprite.show(true, transition);
    EXPECT_TRUE(sprite.isTransitionPreparing());
    EXPECT_FALSE(sprite.isInTransition());
    for (int32_t frame = 1; frame <= 5; ++frame)
        stepTransition(sprite, frame);
    EXPECT_EQ(transition->steps, 0);
    EXPECT_EQ(sprite.x(), 50); // no tween ran

    testing_support::SoftwareScreenGraphics screen(100, 100);
    sprite.drawTransition(&screen);
    EXPECT_EQ(screen.openStates(), 0);
    ASSERT_NE(transition->layers[0].image, nullptr);
    const window::ImageBase* picture = transition->layers[0].image;
    EXPECT_EQ(picture->width, 6);
    EXPECT_EQ(picture->pixels[2 * 6 + 5], 0xFF000025u); // the sprite, at the picture's origin
    EXPECT_TRUE(transition->spriteCapture);
    EXPECT_FALSE(sprite.isTransitionPreparing());
    EXPECT_TRUE(sprite.isInTransition());
    stepTransition(sprite, 6);
    EXPECT_EQ(transition->steps, 1);
    transition->release();
    image->release();
}

TEST(SpriteTransition, RunningTransitionDrawsItsLayerInPlaceOfTheSprite)
{
    sprite::ImageSprite sprite;
    window::ImageBase* white = sprite_test::solidImage(4, 4, 0xFFFFFFFF);
    window::ImageBase* red = sprite_test::solidImage(4, 4, 0xFFFF0000);
    sprite.setImage(white);
    auto* transition = new PaintedTransition;
    transition->layers[0].setImage(red);
    sprite.show(true, transition);
    testing_support::SoftwareScreenGraphics screen(64, 64);
    sprite.draw(&screen);
    EXPECT_EQ(screen.pixels()[31 * 64 + 21], 0xFFFF0000u);
    EXPECT_EQ(screen.pixels()[1 * 64 + 1], 0xFF000000u); // the sprite itself is not drawn
    transition->release();
    white->release();
    red->release();
}

// A sprite's size comes from its data (up to the plane's 2^24 a side); one
// that no picture may have runs its transition without a picture instead of
// asking for a block of 2^48 pixels, and still hides at the end.
TEST(SpriteTransition, ASpriteTooLargeForAPictureRunsItsTransitionWithoutOne)
{
    sprite_test::FixedSprite sprite(0, 0, util::kPlaneLimit, util::kPlaneLimit);
    sprite.showWithTransition(false, 100);
    ASSERT_TRUE(sprite.isTransitionPreparing());
    AnySizeTexture screen;
    sprite.drawTransition(&screen);
    ASSERT_FALSE(sprite.isTransitionPreparing());
    EXPECT_EQ(sprite.transition->layers[0].image, nullptr);
    for (int32_t frame = 1; frame <= 25; ++frame)
        stepTransition(sprite, frame);
    EXPECT_EQ(sprite.transition, nullptr);
    EXPECT_FALSE(sprite.isVisible());
}
