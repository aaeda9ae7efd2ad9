/*
 * Runs animation descriptions written in Lua on a sprite and checks what the sprite, the log list
 * or a receiving node shows afterwards. A script calls beginAnimation and addSequentialAnimation,
 * which build steps in the tree; frame(ms) then runs and purges them. A step's follower starts one
 * pass after the step has ended, which is why many expected times hold one extra frame. The later
 * tests cover wrong arguments, numbers out of range, Lua values that fail while being read, the
 * sprite functions themselves and the plain table form of the Nookery5 variant.
 */
#include "engine/scene/ModifierLuaFunction.h"
#include "engine/scene/ModifierLuaNewChild.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scene/Sprite.h"
#include "testing/AnimTestSupport.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <sstream>

using namespace Vantor;

namespace {

// A sprite "s" in a game tree, scripts that animate it, and a Lua list
// "log" that call steps write to.
struct AnimationDescriptionTest : scene_test::AnimTest {
    // Members are destroyed in reverse order, so the pointer to the sprite is let go before the
    // one to its tree.
    SmartPtr<GameTree> root = new GameTree(lua);
    SmartPtr<Sprite> sprite = new Sprite(10, 20, 0, 0);

    AnimationDescriptionTest()
    {
        sprite->becomeChildOf(root.get());
        lua->getGlobals().field("s").set(sprite.get());
        lua->runString("log = {}");
    }
    void run(const std::string& code) { lua->runString(code); }
    std::string luaLog() { return lua->runString("return table.concat(log, ',')").toStdString(); }
    // Frames of ms until the log holds the entry; the time that took.
    int timeUntilLogged(const std::string& entry, int ms)
    {
        // The log is looked at before each frame, so an entry already there gives 0. After 10000
        // ms the search gives up, and the test sees a wrong time instead of hanging.
        int elapsed = 0;
        while (luaLog().find(entry) == std::string::npos && elapsed < 10000) {
            frame(ms);
            elapsed += ms;
        }
        return elapsed;
    }
};

TEST_F(AnimationDescriptionTest, ScriptedSequenceTrace)
{
    // x covers 100 units in 400 ms, 25 for each frame of 100. The second step becomes a fade and a
    // call side by side, and the call is the part the third step waits for.
    run("s:beginAnimation('walk')\n"
        "s:addSequentialAnimation(1, { x = 110, duration = 400 })\n"
        "s:addSequentialAnimation(2, { alpha = 0, duration = 1000, call = function(self)\n"
        "  log[#log + 1] = 'at ' .. self:x() end })\n"
        "s:addSequentialAnimation(3, { call = function()\n"
        "  log[#log + 1] = string.format('alpha %.1f', s:alpha()) end })\n");
    std::vector<std::string> steps;
    // The fifth frame starts both parts and logs "at 110"; the sixth takes alpha from 0.9 to 0.8
    // before the third step reads it. Of the eight frames the fade has had four, which leaves 0.6.
    for (int i = 0; i < 8; ++i) {
        frame(100);
        steps.push_back(std::to_string(int(sprite->x())) + "/" + luaLog());
    }
    const std::string both = "110/at 110,alpha 0.8";
    EXPECT_EQ(steps, (std::vector<std::string>{"35/", "60/", "85/", "110/", "110/at 110", both, both, both}))
        << "the third step follows the call, not the fade";
    EXPECT_FLOAT_EQ(sprite->color().alpha(), 0.6f) << "the fade still runs beside it";
    EXPECT_TRUE(AnimTree::findAnimation("walk"));
}

TEST_F(AnimationDescriptionTest, PositionKeysWriteOnlyTheAxesNamed)
{
    run("s:beginAnimation() s:addSequentialAnimation(1, { x = 110, duration = 500 })");
    frame(250);
    // A step that wrote both axes would put y back to 20 in the second half.
    sprite->setY(77);
    frame(250);
    EXPECT_EQ(sprite->x(), 110.0f);
    EXPECT_EQ(sprite->y(), 77.0f);

    run("s:beginAnimation() s:addSequentialAnimation(1, { dx = 50, duration = 200 })");
    // Moved after the step is built but before it first runs. The start is read when the step
    // begins, so x ends at 0 + 50 and not at 110 + 50.
    sprite->setX(0);
    frame(200);
    frame(10);
    EXPECT_EQ(sprite->x(), 50.0f) << "relative to where the step started";
    EXPECT_EQ(sprite->y(), 77.0f);
}

TEST_F(AnimationDescriptionTest, InstantAndContinuousRotation)
{
    // Descriptions give degrees and the sprite keeps radians, so 90 becomes 1.5707964. Without a
    // duration the value is set in a single pass.
    run("s:beginAnimation() s:addSequentialAnimation(1, { rotation = 90 })");
    frame(10);
    EXPECT_FLOAT_EQ(sprite->rotation(), 1.5707964f);

    run("s:beginAnimation('spin') s:addSequentialAnimation(1, { rotation = 'clockwise', duration = 2000 })");
    frame(500);
    // A turn shows the time before the current pass, so it takes this second frame to make the
    // first 500 of 2000 ms visible.
    frame(10);
    EXPECT_NEAR(sprite->rotation(), 6.2831855f / 4, 1e-5) << "starts at 0, a quarter turn after 500 ms";
    // A completed spin counts as a whole turn and leaves the sprite at 0, not at the angle it had
    // reached.
    run("vtx.completeAnimation('spin')");
    EXPECT_EQ(sprite->rotation(), 0.0f);
}

// Where a sprite's steps leave it: position, scale, skew, rotation in
// radians, visibility and the names of its children.
std::string placeOf(const Sprite& sprite)
{
    std::ostringstream out;
    // Four significant digits: half a turn is written as 3.142.
    out.precision(4);
    out << sprite.x() << ' ' << sprite.y() << " scale " << sprite.scaleX() << ' ' << sprite.scaleY() << " skew "
        << sprite.skewX() << ' ' << sprite.skewY() << " turn " << sprite.rotation()
        << (sprite.isVisible() ? "" : " hidden");
    for (const GameNode* child = sprite.firstChild(); child; child = child->nextSibling())
        out << " child " << child->name();
    return out.str();
}

TEST_F(AnimationDescriptionTest, EachKeyMovesOnlyWhatItNames)
{
    struct Case {
        const char* description;
        const char* place;
        // Needed by the case that makes the sprite visible, which would prove nothing on one that
        // is already shown.
        bool hiddenBefore = false;
    };
    // Each sprite starts at 10 20, unscaled and unturned. A key for one axis wins over the key for
    // both: scale = 2 with scaleY = 3 gives 2 3. Lower-case forms such as scalex are read too, a
    // text that is no number counts as 0, and visible = 0 shows the sprite because 0 is true in
    // Lua.
    const Case cases[] = {
        {"{ y = 40, duration = 100 }", "10 40 scale 1 1 skew 0 0 turn 0"},
        {"{ dy = -5, duration = 100 }", "10 15 scale 1 1 skew 0 0 turn 0"},
        // One relative key makes the whole step relative: x stays.
        {"{ x = 30, dy = 5, duration = 100 }", "10 25 scale 1 1 skew 0 0 turn 0"},
        {"{ x = 'far', duration = 100 }", "0 20 scale 1 1 skew 0 0 turn 0"},
        {"{ scale = 2, scaleY = 3, duration = 100 }", "10 20 scale 2 3 skew 0 0 turn 0"},
        {"{ scalex = 0.5, duration = 100 }", "10 20 scale 0.5 1 skew 0 0 turn 0"},
        {"{ skew = 0.25, skewX = 0.5, duration = 100 }", "10 20 scale 1 1 skew 0.5 0.25 turn 0"},
        {"{ skewy = 0.5, duration = 100 }", "10 20 scale 1 1 skew 0 0.5 turn 0"},
        {"{ rotation = 180, duration = 100 }", "10 20 scale 1 1 skew 0 0 turn 3.142"},
        {"{ drotation = -90, duration = 100 }", "10 20 scale 1 1 skew 0 0 turn -1.571"},
        {"{ drotation = 90 }", "10 20 scale 1 1 skew 0 0 turn 1.571"},
        {"{ visible = false }", "10 20 scale 1 1 skew 0 0 turn 0 hidden"},
        {"{ visible = 'flip' }", "10 20 scale 1 1 skew 0 0 turn 0 hidden"},
        {"{ visible = 'invert' }", "10 20 scale 1 1 skew 0 0 turn 0 hidden"},
        {"{ visible = 0 }", "10 20 scale 1 1 skew 0 0 turn 0", true},
        {"{ newChild = { name = 'kid' } }", "10 20 scale 1 1 skew 0 0 turn 0 child kid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // A new sprite for each case keeps one description's changes out of the next. The global t
        // follows along and still names the last one for the script after the loop.
        SmartPtr<Sprite> fresh = new Sprite(10, 20, 0, 0);
        fresh->becomeChildOf(root.get());
        fresh->setVisible(!c.hiddenBefore);
        lua->getGlobals().field("t").set(fresh.get());
        run(std::string("t:beginAnimation() t:addSequentialAnimation(1, ") + c.description + ")");
        // The first frame uses up the 100 ms; the second lets a turn show its end.
        frame(100);
        frame(10);
        EXPECT_EQ(placeOf(*fresh), c.place);
    }

    // "sprite" animates another sprite than the method's.
    run("t:beginAnimation() t:addSequentialAnimation(1, { sprite = s, y = 0, duration = 100 })");
    frame(100);
    frame(10);
    EXPECT_EQ(sprite->y(), 0.0f);
}

// Halfway through a step, the style has eased every kind it applies to the
// same way: less than half way in, more than half way out.
TEST_F(AnimationDescriptionTest, StyleEasesMovesFadesTurnsScalesAndSkews)
{
    // The number tells where the style must stand at half time: 0 at one half, -1 below it, 1
    // above it.
    const std::pair<const char*, int> styles[] = {{"nil", 0}, {"'easeIn'", -1}, {"'easeOut'", 1}};
    for (auto [style, side] : styles) {
        SCOPED_TRACE(style);
        SmartPtr<Sprite> fresh = new Sprite(0, 0, 0, 0);
        fresh->becomeChildOf(root.get());
        lua->getGlobals().field("t").set(fresh.get());
        run(std::string("t:beginAnimation() t:addSequentialAnimation(1, { x = 100, alpha = 0, rotation = 90, "
                        "scale = 3, skew = 1, duration = 100, style = ")
            + style + " })");
        frame(50);
        // A turn shows the time before each pass: a pass of 0 catches it up.
        frame(0);
        // Each entry is the share already done, from 0 to 1, whatever the unit. A scale going from
        // 1 to 3 is at 2 half way without easing, and (2 - 1) / 2 gives 0.5. Alpha runs down from
        // 1, hence the subtraction.
        const float done[] = {fresh->x() / 100.0f, 1.0f - fresh->color().alpha(), fresh->rotation() / 1.5707964f,
                              (fresh->scaleX() - 1.0f) / 2.0f, fresh->skewX()};
        for (std::size_t i = 0; i < std::size(done); ++i) {
            if (side == 0)
                EXPECT_NEAR(done[i], 0.5f, 1e-4f) << i;
            else
                EXPECT_EQ(done[i] > 0.5f, side > 0) << i << ": " << done[i];
        }
    }
}

// A step that names nothing adds no wait, and a delay below 1 ms (however
// far below) is a delay of 0.
TEST_F(AnimationDescriptionTest, EmptyStepsAddNoWaitAndDelaysBelowOneAreNone)
{
    // The log is emptied first, since an entry left from the earlier run would be found at once
    // and give a time of 0. The runs share the 200 ms delay and the final call, so a difference
    // comes from the steps between them.
    auto timeOf = [this](const std::string& steps) {
        run("log = {} s:beginAnimation() s:addSequentialAnimation(1, { delay = 200 })\n" + steps
            + "s:addSequentialAnimation(9, { call = function() log[#log + 1] = 'next' end })");
        return timeUntilLogged("next", 50);
    };
    const int zero = timeOf("s:addSequentialAnimation(2, { delay = 0 })\n");
    // Three steps are held against a single delay of 0: the unknown key and the empty table must
    // cost no pass, and -3e9 must cost what 0 does instead of wrapping into a long wait.
    EXPECT_EQ(timeOf("s:addSequentialAnimation(2, { unknown = 1 })\n"
                     "s:addSequentialAnimation(3, { delay = -3e9 })\n"
                     "s:addSequentialAnimation(4, { })\n"),
              zero);
}

TEST_F(AnimationDescriptionTest, ColourAndFrameSteps)
{
    std::vector<std::shared_ptr<ImageFrame>> list;
    for (int i = 0; i < 3; ++i)
        list.push_back(std::make_shared<ImageFrame>(nullptr, 0, 0, 8, 8));
    sprite->setImage(std::make_shared<Image>(list));
    // Numbers in text form are accepted, here for blue and for the frame. The packed colour has
    // alpha in its top byte and red in the next, so 0xFFFF0000 is opaque red.
    run("s:beginAnimation() s:addSequentialAnimation(1, { color = { red = 1, green = 0, blue = '0' }, frame = '2' })");
    frame(10);
    EXPECT_EQ(sprite->color().packed(), 0xFFFF0000u);
    EXPECT_EQ(sprite->currentFrame(), 2);

    // The sprite stands at frame 2 and startframe puts it back to 0, so after 40 ms it shows 1.
    // The image has three frames, so 0 follows 2.
    run("s:beginAnimation('frames') s:addSequentialAnimation(1, { startframe = 0, loops = 'forever' })");
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        frame(40);
        shown.push_back(sprite->currentFrame());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1, 2})) << "40 ms per frame without end";
}

