// The transition sprite: its layers peel off one after the other, and the
// optional fade of layer 0.
#include "oldengine/sprite/TransitionSprite.h"
#include "oldengine/lang/Class.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"
#include "testing/SoftwareScreenGraphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using sprite::TransitionSprite;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// The colour at the sprite's top-left corner once drawn on black.
uint32_t shown(TransitionSprite& transition)
{
    // A new screen for each call, so a pixel from an earlier frame cannot be mistaken for the
    // current one.
    testing_support::SoftwareScreenGraphics screen(8, 8);
    transition.draw(&screen);
    return screen.pixels()[0];
}

// Sets the picture and a source rectangle that covers all of its 8 by 8 pixels, so shown() finds
// the layer's colour in the corner.
void setLayer(TransitionSprite& transition, int32_t layer, uint32_t colour)
{
    transition.setLayerImage(layer, sprite_test::solidImage(8, 8, colour));
    transition.setLayerSourceRect(layer, 0, 0, 8, 8);
}

TEST(TransitionSpriteTest, LayersWithPicturesShowInTurnAndTheSpriteFinishes)
{
    struct Case {
        const char* name;
        bool picture0;
        bool picture2;
        int32_t finishedAt;
    };
    // A layer's turn lasts 25 updates. Layer 1 has no picture and is passed over without using
    // any, so layers 0 and 2 need 50 together. With no picture at all the sprite still runs for 25
    // before it finishes.
    for (const Case& c : {Case{"layers 0 and 2", true, true, 50}, Case{"no pictures", false, false, 25}}) {
        SCOPED_TRACE(c.name);
        TransitionSprite transition;
        transition.setVisible(true);
        transition.setLayerSourceRect(0, 0, 0, 8, 8);
        if (c.picture0)
            setLayer(transition, 0, kRed);
        if (c.picture2)
            setLayer(transition, 2, kBlue);
        for (int32_t frame = 1; frame <= c.finishedAt; ++frame) {
            if (c.picture0) {
                // Looked at before the update is made, so update 25 still finds red and update 26
                // is the first to find blue.
                ASSERT_EQ(shown(transition), frame <= 25 ? kRed : kBlue) << "before update " << frame;
            }
            ASSERT_FALSE(transition.finished) << "before update " << frame;
            sprite_test::step(transition, frame);
        }
        EXPECT_TRUE(transition.finished);
        EXPECT_FALSE(transition.isShowing());
    }
}

TEST(TransitionSpriteTest, Layer0FadesOutOverTheSecondHalfOfItsFrames)
{
    TransitionSprite transition;
    transition.fadeLayer0 = true;
    setLayer(transition, 0, kRed);
    // Frame 18 is halfway through the fade that starts after frame 12: 128 x (1 - 6/12) = 64.
    for (int32_t frame = 1; frame <= 18; ++frame) {
        sprite_test::step(transition, frame);
        if (frame <= 12) {
            EXPECT_EQ(transition.layerAlpha(0), 128) << frame;
        }
    }
    EXPECT_EQ(transition.layerAlpha(0), 64);
}

TEST(TransitionSpriteTest, AHeldSpriteDoesNotRunAndStartLetsItRun)
{
    TransitionSprite transition;
    // State 0 holds the sprite: it is not showing, and a step leaves its frame count alone until
    // start() is called.
    transition.state = 0;
    EXPECT_FALSE(transition.isShowing());
    sprite_test::step(transition, 1);
    EXPECT_EQ(transition.frameCount, 0);
    EXPECT_EQ(transition.start(), -1);
    sprite_test::step(transition, 2);
    EXPECT_EQ(transition.frameCount, 1);
}

// A finished transition stays in the canvas's list for good: were it to
// answer a change every frame, a still screen would be painted every frame.
TEST(TransitionSpriteTest, AFinishedOrHeldSpriteAsksForAPaintOnlyAfterAChange)
{
    // The first function brings the sprite to rest, and the second makes the one change that has
    // to ask for a paint again.
    struct Case {
        const char* name;
        std::function<void(TransitionSprite&)> settle;
        std::function<void(TransitionSprite&)> change;
    };
    const Case cases[] = {
        {"finished, then hidden",
         [](TransitionSprite& t) {
             for (int32_t frame = 1; frame <= 25; ++frame)
                 EXPECT_TRUE(sprite_test::step(t, frame)) << "running, frame " << frame;
             EXPECT_TRUE(t.finished);
         },
         [](TransitionSprite& t) { t.setVisible(false); }},
        {"held, then started", [](TransitionSprite& t) { t.state = 0; },
         [](TransitionSprite& t) { t.start(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransitionSprite transition;
        transition.setLayerSourceRect(0, 0, 0, 8, 8);
        c.settle(transition);
        // The answer to this step is not checked, as the settling itself may still call for one
        // last paint. From the next step on there must be silence.
        sprite_test::step(transition, 100);
        for (int32_t frame = 101; frame <= 150; ++frame)
            ASSERT_FALSE(sprite_test::step(transition, frame)) << "still, frame " << frame;
        c.change(transition);
        // Hiding needs a paint as much as showing does, or the old picture would stay on the
        // screen.
        EXPECT_TRUE(sprite_test::step(transition, 151)) << "the change shows";
    }
}

TEST(TransitionSpriteTest, TheDataCanMakeOneByNameAndACloneCarriesItsLayers)
{
    lang::Class* record = lang::Class::forName("TransitionSprite");
    ASSERT_NE(record, nullptr);
    auto* made = static_cast<TransitionSprite*>(record->newInstance());
    // Setting up without any data must succeed, since the layers can be filled by calls
    // afterwards.
    EXPECT_TRUE(made->init(nullptr, nullptr));
    setLayer(*made, 2, kBlue);
    made->setLayerName(2, "after");
    made->frameCount = 7;
    auto* copy = static_cast<TransitionSprite*>(made->clone());
    // The copy points to the same picture object instead of a duplicate, while it has its own
    // reference count and is released separately. The running frame count comes along too, so a
    // clone goes on from where the first one stood.
    EXPECT_EQ(copy->layers[2].image, made->layers[2].image);
    EXPECT_STREQ(copy->layers[2].name.c_str(), "after");
    EXPECT_EQ(copy->frameCount, 7);
    copy->release();
    made->release();
}

} // namespace
