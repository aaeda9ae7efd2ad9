/*
 * Drives an animation tree of probe steps by hand and compares the trace they write with the exact
 * entries expected. A test builds groups, steps and followers, runs passes with frame(ms) and
 * reads the trace with take(), which also empties it, so each check sees what happened since the
 * last one. A finished step leaves in the purge after a pass and its followers take its place
 * there, so a follower's first entry comes one pass later. Later tests reach the same tree from
 * Lua by group name, and through the builder calls, which hang each new step on the current
 * anchor.
 */
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierLuaFunction.h"
#include "engine/scene/TaskPurge.h"
#include "engine/scene/TaskTickUpdate.h"
#include "testing/AnimTestSupport.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

using namespace Vantor;
using Trace = std::vector<std::string>;

namespace {

struct AnimTreeTest : scene_test::AnimTest {};

TEST_F(AnimTreeTest, FollowerStartsOnThePassAfterThePurge)
{
    auto a = probe("a", 100);
    a->addChild(probe("b", 50));
    tree->addChild(a);

    // The pass uses up a's 100 ms exactly, so a ends in it and the purge that follows brings b
    // into the tree. b is not started within that same frame.
    frame(100);
    EXPECT_EQ(take(), (Trace{"a start", "a 100", "a end"}));
    ASSERT_EQ(tree->members().size(), 1u);
    EXPECT_NE(tree->members()[0], a) << "the follower stands in the finished modifier's place";
    frame(40);
    EXPECT_EQ(take(), (Trace{"b start", "b 40"}));
}

TEST_F(AnimTreeTest, APurgeKeepsTheOrderOfWhatStaysWithFollowersInTheirPlaces)
{
    auto group = tree->addPermanentGroup("g");
    auto quick1 = probe("quick1", 10);
    auto fa = probe("fa", 1000);
    auto fb = probe("fb", 1000);
    quick1->addChild(fa);
    quick1->addChild(fb);
    auto slow1 = probe("slow1", 1000);
    auto quick2 = probe("quick2", 10);
    auto slow2 = probe("slow2", 1000);
    auto quick3 = probe("quick3", 10);
    auto fc = probe("fc", 1000);
    quick3->addChild(fc);
    for (const ModifierPtr& member : {ModifierPtr(quick1), ModifierPtr(slow1), ModifierPtr(quick2)})
        group->addChild(member);
    // A group without members has nothing to wait for: the purge takes it out with the finished
    // steps, so it is missing from the expected list.
    AnimTree::addGroup(group, "empty");
    group->addChild(slow2);
    group->addChild(quick3);

    // Ten milliseconds end the three quick steps. quick1 gives way to fa and fb, quick2 has no
    // follower and just closes up, and quick3 gives way to fc.
    frame(10);
    const std::vector<ModifierPtr> expected{fa, fb, slow1, slow2, fc};
    ASSERT_EQ(std::vector<ModifierPtr>(group->members().begin(), group->members().end()), expected);
    for (const ModifierPtr& member : expected)
        EXPECT_EQ(member->parent(), group) << member->toString();
    // The followers belong to the group now, so a purged step must let go of them and of its own
    // parent.
    for (const ModifierPtr& gone : {ModifierPtr(quick1), ModifierPtr(quick2), ModifierPtr(quick3)}) {
        EXPECT_EQ(gone->parent(), nullptr);
        EXPECT_TRUE(gone->followers().empty());
    }
    take();
    frame(10);
    EXPECT_EQ(take(), (Trace{"fa start", "fa 10", "fb start", "fb 10", "slow1 10", "slow2 10", "fc start",
                             "fc 10"}));
}

TEST_F(AnimTreeTest, FrameTasksAdvanceAndPurgeTheTree)
{
    SmartPtr<GameTree> root = new GameTree(lua);
    TaskTickUpdate tick{root, tree};
    TaskPurge purge{root, lua, tree};
    auto a = probe("a", 10);
    a->addChild(probe("b", 10));
    tree->addChild(a);
    // The first round ends a and brings in b, the second ends b, and the third meets an empty tree
    // and must add nothing to the trace.
    for (int i = 0; i < 3; ++i) {
        tick.update(10);
        purge.update(10);
    }
    EXPECT_EQ(take(), (Trace{"a start", "a 10", "a end", "b start", "b 10", "b end"}));
    EXPECT_TRUE(tree->members().empty());
}

TEST_F(AnimTreeTest, TwoFollowersRunSideBySide)
{
    auto a = probe("a", 10);
    a->addChild(probe("b", 100));
    a->addChild(probe("c", 100));
    tree->addChild(a);
    frame(10);
    take();
    frame(20);
    EXPECT_EQ(take(), (Trace{"b start", "b 20", "c start", "c 20"}));
}

TEST_F(AnimTreeTest, ModifierAddedDuringAPassWaitsForTheNext)
{
    struct Spawner : Modifier {
        std::function<void()> action;
        void update(int) override
        {
            action();
            finish();
        }
    };
    auto spawner = std::make_shared<Spawner>();
    spawner->action = [&] { tree->addChild(probe("late", 100)); };
    tree->addChild(spawner);
    // advance is a pass without a purge, so it is the pass itself that must not visit a member
    // added while it is under way.
    tree->advance(10);
    EXPECT_TRUE(take().empty());
    tree->advance(10);
    EXPECT_EQ(take(), (Trace{"late start", "late 10"}));
}

TEST_F(AnimTreeTest, CompletionFinishesEachPendingStepOnceWithoutStartingIt)
{
    auto group = tree->addGroup(tree, "walk");
    auto a = probe("a", 100);
    a->addChild(probe("b", 100));
    group->addChild(a);
    // a has run 10 of its 100 ms and b has not begun. Completion goes on from a to b, which writes
    // its end with no start before it.
    frame(10);
    take();
    tree->complete(group);
    EXPECT_EQ(take(), (Trace{"a end", "b end"}));
    tree->complete(group);
    EXPECT_TRUE(take().empty()) << "finished steps are not finished again";
    frame(10);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(tree->members().empty());
}

TEST_F(AnimTreeTest, StepAddedByACallbackDuringCompletionIsNotCompletedByIt)
{
    // Does nothing in update and so never ends by itself; completion is what reaches finish. The
    // probe is added before Modifier::finish, while this step is still unfinished.
    struct Adder : Modifier {
        std::function<void()> action;
        void update(int) override {}
        void finish() override
        {
            action();
            Modifier::finish();
        }
    };
    auto adder = std::make_shared<Adder>();
    adder->action = [&] { tree->addChild(probe("added", 100)); };
    tree->addChild(adder);
    tree->completeAll();
    EXPECT_TRUE(take().empty());
    frame(10);
    EXPECT_EQ(take(), (Trace{"added start", "added 10"}));
}

TEST_F(AnimTreeTest, PauseByNameHoldsTheGroupWithoutCatchUp)
{
    auto group = tree->addGroup(tree, "walk");
    group->addChild(probe("a", 1000));
    frame(10);
    take();
    lua->runString("vtx.pauseAnimation('walk')");
    frame(50);
    EXPECT_TRUE(take().empty());
    lua->runString("vtx.pauseAnimation('walk', false)");
    // The 50 ms of the paused frame are dropped: the entry reads 20, not 70.
    frame(20);
    EXPECT_EQ(take(), (Trace{"a 20"}));

    // The second argument goes by Lua truth: 1 pauses, false and nil resume. An explicit nil
    // therefore differs from leaving the argument out, which pauses.
    lua->runString("vtx.pauseAnimation('Animation Tree', 1)");
    frame(20);
    EXPECT_TRUE(take().empty()) << "pausing the tree freezes everything";
    lua->runString("vtx.pauseAnimation('Animation Tree', nil)");
    frame(20);
    EXPECT_EQ(take(), (Trace{"a 20"}));
}

TEST_F(AnimTreeTest, LuaCancelAndCompleteReachGroupsByName)
{
    auto walk = tree->addGroup(tree, "walk");
    walk->addChild(probe("w1", 1000));
    walk->addChild(probe("w2", 1000));
    auto jump = tree->addGroup(tree, "jump");
    jump->addChild(probe("j", 1000));
    frame(10);
    take();

    // Cancelling drops w1 and w2 without end entries, completing j writes one. The search below
    // comes before the next purge, so the name has to stop matching at the cancel itself.
    lua->runString("vtx.cancelAnimation('walk') vtx.completeAnimation('jump') vtx.cancelAnimation('nothing')");
    EXPECT_EQ(take(), (Trace{"j end"}));
    EXPECT_TRUE(AnimTree::findAnimation("walk") == nullptr) << "a cancelled group is no longer found";
    frame(10);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(tree->members().empty());
    EXPECT_NE(errorOf(nullptr, "vtx.cancelAnimation({})"), "");
}

TEST_F(AnimTreeTest, CompleteAnimationsFinishesTheWholeTree)
{
    tree->addChild(probe("a", 1000));
    tree->addGroup(tree, "g")->addChild(probe("b", 1000));
    lua->runString("vtx.completeAnimations()");
    EXPECT_EQ(take(), (Trace{"a end", "b end"}));
}

TEST_F(AnimTreeTest, PurgeEndActionsApplyOnlyToFinishedSteps)
{
    SmartPtr<GameTree> root = new GameTree(lua);
    SmartPtr<GameNode> kept = new GameNode("kept");
    SmartPtr<GameNode> removed = new GameNode("removed");
    kept->becomeChildOf(root.get());
    removed->becomeChildOf(root.get());

    auto finished = probe("finished", 10);
    finished->setTarget(removed.get());
    finished->setOptions(Modifier::kRemoveTargetWhenDone);
    auto cancelled = probe("cancelled", 10);
    cancelled->setTarget(kept.get());
    cancelled->setOptions(Modifier::kRemoveTargetWhenDone);
    tree->addChild(finished);
    tree->addChild(cancelled);
    // Both probes would reach their 10 ms in the coming frame. The one cancelled beforehand must
    // not count as finished, or its option would remove the node "kept".
    cancelled->setCancelled(true);
    frame(10);
    EXPECT_TRUE(removed->isObsolete());
    EXPECT_FALSE(kept->isObsolete());
}

TEST_F(AnimTreeTest, CancelEnclosingGroupEndsTheOtherMembers)
{
    auto outer = tree->addGroup(tree, "outer");
    auto inner = tree->addGroup(outer, "inner");
    auto quick = probe("quick", 10);
    // The option acts on inner, the group that holds quick, and not on outer. slow goes with its
    // group, and slow's follower never gets a turn.
    quick->setOptions(Modifier::kCancelEnclosingGroup);
    auto slow = probe("slow", 1000);
    slow->addChild(probe("after", 10));
    inner->addChild(quick);
    inner->addChild(slow);
    auto sibling = probe("sibling", 1000);
    outer->addChild(sibling);

    frame(10);
    take();
    EXPECT_TRUE(outer->members().size() == 1 && outer->members()[0] == sibling)
        << "the nearest group below the tree is cancelled and removed";
    frame(10);
    EXPECT_EQ(take(), (Trace{"sibling 10"}));
}

TEST_F(AnimTreeTest, ReleasedNodeStopsItsAnimations)
{
    SmartPtr<GameNode> node = new GameNode("node");
    auto step = probe("step", 1000);
    step->addChild(probe("next", 10));
    tree->addChild(step);
    step->setTarget(node.get());
    frame(10);
    // The step's target does not keep the node alive, and the release cancels the step at once,
    // without waiting for a pass.
    node.reset();
    EXPECT_TRUE(step->isCancelled());
    EXPECT_FALSE(step->target());
    // Two frames are needed: the first purges the cancelled step and brings in its follower, the
    // second runs that for its 10 ms. The cancelled step writes no end.
    frame(10);
    frame(10);
    EXPECT_EQ(take(), (Trace{"step start", "step 10", "next start", "next 10", "next end"}))
        << "the cancelled step leaves and its follower goes on";
}

TEST_F(AnimTreeTest, FindPrefersTheGroupOverAMemberOfTheSameName)
{
    auto group = tree->addGroup(tree, "same");
    auto member = tree->addGroup(group, "same");
    EXPECT_EQ(tree->find("same"), group);
    EXPECT_EQ(AnimTree::findAnimation("Animation Tree"), tree);
}

TEST_F(AnimTreeTest, DelayEndsOnceItsTimeHasPassed)
{
    // A length of 0 or less is over after one pass, however short the pass.
    for (int length : {0, -5}) {
        auto delay = ModifierDelay::create(length);
        tree->addChild(delay);
        frame(1);
        EXPECT_TRUE(tree->members().empty()) << length;
    }
    auto delay = ModifierDelay::create(100);
    tree->addChild(delay);
    frame(60);
    EXPECT_EQ(delay->remaining(), 40);
    frame(60);
    EXPECT_TRUE(tree->members().empty());
}

TEST_F(AnimTreeTest, SequencesAndBlocksFromTheBuilder)
{
    tree->beginAnimation("walk", tree);
    // setAnchor makes the step just added the one the next hangs on. Inside the block it is not
    // called, so short, long and mid stand side by side, and endSimultaneous leaves an anchor that
    // lasts as long as the longest, 800 ms.
    tree->setAnchor(tree->addAnimation(nullptr, probe("first", 100), 100));
    tree->beginSimultaneous();
    tree->addAnimation(nullptr, probe("short", 300), 300);
    tree->addAnimation(nullptr, probe("long", 800), 800);
    tree->addAnimation(nullptr, probe("mid", 500), 500);
    tree->endSimultaneous(nullptr);
    tree->setAnchor(tree->addAnimation(nullptr, probe("after", 10), 10));

    frame(100);
    EXPECT_EQ(take(), (Trace{"first start", "first 100", "first end"}));
    int elapsed = 0;
    // The trace is searched without being emptied, and the limit of 2000 ms ends the loop should
    // the step never start.
    while (std::find(trace.begin(), trace.end(), "after start") == trace.end() && elapsed < 2000) {
        frame(100);
        elapsed += 100;
    }
    EXPECT_EQ(elapsed, 900) << "800 ms of block, then one pass for the purge";
}

TEST_F(AnimTreeTest, EmptyBlockAndMissingAnchorDoNotFail)
{
    // No animation has been begun, so there is no anchor to hang the step on, and it is dropped.
    tree->addAnimation(nullptr, probe("orphan", 10), 10);
    EXPECT_TRUE(tree->members().empty());
    tree->beginAnimation("g", tree);
    tree->beginSimultaneous();
    tree->endSimultaneous(nullptr);
    EXPECT_EQ(tree->anchor()->name(), "endSimultaneousAnimation");
    frame(10);
    frame(10);
    EXPECT_TRUE(tree->members().empty());
}

// A script that chains sequential steps without end: the chain stops at the
// depth the tree's walks can take, and each walk over it returns.
TEST_F(AnimTreeTest, AnEndlessChainIsCutWhereItIsBuilt)
{
    testing_support::LogCapture log;
    SmartPtr<GameNode> node = new GameNode("walker", lua);
    tree->beginAnimation("endless", tree);
    for (int i = 0; i < 30000; ++i)
        tree->setAnchor(tree->addAnimation(node.get(), ModifierDelay::create(1), 1));
    int steps = 0;
    ASSERT_EQ(tree->members().size(), 1u);
    const auto* group = dynamic_cast<const ModifierGroup*>(tree->members()[0].get());
    ASSERT_NE(group, nullptr);
    // The steps are counted in a loop, without recursion. With the 1000 levels the log names, less
    // two, the count is 998.
    for (const Modifier* step = group->members().empty() ? nullptr : group->members()[0].get(); step;
         step = step->followers().empty() ? nullptr : step->followers()[0].get())
        ++steps;
    EXPECT_EQ(steps, Modifier::kMaxDepth - 2) << "the tree and the animation's group take two levels";
    EXPECT_TRUE(log.contains("nested deeper than 1000 levels"));

    // find, a pass, completion and cancellation each meet the chain at nearly its full depth here.
    EXPECT_EQ(tree->find("nothing"), nullptr);
    frame(1);
    tree->completeAll();
    tree->cancelFor(node.get());
    frame(1);
    EXPECT_TRUE(tree->members().empty());
}

// Call steps at the ends of deep sequences, each completing the next
// sequence from its callback: every completion runs inside the one before,
// so a completion may not take stack in proportion to the depth it walks.
TEST_F(AnimTreeTest, CompletionsNestedInCallbacksAtTheEndsOfDeepSequences)
{
    constexpr int kSequences = 60;
    // 900 delays, the call step, the group and the tree make 903 levels, below the cut at 1000, so
    // each sequence is built whole.
    constexpr int kDepth = 900;
    SmartPtr<GameNode> node = new GameNode("walker", lua);
    lua->runString("done = 0");
    for (int i = 0; i < kSequences; ++i) {
        tree->beginAnimation("walk" + std::to_string(i), tree);
        for (int step = 0; step < kDepth; ++step)
            tree->setAnchor(tree->addAnimation(node.get(), ModifierDelay::create(1000), 1000));
        // Callback i completes sequence i + 1, so completing walk0 nests 60 completions; with a
        // stack level for each of 900 steps that would come to 54000. The last callback names
        // walk60, which does not exist, and the nesting ends there.
        const LuaVar call = lua->runString("return function() done = done + 1; vtx.completeAnimation('walk"
                                           + std::to_string(i + 1) + "') end");
        tree->setAnchor(tree->addAnimation(node.get(), std::make_shared<ModifierLuaFunction>(call), 0));
    }
    lua->runString("vtx.completeAnimation('walk0')");
    EXPECT_EQ(lua->runString("return done").toNumber(), kSequences);
    frame(1);
    EXPECT_TRUE(tree->members().empty());
}

} // namespace