TEST_F(AnimationDescriptionTest, KeyOrderDecidesWhereTheNextStepWaits)
{
    // Both the delay and the fade become parts of the first step, and the next step waits for the
    // delay. 300 ms take six frames of 50 and the call runs in the seventh, at 350; after the fade
    // it would have come at 150.
    run("s:beginAnimation()\n"
        "s:addSequentialAnimation(1, { delay = 300, alpha = 0, duration = 100 })\n"
        "s:addSequentialAnimation(2, { call = function() log[#log + 1] = 'next' end })");
    EXPECT_EQ(timeUntilLogged("next", 50), 350) << "after the delay, not after the fade";
}

TEST_F(AnimationDescriptionTest, SimultaneousBlockLastsAsLongAsItsLongestStep)
{
    // The x move sets the length of the block, 800 ms. The third step shows that a duration beside
    // a delay is not added to it: 500 + 500 would put the call at 1100.
    run("s:beginAnimation()\n"
        "s:beginSimultaneousAnimation()\n"
        "s:addSequentialAnimation(1, { alpha = 0, duration = 300 })\n"
        "s:addSequentialAnimation(2, { x = 0, duration = 800 })\n"
        "s:addSequentialAnimation(3, { delay = 500, duration = 500 })\n"
        "s:endSimultaneousAnimation()\n"
        "s:addSequentialAnimation(4, { call = function() log[#log + 1] = 'after' end })");
    EXPECT_EQ(timeUntilLogged("after", 100), 900) << "800 ms, then the pass after the purge";
}

