/*
 * Runs each kind of animation modifier in an AnimTree with fixed time steps and checks what it
 * writes to its sprite or node. A modifier is added to the tree, frame() advances it, and it
 * leaves the tree once finished; followers added with addChild() start on the pass after that.
 * completeAll() ends whatever is left at its final state. The last tests let the target go while
 * modifiers still run, using a separate tree that the nodes do not know about. There a frame
 * modifier ends at once, while a fade runs out its time without applying anything.
 */
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierAxes.h"
#include "engine/scene/ModifierBlink.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierFrame.h"
#include "engine/scene/ModifierLocation.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scene/ModifierRelinkNode.h"
#include "engine/scene/ModifierRotation.h"
#include "engine/scene/ModifierVisible.h"
#include "testing/AnimTestSupport.h"

#include <gtest/gtest.h>

using namespace Vantor;

namespace {

struct ModifierKindsTest : scene_test::AnimTest {
    SmartPtr<Sprite> sprite = new Sprite();

    // A sprite whose image has that many frames.
    SmartPtr<Sprite> spriteWithFrames(int count)
    {
        std::vector<std::shared_ptr<ImageFrame>> list;
        for (int i = 0; i < count; ++i)
            list.push_back(std::make_shared<ImageFrame>(nullptr, 0, 0, 8, 8));
        auto image = std::make_shared<Image>(list);
        return SmartPtr<Sprite>(new Sprite(0, 0, image));
    }
    // The frames shown after each of `passes` updates of `ms`.
    std::vector<int> frames(Sprite& target, const ModifierPtr& modifier, int passes, int ms)
    {
        // The loop stops as soon as the modifier has finished, so the list may be shorter than
        // passes. Its length therefore shows when playback ended.
        tree->addChild(modifier);
        std::vector<int> shown;
        for (int i = 0; i < passes && !modifier->hasFinishedBit(); ++i) {
            frame(ms);
            shown.push_back(target.currentFrame());
        }
        return shown;
    }
};

TEST(EasingTest, HalfTimeValuePerStyle)
{
    // Pairs of style and value at half time. The unlisted style 99 gives the same 0.5 as styles 0
    // and 1. Each style has to start at 0 and end at 1, or an eased modifier would miss its end
    // value.
    const std::pair<int, float> cases[] = {{0, 0.5f},    {1, 0.5f},    {2, 0.25f}, {3, 0.75f},
                                           {4, 0.3125f}, {5, 0.6875f}, {99, 0.5f}};
    for (auto [style, expected] : cases) {
        EXPECT_NEAR(Easing(style)(0.5f), expected, 1e-6) << style;
        EXPECT_NEAR(Easing(style)(0.0f), 0.0f, 1e-6) << style;
        EXPECT_NEAR(Easing(style)(1.0f), 1.0f, 1e-6) << style;
    }
}

TEST_F(ModifierKindsTest, AlphaFadeEndsOnItsTimeAndTheFollowerStartsNextPass)
{
    auto fade = ModifierAlpha::create(sprite.get(), 0.0f, 1.0f, 1000);
    auto after = ModifierDelay::create(1000);
    fade->addChild(after);
    tree->addChild(fade);
    std::vector<float> alphas;
    for (int i = 0; i < 3; ++i) {
        frame(400);
        alphas.push_back(sprite->color().alpha());
    }
    // Steps of 400 ms reach 0.4 and 0.8, and the third, at 1200 ms, is held at 1.0. The 200 ms
    // left over are not passed on: the follower still has its full 1000 ms and begins to count on
    // the next pass.
    EXPECT_EQ(alphas, (std::vector<float>{0.4f, 0.8f, 1.0f}));
    EXPECT_EQ(after->remaining(), 1000);
    frame(100);
    EXPECT_EQ(after->remaining(), 900);
}

TEST_F(ModifierKindsTest, LoopBoundaryKeepsTheSurplusTime)
{
    auto fade = ModifierAlpha::create(sprite.get(), 0.0f, 1.0f, 500);
    fade->setLoops(2);
    fade->setEasing(Easing(Easing::kEaseIn));
    tree->addChild(fade);
    frame(700);
    // 700 ms are one loop of 500 and 200 into the second: 200 / 500 = 0.4, and easing in squares
    // that to 0.16. Without the carried time the fraction would be 0.
    EXPECT_FLOAT_EQ(fade->fraction(), 0.16f);
    EXPECT_FALSE(fade->hasFinishedBit());
    frame(400);
    EXPECT_TRUE(fade->hasFinishedBit()) << "time past the last loop is dropped";
    EXPECT_FLOAT_EQ(sprite->color().alpha(), 1.0f);
}

TEST_F(ModifierKindsTest, ZeroOrNegativeDurationJumpsToTheEnd)
{
    for (int duration : {0, -100}) {
        // Put back to 1 in each round, so the 3.0 checked below cannot be left over from the round
        // before.
        sprite->setScale(1.0f);
        auto grow = ModifierScale::create(sprite.get(), 1.0f, 3.0f, duration);
        tree->addChild(grow);
        frame(10);
        EXPECT_TRUE(grow->hasFinishedBit()) << duration;
        EXPECT_EQ(sprite->scaleX(), 3.0f);
    }
}

TEST_F(ModifierKindsTest, CompletionBeforeStartEndsFromTheStoredStart)
{
    sprite->setAlpha(0.5f);
    auto fade = ModifierAlpha::create(sprite.get(), 0.25f, 1000, true);
    tree->addChild(fade);
    tree->completeAll();
    // No pass has run, so the sprite's alpha of 0.5 was never read as the start. The result is 0 +
    // 0.25 and not 0.5 + 0.25.
    EXPECT_FLOAT_EQ(sprite->color().alpha(), 0.25f) << "start 0 was stored, plus the offset";
}

TEST_F(ModifierKindsTest, RelativeMoveWritesOnlyItsAxis)
{
    SmartPtr<GameNode> node = new GameNode("node");
    node->setPosition(10, 20);
    auto move = ModifierLocationLine::create(node.get(), 50.0f, 0.0f, 200, true, 0);
    move->setAxes(true, false);
    tree->addChild(move);
    frame(100);
    // Changed from outside halfway through the move. The modifier must leave y alone, so 99 has to
    // survive, while x ends at 10 + 50 = 60.
    node->setY(99);
    frame(100);
    EXPECT_EQ(node->x(), 60.0f);
    EXPECT_EQ(node->y(), 99.0f);
    EXPECT_FLOAT_EQ(move->length(), 50.0f);
}

TEST_F(ModifierKindsTest, SkewChangesOnlyTheFlaggedAxis)
{
    auto skew = ModifierSkew::create(Easing(), 0.5f, 0.7f, 100);
    skew->setTarget(sprite.get());
    skew->setAxes(false, true);
    tree->addChild(skew);
    frame(50);
    EXPECT_EQ(sprite->skewX(), 0.0f);
    // Half of 100 ms gives half of 0.7. The 0.5 for x is never applied, because that axis is
    // switched off.
    EXPECT_FLOAT_EQ(sprite->skewY(), 0.35f);
}

TEST_F(ModifierKindsTest, RotationTowardsAnAngleAppliesTheStartFirst)
{
    auto turn = ModifierRotation::create(sprite.get(), 3.0f, 300, false);
    tree->addChild(turn);
    std::vector<float> angles;
    for (int i = 0; i < 4; ++i) {
        frame(100);
        angles.push_back(sprite->rotation());
    }
    // The first pass applies the start angle and uses up no time, so a turn of 300 ms takes four
    // passes of 100 ms. The modifier has then left the tree.
    EXPECT_EQ(angles, (std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(tree->members().empty());
}

TEST_F(ModifierKindsTest, ContinuousRotationTurnsAndResetsOnCompletion)
{
    auto spin = ModifierRotation::create(sprite.get(), 400, false, 1.0f);
    tree->addChild(spin);
    frame(100);
    frame(100);
    // The first pass shows the start angle 1.0, and the second turns by 100 / 400 of a full
    // circle, downwards because of the false flag. Completing an endless turn has no end angle to
    // go to, so it returns to the start.
    EXPECT_FLOAT_EQ(sprite->rotation(), 1.0f - 6.2831855f / 4);
    tree->completeAll();
    EXPECT_FLOAT_EQ(sprite->rotation(), 1.0f);

    auto still = ModifierRotation::create(sprite.get(), 0, true, 0.5f);
    tree->addChild(still);
    frame(100);
    frame(100);
    EXPECT_FLOAT_EQ(sprite->rotation(), 0.5f) << "a period of 0 keeps the start angle";
}

TEST_F(ModifierKindsTest, FramePlaybackOrders)
{
    struct Case {
        const char* what;
        int frameTime, first, last, loops, direction;
        bool pingPong;
        int start;
        std::vector<int> shown;
    };
    // The image has frames 0 to 5. The first update of 100 ms already moves on, so "forward once"
    // begins with 1, and frame 3 appears twice because it is shown for its full time before the
    // end. In ping-pong the turning frames 3 and 0 are not repeated. A frame time of 0 or less
    // shows the first frame and ends at once.
    const Case cases[] = {
        {"forward once", 100, 0, 3, 1, 0, false, 0, {1, 2, 3, 3}},
        {"ping-pong three passes", 100, 0, 3, 3, 0, true, 0, {1, 2, 3, 2, 1, 0, 1, 2, 3, 3}},
        {"backward past the end wraps", 100, -1, 2, -1, 1, false, 1, {0, 5, 4, 3, 2, 1, 0}},
        {"no frame time shows the first", 0, 2, -1, -1, 0, false, 0, {2}},
        {"negative frame time ends too", -40, 1, -1, -1, 0, false, 0, {1}},
    };
    for (const Case& c : cases) {
        SmartPtr<Sprite> target = spriteWithFrames(6);
        // The case is picked by the word in its description, so renaming it would send it down the
        // other path. It is still running after its seven passes, which is why it skips the check
        // for the finished bit below.
        if (std::string(c.what).find("backward") != std::string::npos) {
            // Starts on frame 1 below its end frame 2 and walks down.
            auto modifier =
                ModifierFrame::create(target.get(), c.frameTime, 1, c.last, c.loops, c.direction, c.pingPong);
            EXPECT_EQ(frames(*target, modifier, 7, 100), c.shown) << c.what;
            continue;
        }
        auto modifier =
            ModifierFrame::create(target.get(), c.frameTime, c.first, c.last, c.loops, c.direction, c.pingPong);
        // Twelve passes are more than the longest list of ten, so a modifier that ends in time is
        // never cut off by the limit.
        EXPECT_EQ(frames(*target, modifier, 12, 100), c.shown) << c.what;
        EXPECT_TRUE(modifier->hasFinishedBit()) << c.what;
    }
}

TEST_F(ModifierKindsTest, FrameModifierByNameReadsItsKeys)
{
    auto made = std::dynamic_pointer_cast<ModifierFrame>(gApplication->objectFactory()->createSharedFromLua(
        lua->runString("return { class = 'ModifierFrame', frametime = 50, framedirection = 'backward' }")));
    // The cast gives null if the factory made nothing or another class, and made is used on the
    // next line.
    ASSERT_TRUE(made);
    EXPECT_EQ(made->direction(), ModifierFrame::kBackward);
}

TEST_F(ModifierKindsTest, BlinkTimeline)
{
    auto blink = ModifierBlink::create(sprite.get(), 0.5f, 1.0f, 300, 300, 200, 0);
    tree->addChild(blink);
    std::vector<float> alphas;
    for (int i = 0; i < 9; ++i) {
        frame(100);
        alphas.push_back(sprite->color().alpha());
    }
    ASSERT_EQ(alphas.size(), 9u);
    // The first pass is at 0 ms, so index i stands for i * 100 ms. Fading up takes 300 ms, holding
    // 200 and fading down 300, which puts the low value back at 800 ms.
    EXPECT_FLOAT_EQ(alphas[3], 1.0f) << "at 300 ms";
    EXPECT_FLOAT_EQ(alphas[5], 1.0f) << "held until 500 ms";
    EXPECT_FLOAT_EQ(alphas[8], 0.5f) << "back at 800 ms";
    tree->completeAll();
    EXPECT_FLOAT_EQ(sprite->color().alpha(), 0.5f);
}

TEST_F(ModifierKindsTest, BlinkWithoutPhasesOrCyclesLeft)
{
    auto empty = ModifierBlink::create(sprite.get(), 0.2f, 1.0f, 0, 0, 0, 0);
    tree->addChild(empty);
    frame(10);
    EXPECT_TRUE(tree->members().empty()) << "empty phases end at once";
    // With no phase to run, the sprite is still given the first alpha value.
    EXPECT_FLOAT_EQ(sprite->color().alpha(), 0.2f);

    auto once = ModifierBlink::create(sprite.get(), 0.0f, 1.0f, 100, 100, 0, 100);
    once->setMaxCycles(1);
    tree->addChild(once);
    int passes = 0;
    // The limit keeps a blink that never ends from hanging the test.
    while (!tree->members().empty() && passes < 100) {
        frame(50);
        ++passes;
    }
    EXPECT_EQ(passes, 5) << "fade up, hold, fade down, then the end as the next cycle would begin";
}

TEST_F(ModifierKindsTest, VisibilityActions)
{
    const std::tuple<int, bool, bool> cases[] = {
        {ModifierVisible::kHide, true, false},
        {ModifierVisible::kShow, false, true},
        {ModifierVisible::kFlip, false, true},
        {ModifierVisible::kFlip, true, false},
    };
    for (auto [action, before, after] : cases) {
        sprite->setVisible(before);
        auto step = std::make_shared<ModifierVisible>(action);
        step->setTarget(sprite.get());
        tree->addChild(step);
        frame(10);
        // Gives the step a second chance to act after its pass. A flip done twice would restore
        // the old state and fail the check.
        tree->completeAll();
        EXPECT_EQ(sprite->isVisible(), after) << action << " acts once";
    }
}

TEST_F(ModifierKindsTest, RelinkMovesTheNodeKeepingItsPlace)
{
    SmartPtr<GameTree> root = new GameTree(lua);
    SmartPtr<GameNode> holder = new GameNode("holder");
    SmartPtr<GameNode> node = new GameNode("node");
    holder->becomeChildOf(root.get());
    node->becomeChildOf(root.get());
    holder->setPosition(100, 50);
    node->setPosition(130, 70);
    auto relink = std::make_shared<ModifierRelinkNode>(ModifierRelinkNode::kLastChildOf, holder.get(), true);
    relink->setTarget(node.get());
    tree->addChild(relink);
    frame(10);
    EXPECT_EQ(node->parent(), holder.get());
    // The node keeps its place on screen: 130 - 100 = 30 and 70 - 50 = 20 are the same point as
    // seen from holder.
    EXPECT_EQ(node->x(), 30.0f);
    EXPECT_EQ(node->y(), 20.0f);
}

TEST_F(ModifierKindsTest, AFrameModifierWhoseSpriteIsGoneEndsAtOnce)
{
    // A tree the nodes do not know about: nothing cancels its modifiers.
    auto other = AnimTree::create(nullptr);
    SmartPtr<Sprite> doomed = spriteWithFrames(4);
    // Has no end of its own here, so without the sprite's end the follower would never start.
    auto endless = ModifierFrame::create(doomed.get(), 100);
    auto after = probe("after", 10);
    endless->addChild(after);
    other->addChild(endless);
    other->advance(100);
    doomed.reset();
    for (int i = 0; i < 3; ++i) {
        other->advance(100);
        AnimTree::purge(other);
    }
    // The first pass after the sprite is gone ends the modifier, and the follower starts on the
    // next one and gets the whole 100 ms.
    EXPECT_EQ(take(), (std::vector<std::string>{"after start", "after 100", "after end"}));
}

// A member call whose node has gone calls nothing on the freed object, also
// when it holds the node through another base (a sprite's drawing
// attributes); its follower still starts.
TEST_F(ModifierKindsTest, AMemberCallWhoseNodeIsGoneCallsNothing)
{
    auto other = AnimTree::create(nullptr);
    SmartPtr<Sprite> doomed = spriteWithFrames(4);
    auto wait = probe("wait", 100);
    // Both calls wait behind the probe, so by the time they are due the sprite has already been
    // destroyed. The second one holds it through its GraphicsSettings base.
    wait->addChild(createMethodModifier<Sprite>(doomed.get(), &Sprite::setFrame, 2));
    wait->addChild(createMethodModifier<GraphicsSettings>(doomed.get(), &GraphicsSettings::setColor32, 0xFF00FF00u));
    // Index 1 is the call added second, so "after" shows that this call finished even though it
    // had nothing to act on.
    wait->followers()[1]->addChild(probe("after", 10));
    other->addChild(wait);
    doomed.reset();
    for (int i = 0; i < 4; ++i) {
        other->advance(100);
        AnimTree::purge(other);
    }
    EXPECT_EQ(take(), (std::vector<std::string>{"wait start", "wait 100", "wait end", "after start", "after 100",
                                                "after end"}));
}

TEST_F(ModifierKindsTest, ModifierWhoseNodeIsGoneRunsOutItsTimeApplyingNothing)
{
    // A tree the nodes do not know about: nothing cancels its modifiers.
    auto other = AnimTree::create(nullptr);
    auto run = [&other](int ms) {
        other->advance(ms);
        AnimTree::purge(other);
    };
    SmartPtr<Sprite> doomed = spriteWithFrames(4);
    auto fade = ModifierAlpha::create(doomed.get(), 1.0f, 0.0f, 300);
    fade->addChild(probe("after fade", 10));
    auto step = probe("step", 300);
    step->setTarget(doomed.get());
    step->addChild(probe("after step", 10));
    other->addChild(fade);
    other->addChild(step);
    run(100);
    doomed.reset();
    run(100);
    // take() also empties the record. At 200 of 300 ms neither modifier has ended, although the
    // sprite went after the first 100.
    EXPECT_EQ(take(), (std::vector<std::string>{"step start", "step 100", "step 100"}));
    run(100);
    run(100);
    EXPECT_EQ(take(),
              (std::vector<std::string>{"step 100", "step end", "after fade start", "after fade 100", "after fade end",
                                        "after step start", "after step 100", "after step end"}))
        << "the followers start when the time has run out, not when the node went";
}

TEST(ModifierMaths, NearlyEqualAllowsAThousandth)
{
    struct Case {
        float a, b;
        bool equal;
    };
    // The values stay clear of a difference of exactly 0.001, where float rounding would decide.
    // The last pair has equal magnitudes, so comparing those instead of the difference would fail.
    const Case cases[] = {
        {1.0f, 1.0f, true}, {1.0f, 1.0009f, true}, {1.0f, 0.9991f, true}, {1.0f, 1.0011f, false}, {-0.5f, 0.5f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(nearlyEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
    EXPECT_EQ(absf(-2.5f), 2.5f);
    EXPECT_EQ(absf(2.5f), 2.5f);
}

} // namespace