TEST_F(AnimationDescriptionTest, LuaStepsCallAndHoldAndSurviveErrors)
{
    testing_support::LogCapture captured;
    // The first call raises its error after writing to the log, so the entry proves that it ran,
    // and the sequence must go on regardless. The delay function holds while its first result is
    // true: at counts 1 and 2 it holds, at 3 it lets go, although its second result, a text, is
    // true each time.
    run("count = 0\n"
        "s:beginAnimation()\n"
        "s:addSequentialAnimation(1, { call = function(self) log[#log + 1] = tostring(self == s); error('boom') end "
        "})\n"
        "s:addSequentialAnimation(2, { delay = function() count = count + 1; return count < 3, 'only the first counts' "
        "end })\n"
        "s:addSequentialAnimation(3, { call = function() log[#log + 1] = 'held ' .. count end })");
    EXPECT_EQ(timeUntilLogged("held", 10), 50) << "the call, three holding passes, then the next call";
    EXPECT_EQ(luaLog(), "true,held 3");
    EXPECT_TRUE(captured.contains("boom"));
}

TEST_F(AnimationDescriptionTest, CompletionRunsPendingCommandAndCallOnce)
{
    // Keeps the sender beside each command, so the test can tell that the message comes from the
    // sprite and not from the target.
    struct Receiver : GameNode {
        std::vector<std::string> commands;
        std::vector<GameNode*> senders;
        void handleMessage(const std::string& command, GameNode* sender) override
        {
            commands.push_back(command);
            senders.push_back(sender);
        }
    };
    SmartPtr<Receiver> receiver = new Receiver();
    lua->getGlobals().field("r").set(static_cast<GameNode*>(receiver.get()));
    run("s:beginAnimation('story')\n"
        "s:addSequentialAnimation(1, { delay = 1000 })\n"
        "s:addSequentialAnimation(2, { target = r, command = 'open' })\n"
        "s:addSequentialAnimation(3, { call = function() log[#log + 1] = 'called' end })");
    // No frame has run yet, so the three steps are still pending. Completion goes through them in
    // order, and the command and the call take effect within it.
    run("vtx.completeAnimation('story')");
    EXPECT_EQ(receiver->commands, std::vector<std::string>{"open"});
    EXPECT_EQ(receiver->senders, std::vector<GameNode*>{sprite.get()}) << "the sprite that built the animation sends";
    EXPECT_EQ(luaLog(), "called");
    // The purge comes between the two completions; the second must neither send nor call again.
    frame(10);
    run("vtx.completeAnimations()");
    EXPECT_EQ(receiver->commands.size(), 1u);
    EXPECT_EQ(luaLog(), "called");
}

TEST_F(AnimationDescriptionTest, NewChildStepsAppendTheDescribedNodeLastOnce)
{
    // The child made beforehand marks the place: new ones go after it, in the order of the steps.
    run("s:newChildSprite({ name = 'first' })\n"
        "s:beginAnimation('grow')\n"
        "s:addSequentialAnimation(1, { delay = 100 })\n"
        "s:addSequentialAnimation(2, { newChild = { name = 'made', y = 7 } })\n"
        "s:addSequentialAnimation(3, { newChild = { class = 'GameNode', name = 'plain' } })");
    auto names = [this] {
        std::vector<std::string> found;
        for (GameNode* child = sprite->firstChild(); child; child = child->nextSibling())
            found.push_back(child->name());
        return found;
    };
    // The delay takes this whole frame. The next two frames run one newChild step each, since the
    // second becomes a member in the purge after the first.
    frame(100);
    EXPECT_EQ(names(), std::vector<std::string>{"first"}) << "nothing before the step is reached";
    frame(10);
    frame(10);
    EXPECT_EQ(names(), (std::vector<std::string>{"first", "made", "plain"}));
    GameNode* made = sprite->firstChild()->nextSibling();
    ASSERT_TRUE(dynamic_cast<Sprite*>(made)) << "a description without \"class\" makes a Sprite";
    EXPECT_EQ(made->y(), 7.0f);
    EXPECT_FALSE(dynamic_cast<Sprite*>(made->nextSibling()));
    run("vtx.completeAnimations()");
    frame(10);
    EXPECT_EQ(names().size(), 3u) << "a made child is made once";
}

// A holding function answers each pass; completing its animation calls it
// once more and never again.
TEST_F(AnimationDescriptionTest, ACompletedHoldingFunctionIsCalledOnceMore)
{
    run("count = 0\n"
        "s:beginAnimation('hold')\n"
        "s:addSequentialAnimation(1, { delay = function() count = count + 1; return true end })");
    // Two passes bring the count to 2 and completion to 3; the two frames after it must leave it
    // there.
    frame(10);
    frame(10);
    run("vtx.completeAnimation('hold')");
    frame(10);
    frame(10);
    EXPECT_EQ(lua->runString("return count").toNumber(), 3);
}

TEST_F(AnimationDescriptionTest, ACallStepWithoutANodeGetsNoArgument)
{
    const LuaVar call = lua->runString("return function(...) log[#log + 1] = tostring(select('#', ...)) end");
    // Added to the tree directly, so the step has no sprite. select counts the arguments and so
    // tells none from a nil, which would give 1. A single 0 after two frames also shows that the
    // call runs once.
    tree->addChild(std::make_shared<ModifierLuaFunction>(call));
    frame(10);
    frame(10);
    EXPECT_EQ(luaLog(), "0");
}

// The debug texts name what each step will do: the function, the command,
// and the object of a member call until it is cancelled for its node.
TEST_F(AnimationDescriptionTest, StepTextsNameWhatTheyDo)
{
    const LuaVar call = lua->runString("return function() end");
    const std::string callText = ModifierLuaFunction(call).toString();
    // Compares the end of the text alone. The 2 is the length of the closing "; ", as the 10
    // further down is that of "cmd=open; ".
    EXPECT_EQ(callText.substr(callText.size() - call.toDebugString().size() - 2), call.toDebugString() + "; ");
    const std::string commandText = ModifierLuaSendCommand("open", sprite.get()).toString();
    EXPECT_EQ(commandText.substr(commandText.size() - 10), "cmd=open; ");

    auto step = createMethodModifier<Sprite>(sprite.get(), &Sprite::setFrame, 1);
    const std::string named = "on <" + sprite->toShortString() + "> ";
    EXPECT_EQ(step->toString().substr(step->toString().size() - named.size()), named);
    // Cancelling for the node makes the step drop its object, so the text has nothing left to
    // name.
    step->cancelFor(sprite.get());
    EXPECT_EQ(step->toString().find("on <"), std::string::npos);
}

TEST_F(AnimationDescriptionTest, CommandToAReleasedNodeDoesNothing)
{
    // The count lives in the test and not in the node, because the node is gone by the time it is
    // read.
    struct Receiver : GameNode {
        int* count;
        void handleMessage(const std::string&, GameNode*) override { ++*count; }
    };
    int count = 0;
    auto* receiver = new Receiver();
    receiver->count = &count;
    SmartPtr<GameNode> held = receiver;
    lua->getGlobals().field("r").set(held.get());
    run("s:beginAnimation() s:addSequentialAnimation(1, { delay = 100 })"
        " s:addSequentialAnimation(2, { target = r, command = 'go' })");
    // Both holders let go before the delay is over: the Lua global is overwritten, then the
    // pointer is reset. The command step comes up later and must find no one to deliver to.
    lua->getGlobals().field("r").set(0);
    held.reset();
    for (int i = 0; i < 5; ++i)
        frame(100);
    EXPECT_EQ(count, 0);
}

TEST_F(AnimationDescriptionTest, MemberCallCancelledForItsNodeNeverRuns)
{
    // The step waits behind a probe that has nothing to do with the sprite, so cancelFor has to
    // look through pending followers as well as the tree's members. Otherwise completeAll would
    // run setFrame(5).
    auto step = createMethodModifier<Sprite>(sprite.get(), &Sprite::setFrame, 5);
    auto wait = std::make_shared<scene_test::Probe>(trace, "wait", 100);
    wait->addChild(step);
    tree->addChild(wait);
    tree->cancelFor(sprite.get());
    tree->completeAll();
    EXPECT_EQ(sprite->currentFrame(), 0);
}

TEST_F(AnimationDescriptionTest, DescriptionErrors)
{
    // Each entry pairs a script with a part of the message it must raise. A wrong description
    // fails in the script's own call, while the step is built, and not later in a frame.
    const std::pair<const char*, const char*> cases[] = {
        {"s:addSequentialAnimation(1, { style = 'bounce', x = 1 })", "invalid option 'bounce'"},
        {"s:addSequentialAnimation(1, { style = 2 })", "invalid option '2'"},
        {"s:addSequentialAnimation(1, { startframe = 0, direction = 'up' })", "invalid option 'up'"},
        {"s:addSequentialAnimation(1, { target = 5, command = 'x' })", "table expected, got number"},
        {"s:addSequentialAnimation(1, { target = {}, command = 'x' })", "not a C++ object"},
        {"s:addSequentialAnimation(1, 5)", "attempt to index"},
        {"s:addSequentialAnimation(1)", "wrong number of arguments"},
    };
    run("s:beginAnimation()");
    for (auto [code, message] : cases)
        EXPECT_NE(errorOf(sprite.get(), code).find(message), std::string::npos) << code;
    // An explicit nil is accepted and returns nothing, whereas a missing argument is an error. A
    // text passes because Lua strings can be indexed, so it reads as a description without known
    // keys; the number 5 above cannot be indexed.
    EXPECT_EQ(lua->runString("return select('#', s:addSequentialAnimation(1, nil))").toNumber(), 0);
    EXPECT_EQ(lua->runString("return s:addSequentialAnimation(1, 'text')").toStdString(), "text");
    EXPECT_TRUE(tree->anchor()->followers().empty()) << "nothing was built";
}

TEST_F(AnimationDescriptionTest, WholeNumbersBeyondIntSaturate)
{
    // Values beyond int take the nearest limit, and 0/0, which is not a number, becomes 0. C++
    // leaves a plain conversion of such a double to int undefined.
    const std::pair<const char*, int> frames[] = {
        {"3e9", INT_MAX},
        {"-3e9", INT_MIN},
        {"1e308", INT_MAX},
        {"0/0", 0},
    };
    for (auto [number, shown] : frames) {
        // Starts from 7, so that the 0 expected for 0/0 cannot be a leftover.
        sprite->setFrame(7);
        run(std::string("s:beginAnimation() s:addSequentialAnimation(1, { frame = ") + number + " })");
        frame(10);
        EXPECT_EQ(sprite->currentFrame(), shown) << number;
    }

    // A delay that wrapped to a negative number would be over in the first frame, and the second
    // would log "late".
    run("s:beginAnimation()\n"
        "s:addSequentialAnimation(1, { delay = 3e9 })\n"
        "s:addSequentialAnimation(2, { call = function() log[#log + 1] = 'late' end })");
    frame(100);
    frame(100);
    EXPECT_EQ(luaLog(), "") << "a delay past int's range is the longest one, not none";
}

TEST_F(AnimationDescriptionTest, AFailingIndexReadsAsNilWhereNativeObjectsAreHeld)
{
    // The key fails while the builder is at work; the keys the checks read
    // before it pass.
    run("s:beginAnimation()\n"
        "s:addSequentialAnimation(1, setmetatable({ alpha = 0, duration = 100 }, { __index = function(t, k)\n"
        "  if k == 'y' then error('no y') end end }))");
    // alpha and duration are stored in the table itself and never reach __index. Reading y raises
    // an error inside the builder, which takes it as no y and still builds the fade.
    frame(100);
    frame(10);
    EXPECT_FLOAT_EQ(sprite->color().alpha(), 0.0f) << "the keys around the failing one still build";

    // Red is in the table and the other parts are not. Unset parts count as full, which gives
    // opaque cyan, 0xFF00FFFF.
    run("s:beginAnimation()\n"
        "s:addSequentialAnimation(1, { color = setmetatable({ red = 0 }, { __index = function() error('no colour') end }) })");
    frame(10);
    EXPECT_EQ(sprite->color().packed(), 0xFF00FFFFu) << "the failing parts read as unset: full";

    // Nookery5's plain sprites are read from their table the same way.
    gApplication->setVariant(EngineVariant::Nookery5);
    // Made and handed to Lua after the switch, so that its table has the form of the variant under
    // test.
    SmartPtr<Sprite> parent(new Sprite(0, 0, 0, 0));
    lua->getGlobals().field("p").set(parent.get());
    // Here each missing key raises an error, not just a chosen one. What the two tables hold
    // themselves, y and the anchor's x, must still arrive.
    run("failing = { __index = function(t, k) error('no ' .. k) end }\n"
        "p:newChildSprite(setmetatable({ y = 7, anchorPoint = setmetatable({ x = 2 }, failing) }, failing))");
    auto* child = dynamic_cast<Sprite*>(parent->firstChild());
    ASSERT_TRUE(child);
    EXPECT_EQ(child->y(), 7.0f);
    EXPECT_EQ(child->anchorPoint().x, 2.0f);
}

TEST_F(AnimationDescriptionTest, SpriteFunctions)
{
    // One number sets both axes, a table sets the axes it names and keeps the rest, and no
    // argument resets to 1. So a is 2, b is 2 and 3, and c is 1.
    run("s:setScale(2) a = s:scale().x s:setScale({ y = 3 }) b = s:scale() s:setScale() c = s:scale().y");
    EXPECT_EQ(lua->runString("return a .. ' ' .. b.x .. ' ' .. b.y .. ' ' .. c").toStdString(), "2 2 3 1");
    run("s:setScale('1.5') d = s:scale().y");
    EXPECT_EQ(lua->runString("return d").toNumber(), 1.5) << "a numeric text is a number";
    run("s:setSkew(0.25, 0.5)");
    EXPECT_EQ(sprite->skewY(), 0.5f);
    run("s:setAnchorPoint({ x = 5 })");
    EXPECT_EQ(sprite->anchorPoint().kind, AnchorPoint::kExplicit);
    EXPECT_EQ(sprite->anchorPoint().x, 5.0f);
    // The sprite has no image, and its last frame is then 0.
    run("s:lastFrame() last = s:frame()");
    EXPECT_EQ(lua->runString("return last").toNumber(), 0);
    run("s:setColor({ red = 0.5 }) s:setAlpha(0.25)");
    EXPECT_FLOAT_EQ(sprite->color().red(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->color().alpha(), 0.25f);
    run("child = s:newChildSprite({ name = 'kid' })");
    ASSERT_TRUE(sprite->firstChild());
    EXPECT_EQ(sprite->firstChild()->name(), "kid");

    // Unlike setScale, setSkew takes neither an empty call nor a single number. isInside with one
    // argument expects a point, so a number fails on being indexed.
    const std::pair<const char*, const char*> errors[] = {
        {"s:setSkew()", "value expected"},
        {"s:setSkew(0.5)", "table expected, got number"},
        {"s:setScale(1, 2, 3)", "too many arguments"},
        {"s:setAlpha()", "too many arguments"},
        {"s:setAnchorPoint('middle')", "invalid option 'middle'"},
        {"s:setAnchorPoint(true)", "table expected, got boolean"},
        {"s:isInside(1)", "attempt to index"},
        {"s:isInside(1, 2, 3)", "too few arguments"},
        {"s:firstFrame(1)", "too many arguments"},
        {"s:setColor(1)", "table expected, got number"},
        {"s:beginSimultaneousAnimation(1)", "wrong number of arguments"},
        {"vtx.Sprite.alpha({})", "not a C++ object"},
    };
    for (auto [code, message] : errors)
        EXPECT_NE(errorOf(sprite.get(), code).find(message), std::string::npos) << code;
}

TEST_F(AnimationDescriptionTest, ChangingFunctionsGiveTheirLastArgumentBack)
{
    // Reports how many values a call returned and the last of them. rawequal recognises s without
    // a metamethod taking part.
    run("function back(...)\n"
        "  local last = select(select('#', ...), ...)\n"
        "  return select('#', ...) .. ':' .. (rawequal(last, s) and 'self' or tostring(last))\n"
        "end");
    // The last argument comes back as it was given: 'yes' stays a text. A method called without
    // arguments gives back the sprite, because the object before the colon is then the last
    // argument.
    const std::pair<const char*, const char*> cases[] = {
        {"s:setAlpha(0.5)", "1:0.5"},
        {"s:setScale(1, 2)", "1:2"},
        {"s:setSkew({ x = 0.25 })", "1:table"},
        {"s:lastFrame()", "1:self"},
        {"s:setFrame(0)", "1:0"},
        {"s:setRotation(0.5)", "1:0.5"},
        {"s:setAnchorPoint('center')", "1:center"},
        {"s:relocatePivotPoint(3, 4)", "1:4"},
        {"s:setFlipImageHorizontal('yes')", "1:yes"},
        {"s:beginAnimation('walk')", "1:walk"},
        {"s:beginSimultaneousAnimation()", "1:self"},
        {"s:endSimultaneousAnimation()", "1:self"},
    };
    for (auto [call, expected] : cases) {
        const std::string result = lua->runString(std::string("return back(") + call + ")").toStdString();
        // Compares the beginning alone, since Lua writes a table's address after the word "table",
        // and that changes from run to run.
        EXPECT_EQ(result.substr(0, std::string(expected).size()), expected) << call;
    }
}

TEST_F(AnimationDescriptionTest, Nookery5BuildsPlainSpritesFromTables)
{
    gApplication->setVariant(EngineVariant::Nookery5);
    // The plain form reads a smaller set of keys: position, name, alpha and the two points are
    // taken, while scale is passed over. The lower-case pivotpoint is understood as well.
    run("made = vtx.Sprite.new({ x = 5, y = 6, name = 'plain', alpha = 0.5, scale = 3, anchorPoint = { x = 2 },"
        " pivotpoint = 'center' })");
    auto* made = static_cast<Sprite*>(lua->getGlobals().field("made").get().toObject());
    ASSERT_TRUE(made);
    // The script made the sprite; this pointer keeps it alive for the checks that follow.
    SmartPtr<Sprite> held(made);
    EXPECT_EQ(made->name(), "plain");
    EXPECT_EQ(made->position(), (Point_t<float>{5, 6}));
    EXPECT_FLOAT_EQ(made->color().alpha(), 0.5f);
    EXPECT_EQ(made->scaleX(), 1.0f) << "keys outside the plain form are not read";
    EXPECT_EQ(made->anchorPoint().kind, AnchorPoint::kExplicit);
    EXPECT_EQ(made->anchorPoint().x, 2.0f);
    EXPECT_EQ(made->anchorPoint().y, 0.0f) << "a missing coordinate keeps the point's own";
    EXPECT_EQ(made->pivotPoint().kind, AnchorPoint::kCenter);

    // Nookery5 tables hold their object in a field of their own: a parent
    // made in that form.
    SmartPtr<Sprite> parent(new Sprite(0, 0, 0, 0));
    lua->getGlobals().field("p").set(parent.get());
    auto* first = new Sprite(0, 0, 0, 0);
    first->becomeChildOf(parent.get());
    // The description asks for a GameNode and still gets a Sprite. The child linked beforehand
    // shows that the new one goes to the end.
    run("kid = p:newChildSprite({ class = 'GameNode', name = 'kid', y = 7 })");
    ASSERT_EQ(parent->firstChild(), first);
    GameNode* kid = first->nextSibling();
    ASSERT_TRUE(kid) << "linked as the last child";
    EXPECT_EQ(kid->name(), "kid");
    EXPECT_EQ(kid->y(), 7.0f);
    EXPECT_TRUE(dynamic_cast<Sprite*>(kid)) << "always a plain sprite, whatever the class";
    EXPECT_NE(errorOf(parent.get(), "p:newChildSprite(5)").find("table expected, got number"), std::string::npos);
}

// A script may build its steps inside a coroutine; the steps run later,
// after Lua has collected the coroutine and freed its stack.
TEST_F(AnimationDescriptionTest, StepsBuiltInsideACoroutineRunAfterItIsGone)
{
    // co is local to this chunk, so nothing refers to the coroutine once the chunk has returned,
    // and the collection below can free it. A step that had kept the coroutine's own Lua state
    // would later call through a freed one.
    run("local co = coroutine.create(function()\n"
        "  s:beginAnimation()\n"
        "  s:addSequentialAnimation(1, { delay = 100 })\n"
        "  s:addSequentialAnimation(2, { call = function() log[#log + 1] = 'late' end })\n"
        "end)\n"
        "coroutine.resume(co)");
    lua->collectGarbage();
    // The delay takes the first frame and the call the second; the remaining two must not log
    // again.
    for (int i = 0; i < 4; ++i)
        frame(100);
    EXPECT_EQ(luaLog(), "late");
}

} // namespace
