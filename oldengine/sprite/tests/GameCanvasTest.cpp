// The canvas's clock, logic steps, scheduled actions and sounds by index.
#include "oldengine/sprite/TransitionBase.h"
#include "oldengine/sprite/tests/CanvasFixtures.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"
#include "oldengine/window/AudioClip.h"
#include "oldengine/window/LostDeviceFlag.h"
#include "oldengine/window/WindowProcess.h"
#include "testing/ArchiveFixture.h"
#include "testing/FakeClock.h"
#include "testing/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using sprite::GameCanvas3;
using sprite_test::RecordingCanvas;

namespace {

// Each test gets its own started canvas, driven by hand: tickAfter goes through the clock and
// tick(), which decides whether a step or a paint is owed, while steps() calls nextFrame()
// directly and so needs no time to pass. The canvas is reference counted and never handed the
// clock, so the clock must exist for as long as the canvas runs. TearDown drops the fixture's
// reference before the clock member is destroyed.
class GameCanvasTest : public ::testing::Test {
protected:
    void SetUp() override { canvas->start(); }
    void TearDown() override { canvas->release(); }

    // Advances the clock and ticks; answers (steps, paints) so far.
    std::pair<int, int> tickAfter(uint64_t ms)
    {
        clock.advance(ms);
        canvas->tick();
        return {canvas->steps, canvas->paints};
    }
    void steps(int n)
    {
        for (int i = 0; i < n; ++i)
            canvas->nextFrame();
    }

    testing_support::FakeClock clock;
    RecordingCanvas* canvas = new RecordingCanvas;
};

TEST_F(GameCanvasTest, SixteenMillisecondTicksStepEvery40MillisecondsAndPaintAfterTheStep)
{
    // Time adds up across ticks: 16 and 32 ms are too little, 48 ms gives the first step and
    // leaves 8. The fifth tick brings the total to exactly 80 ms for the second step, and the
    // eighth passes 120 ms for the third.
    const std::pair<int, int> expected[] = {{0, 0}, {0, 0}, {1, 1}, {1, 1}, {2, 2}, {2, 2}, {2, 2}, {3, 3}};
    for (const auto& after : expected)
        EXPECT_EQ(tickAfter(16), after);
}

TEST_F(GameCanvasTest, AStallOfOneOwedStepCatchesUpAtTheNextTickAndLongerStallsAreForgotten)
{
    // 100 ms: one step, 60 ms still owed, no paint; the next tick steps again.
    EXPECT_EQ(tickAfter(100), std::make_pair(1, 0));
    EXPECT_EQ(canvas->backlog, 1);
    // 60 ms owed plus 16 make 76, enough for one step, and the 36 ms left are less than a step, so
    // this tick may paint.
    EXPECT_EQ(tickAfter(16), std::make_pair(2, 1));
    // 200 ms: one step, the rest dropped, then a paint.
    EXPECT_EQ(tickAfter(200), std::make_pair(3, 2));
    EXPECT_EQ(canvas->accumulator, 0.0);
    // With the accumulator emptied, 16 ms are not enough for a step. Had the remainder of the long
    // stall been kept, this tick would have stepped again.
    EXPECT_EQ(tickAfter(16), std::make_pair(3, 2));
}

TEST_F(GameCanvasTest, NothingRunsBeforeStartOrAfterStop)
{
    // A second canvas that start() was never called on. A full second would be worth many steps on
    // a running one.
    auto* idle = new RecordingCanvas;
    clock.advance(1000);
    idle->tick();
    EXPECT_EQ(idle->steps, 0);
    idle->release();

    canvas->stop();
    // The fixture's canvas was started but never ticked before stop(), so its totals must still be
    // zero after another second.
    EXPECT_EQ(tickAfter(1000), std::make_pair(0, 0));
}

TEST_F(GameCanvasTest, ScheduledActionsFireAfterTheirFramesOrSeconds)
{
    struct Case {
        int32_t count;
        uint32_t flags;
        int32_t firesAtStep;
    };
    // At 40 ms a step there are 25 steps in a second, so 2 seconds fire at step 50. Without
    // inSeconds the count is in frames, and a count of 0 fires at the first step just as 1 does.
    for (const Case& c : {Case{2, GameCanvas3::inSeconds, 50}, Case{1, 0, 1}, Case{0, 0, 1}, Case{3, 0, 3}}) {
        SCOPED_TRACE(c.count);
        auto* fresh = new RecordingCanvas;
        fresh->scheduleAction(c.count, "go", c.flags, nullptr, nullptr);
        int step = 0;
        // The limit of 100 steps ends the loop when an action never fires. The step number then
        // fails the comparison below instead of hanging the test.
        while (fresh->commands.empty() && step < 100) {
            fresh->nextFrame();
            ++step;
        }
        EXPECT_EQ(step, c.firesAtStep);
        fresh->nextFrame();
        EXPECT_EQ(fresh->commands.size(), 1u); // once only
        fresh->release();
    }
}

TEST_F(GameCanvasTest, ARepeatingActionFiresEveryPeriodFromItsPhase)
{
    // Starting at a frame that is no multiple of 5 shows that the rhythm follows the moment of
    // scheduling and not frame 0.
    canvas->frameNumber = 12;
    canvas->scheduleAction(5, "tick", GameCanvas3::repeating, nullptr, nullptr);
    EXPECT_EQ(static_cast<GameCanvas3::FrameNotify*>(canvas->scheduled.get(0))->phase, 1);
    while (canvas->frameNumber < 30)
        canvas->nextFrame();
    // All three frames leave the remainder 1 when divided by 5, which is the phase checked above.
    // The next one would be 31, after the loop has ended.
    EXPECT_EQ(canvas->framesFired, (std::vector<int32_t>{16, 21, 26}));
}

TEST_F(GameCanvasTest, ARepeatingActionWithoutAPeriodFiresEveryFrame)
{
    // A period of 0 behaves like a period of 1: three steps give three commands.
    canvas->scheduleAction(0, "each", GameCanvas3::repeating, nullptr, nullptr);
    steps(3);
    EXPECT_EQ(canvas->commands.size(), 3u);
}

TEST_F(GameCanvasTest, CancellingMatchesTheCommandInAnyCaseAndOptionallySenderAndTarget)
{
    // Any lang::Object will do as a sender here; the string only serves as an identity that
    // differs from null.
    lang::String* other = new lang::String("sender");
    canvas->scheduleAction(5, "fade", 0, nullptr, nullptr);
    canvas->scheduleAction(5, "Fade", 0, other, nullptr);
    canvas->scheduleAction(5, "keep", 0, nullptr, nullptr);

    // With sameSenderAndTarget only the "Fade" sent by other matches, so the null-sender "fade"
    // survives. The count of 0 plays no part in the match, as the actions were scheduled with 5.
    canvas->scheduleAction(0, "FADE", GameCanvas3::cancel | GameCanvas3::sameSenderAndTarget, other, nullptr);
    EXPECT_EQ(canvas->scheduled.count(), 2);
    // Without that flag the sender and target passed are not compared; the command alone decides,
    // and "keep" is what remains.
    canvas->scheduleAction(0, "FADE", GameCanvas3::cancel, nullptr, nullptr);
    ASSERT_EQ(canvas->scheduled.count(), 1);
    EXPECT_STREQ(static_cast<GameCanvas3::FrameNotify*>(canvas->scheduled.get(0))->command.c_str(), "keep");
    other->release();
}

TEST_F(GameCanvasTest, ActionsFireNewestFirstAndAReusedOneKeepsItsPlace)
{
    canvas->scheduleAction(1, "first", 0, nullptr, nullptr);
    canvas->scheduleAction(1, "second", 0, nullptr, nullptr);
    canvas->scheduleAction(1, "third", 0, nullptr, nullptr);
    // The reuse finds "first" despite the different case, so no fourth entry appears. The entry
    // remains the oldest and therefore fires last, with the spelling given in this call.
    canvas->scheduleAction(1, "FIRST", GameCanvas3::reuse, nullptr, nullptr);
    EXPECT_EQ(canvas->scheduled.count(), 3);
    canvas->nextFrame();
    // The reused action keeps the command it had and the place it had.
    EXPECT_EQ(canvas->commands, (std::vector<std::string>{"third", "second", "FIRST"}));
}

TEST_F(GameCanvasTest, AHandlerMayCancelActionsWhileThePassRuns)
{
    // All three actions are due at the same step and the newest, "c", fires first. Its handler
    // then takes the other two out of the list being walked, so the pass must neither fire them
    // nor trip over the shorter list.
    struct Cancelling : RecordingCanvas {
        void handleAction(lang::Object* sender, const lang::String& command) override
        {
            // The base records the command first, so the list checked below shows exactly which
            // handlers ran.
            RecordingCanvas::handleAction(sender, command);
            scheduleAction(0, "b", cancel, nullptr, nullptr);
            scheduleAction(0, "a", cancel, nullptr, nullptr);
        }
    };
    auto* c = new Cancelling;
    c->scheduleAction(1, "a", 0, nullptr, nullptr);
    c->scheduleAction(1, "b", 0, nullptr, nullptr);
    c->scheduleAction(1, "c", 0, nullptr, nullptr);
    c->nextFrame();
    EXPECT_EQ(c->commands, (std::vector<std::string>{"c"}));
    c->release();
}

TEST_F(GameCanvasTest, SoundsOutsideTheListAreIgnored)
{
    canvas->sounds.setLength(1);
    canvas->sounds[0] = new window::AudioClip;
    // With one sound the only valid index is 0. The values try below the list, the first place
    // past its end, and far beyond it.
    for (int32_t index : {-1, 1, 1000}) {
        canvas->playSound(index);
        canvas->fadeSound(index, 0, 10, 1);
        canvas->bendSound(index, 2.0f, 5);
    }
    EXPECT_EQ(canvas->fadingClips.count(), 0);
}

TEST_F(GameCanvasTest, AFadeLeavesTheListAtTheStepThatReachesItsTarget)
{
    canvas->sounds.setLength(1);
    auto* clip = new window::AudioClip;
    canvas->sounds[0] = clip;
    clip->setVolume(255);
    canvas->fadeSound(0, 0, 10, 1);
    canvas->fadeSound(0, 0, 10, 1); // listed once
    EXPECT_EQ(canvas->fadingClips.count(), 1);
    // The fade lasts 10 steps from 255 down to 0. After nine it must still be audible and listed;
    // the tenth both reaches the target and removes the clip.
    steps(9);
    EXPECT_EQ(canvas->fadingClips.count(), 1);
    EXPECT_GT(clip->getVolume(), 0);
    steps(1);
    EXPECT_EQ(canvas->fadingClips.count(), 0);
    EXPECT_EQ(clip->getVolume(), 0);
}

// A sound that records what the canvas asks of it.
class RecordingClip : public window::AudioClip {
public:
    void play() override { asked += "play "; }
    void loop() override { asked += "loop "; }
    void stop() override { asked += "stop "; }
    // Reading also empties the record, so each case sees only the requests made since the previous
    // case.
    std::string taken()
    {
        std::string was;
        was.swap(asked);
        return was;
    }
    std::string asked;
};

TEST_F(GameCanvasTest, SoundsStartOnlyWhileSoundIsOnAndStopWhateverItSays)
{
    auto* first = new RecordingClip;
    auto* second = new RecordingClip;
    canvas->sounds.setLength(2);
    canvas->sounds[0] = first;
    canvas->sounds[1] = second;
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* first;
        const char* second;
    };
    // The cases run in order and share the canvas's state, so their order matters. Switching off
    // reaches the second clip though it never started, and switching on again does not resume the
    // first clip's loop.
    const Case cases[] = {
        {"loop while on", [&] { canvas->loopSound(0); }, "loop ", ""},
        {"sound off stops every sound", [&] { canvas->setSoundOn(false); }, "stop ", "stop "},
        {"play while off", [&] { canvas->playSound(0); }, "", ""},
        {"loop while off", [&] { canvas->loopSound(1); }, "", ""},
        {"stop while off", [&] { canvas->stopSound(1); }, "", "stop "},
        {"on again",
         [&] {
             canvas->setSoundOn(true);
             canvas->playSound(1);
         },
         "", "play "},
        {"the canvas stopping stops every sound", [&] { canvas->stop(); }, "stop ", "stop "},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(first->taken(), c.first) << c.what;
        EXPECT_EQ(second->taken(), c.second) << c.what;
    }
    canvas->bendSound(1, 2.0f, 5);
    canvas->bendSound(1, 0.5f, 5);
    EXPECT_EQ(canvas->fadingClips.count(), 1); // listed once
}

TEST_F(GameCanvasTest, PausedTimersHoldScheduledActionsAndATargetGetsItsOwnCommand)
{
    // Giving an action a target sends its command there instead of to the canvas, so each of the
    // two records must hold just its own command.
    struct Target : sprite_test::FixedSprite {
        Target() : FixedSprite(0, 0, 1, 1) {}
        void handleAction(lang::Object*, const lang::String& command) override { got.push_back(command.c_str()); }
        std::vector<std::string> got;
    };
    auto* target = new Target;
    canvas->scheduleAction(2, "mine", 0, nullptr, target);
    canvas->scheduleAction(2, "yours", 0, nullptr, nullptr);
    canvas->setTimersPaused(true);
    // These five steps are more than the count of 2 and would fire both actions if paused steps
    // counted. After the pause the full two steps are still needed.
    steps(5);
    canvas->setTimersPaused(false);
    steps(1);
    EXPECT_TRUE(target->got.empty());
    EXPECT_TRUE(canvas->commands.empty());
    steps(1);
    EXPECT_EQ(target->got, std::vector<std::string>{"mine"});
    EXPECT_EQ(canvas->commands, std::vector<std::string>{"yours"});
    target->release();
}

TEST_F(GameCanvasTest, BringingToFrontAddsRestacksAndRenames)
{
    sprite_test::FixedSprite* made[3];
    for (int i = 0; i < 3; ++i) {
        made[i] = new sprite_test::FixedSprite(0, 0, 1, 1);
        canvas->bringToFront(std::string(1, char('a' + i)).c_str(), made[i], -1);
        // The canvas holds its own reference once the sprite is added, so the plain pointers below
        // stay valid only while the sprite remains in the canvas.
        made[i]->release();
    }
    sprite::SpriteBase *a = made[0], *b = made[1], *c = made[2];
    // Reads the stack from place 0, the bottom, upwards, turning each known pointer into its
    // letter. It goes by pointer because the cases change the names.
    auto order = [&] {
        std::string letters;
        for (int32_t i = 0; i < canvas->sprites->count(); ++i)
            for (int j = 0; j < 3; ++j)
                if (canvas->sprites->get(i) == made[j])
                    letters += char('a' + j);
        return letters;
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* order;
    };
    // Each case starts from the order the previous one left. The place counts after the sprite has
    // been taken out: from "bac", removing b gives "ac", and place 1 puts it between them, "abc".
    // Place -1 means the top.
    const Case cases[] = {
        {"added in turn", [] {}, "abc"},
        {"a on top again", [&] { canvas->bringToFront("a", a, -1); }, "bca"},
        {"c at the bottom", [&] { canvas->bringToFront("c", c, 0); }, "cba"},
        {"a place beyond the count is the top", [&] { canvas->bringToFront("c", c, 99); }, "bac"},
        {"b renamed into place 1", [&] { canvas->bringToFront("bee", b, 1); }, "abc"},
        {"c made nameless", [&] { canvas->bringToFront("", c, -1); }, "abc"},
    };
    for (const Case& step : cases) {
        step.act();
        EXPECT_EQ(order(), step.order) << step.what;
    }
    EXPECT_EQ(canvas->sprite("a"), a);
    EXPECT_EQ(canvas->sprite("bee"), b);
    EXPECT_EQ(canvas->sprite("b"), nullptr);
    EXPECT_EQ(canvas->sprite("c"), nullptr);
    EXPECT_TRUE(c->name.isEmpty());

    // A later sprite took the name "a"; renaming the first one leaves the
    // name with the later one.
    auto* later = new sprite_test::FixedSprite(0, 0, 1, 1);
    canvas->bringToFront("a", later, -1);
    later->release();
    canvas->bringToFront("alpha", a, -1);
    EXPECT_EQ(canvas->sprite("a"), later);
    EXPECT_EQ(canvas->sprite("alpha"), a);
}

TEST_F(GameCanvasTest, AListFileFillsFourCountedListsAndABadCountIsShown)
{
    lang_test::ArchiveFixture archive;
    testing_support::MessageBoxRecorder boxes;
    // A count leads each list. Quotes keep "b c" together as one item, and the text from the
    // semicolon to the end of the line is not read as items.
    archive.open({{"list.txt", "2 a \"b c\" ; first\n1 x\n3 7 8 9\n1 last"}, {"bad.txt", "99999999 a"}});
    canvas->setup("", nullptr, "+list.txt", -1);
    canvas->loadListFile("");
    EXPECT_EQ(canvas->getListFileStrings1().length(), 2);
    EXPECT_STREQ(canvas->getListFileStrings1().get(1)->c_str(), "b c");
    EXPECT_EQ(canvas->getListFileStrings2().length(), 1);
    ASSERT_EQ(canvas->numbers.length(), 3);
    EXPECT_EQ(canvas->numbers[2], 9);
    EXPECT_STREQ(canvas->strings.get(0)->c_str(), "last");
    EXPECT_TRUE(boxes.shown().empty());
    canvas->loadedFromList(0, nullptr);
    // Finishing the load sets the done mark and empties the first list, so its strings have to be
    // read before this call.
    EXPECT_TRUE(canvas->loadDone);
    EXPECT_EQ(canvas->getListFileStrings1().length(), 0);

    // The count claims far more items than the single one that follows. The done mark left by the
    // good file must not survive this failed load.
    canvas->setup("", nullptr, "+bad.txt", -1);
    canvas->loadListFile("");
    EXPECT_FALSE(canvas->loadDone);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Quillmarch Error");
}

// A canvas that leaves its dirty mark to the sprites, counting its paints.
class StillCanvas : public GameCanvas3 {
public:
    StillCanvas() { setSize(800, 600); }
    using GameCanvas3::paint;
    void paint() override
    {
        ++paints;
        GameCanvas3::paint();
    }
    int paints = 0;
};

TEST(GameCanvasStillScreenTest, AStillScreenIsNotPaintedAgainAndAChangeOrTheWindowsPaintShowsAtOnce)
{
    testing_support::FakeClock clock;
    auto* canvas = new StillCanvas;
    auto* sprite = new sprite_test::FixedSprite(10, 10, 20, 20);
    canvas->bringToFront("block", sprite, -1);
    canvas->start();
    auto stepOnce = [&] {
        clock.advance(GameCanvas3::kFrameMs);
        canvas->tick();
    };
    stepOnce();
    ASSERT_EQ(canvas->paints, 1) << "start marks the canvas dirty";

    struct Case {
        const char* change;
        bool paintsAtOnce;
        int paintsAtNextStep;
        std::function<void()> apply;
    };
    // A change to the sprite waits for the next step's paint, while the window's request paints
    // immediately and leaves nothing for the next step. The fifty steps after each case show that
    // one change causes one paint only.
    const Case cases[] = {
        {"nothing", false, 0, [] {}},
        {"a move", false, 1, [&] { sprite->movePosition(5, 0); }},
        {"hidden", false, 1, [&] { sprite->setVisible(false); }},
        {"shown", false, 1, [&] { sprite->setVisible(true); }},
        {"the window asks for its picture (exposed)", true, 0, [&] { canvas->paint(nullptr); }},
    };
    for (const Case& c : cases) {
        const int before = canvas->paints;
        c.apply();
        EXPECT_EQ(canvas->paints - before, c.paintsAtOnce ? 1 : 0) << c.change;
        stepOnce();
        const int shown = (c.paintsAtOnce ? 1 : 0) + c.paintsAtNextStep;
        EXPECT_EQ(canvas->paints - before, shown) << c.change;
        for (int i = 0; i < 50; ++i)
            stepOnce();
        EXPECT_EQ(canvas->paints - before, shown) << c.change << ": the still steps after it";
    }
    // One first step, then five cases of 1 + 50 steps, 256 in all: steps keep running on a still
    // screen and only the painting is skipped.
    EXPECT_EQ(canvas->frameNumber, 1 + 5 * 51);
    sprite->release();
    canvas->stop();
    canvas->release();
}

// A still canvas painting onto a software screen.
class StillScreenCanvas : public StillCanvas {
public:
    ~StillScreenCanvas() override { screen->release(); }
    window::Graphics* getGraphics() override
    {
        // Every caller gets a reference of its own to give back; the one from construction belongs
        // to this canvas and is dropped in the destructor.
        screen->addRef();
        return screen;
    }
    void onScreenTransitionEnd() override { ++transitionEnds; }
    sprite_test::ScreenGraphics* screen = new sprite_test::ScreenGraphics(800, 600, 0xFF000000u);
    int transitionEnds = 0;
};

// A sprite that counts the times it is drawn.
class CountedSprite : public sprite_test::FixedSprite {
public:
    CountedSprite() : FixedSprite(10, 10, 20, 20) {}
    void draw(window::Graphics* g) override
    {
        ++draws;
        FixedSprite::draw(g);
    }
    int draws = 0;
};

TEST(GameCanvasStillScreenTest, WhileTheDeviceIsLostStepsGoOnAndThePictureWaitsAndAShutdownDrawsNothing)
{
    testing_support::FakeClock clock;
    auto* canvas = new StillScreenCanvas;
    auto* sprite = new CountedSprite;
    canvas->bringToFront("block", sprite, -1);
    canvas->start();
    auto stepOnce = [&] {
        clock.advance(GameCanvas3::kFrameMs);
        canvas->tick();
    };
    // This flag and the shutdown mark below are shared by the whole process, so both are reset
    // before the test ends. The checks in between are EXPECTs because a failed ASSERT would return
    // before the reset.
    window::LostDeviceFlag::instance().lost = true;
    for (int i = 0; i < 3; ++i)
        stepOnce();
    EXPECT_EQ(canvas->frameNumber, 3);
    EXPECT_EQ(canvas->paints, 0);
    // The dirty mark has to outlive the skipped paints; it is what makes the first step after the
    // repair paint. Three missed pictures are then made up by a single one.
    EXPECT_TRUE(canvas->dirty);
    window::LostDeviceFlag::instance().lost = false;
    stepOnce();
    EXPECT_EQ(canvas->paints, 1) << "the first step after the repair paints";
    EXPECT_EQ(sprite->draws, 1);

    window::process::setShuttingDown(true);
    sprite->movePosition(5, 0);
    stepOnce();
    // During shutdown the paint is still entered and the mark cleared, but the sprite's count
    // stays at 1: no drawing is done.
    EXPECT_EQ(canvas->paints, 2);
    EXPECT_FALSE(canvas->dirty);
    EXPECT_EQ(sprite->draws, 1);
    window::process::setShuttingDown(false);
    sprite->release();
    canvas->stop();
    canvas->release();
}

TEST(GameCanvasStillScreenTest, AScreenTransitionIsDrawnOverEveryPictureUntilItFinishesThenDroppedOnce)
{
    // A transition that counts its draws over the picture.
    struct Counted : sprite::TransitionBase {
        void draw(window::Graphics* g) override
        {
            ++draws;
            TransitionBase::draw(g);
        }
        int draws = 0;
    };
    auto* canvas = new StillScreenCanvas;
    auto* sprite = new CountedSprite;
    canvas->bringToFront("block", sprite, -1);
    sprite->release();
    auto* transition = new Counted;
    transition->begin();
    canvas->setScreenTransition(transition);
    canvas->paint(); // takes the picture, then draws over it
    canvas->paint();
    EXPECT_EQ(transition->draws, 2);
    EXPECT_EQ(canvas->transitionEnds, 0);
    // Set by hand, since this canvas is only painted and never stepped. The next paint must drop
    // the transition without drawing it once more.
    transition->finished = true;
    canvas->paint();
    EXPECT_EQ(transition->draws, 2);
    EXPECT_EQ(canvas->screenTransition, nullptr);
    EXPECT_EQ(canvas->transitionEnds, 1);
    canvas->paint();
    EXPECT_EQ(canvas->transitionEnds, 1);
    // The sprite is drawn in all four paints, including the one that drops the transition, so the
    // picture beneath never goes missing.
    EXPECT_EQ(sprite->draws, 4);
    // The test keeps its own reference until here, which lets it read the draw count after the
    // canvas has let the transition go.
    transition->release();
    canvas->release();
}

TEST_F(GameCanvasTest, AScreenTransitionTakesThePaintedScreenThenRunsOncePerFrame)
{
    auto* screenCanvas = new sprite_test::ScreenCanvas;
    auto* nothing = new sprite_test::FixedSprite(0, 0, 4, 4);
    screenCanvas->bringToFront("", nothing, -1);
    nothing->release();
    auto* transition = new sprite::TransitionBase;
    transition->begin();
    screenCanvas->setScreenTransition(transition);
    screenCanvas->nextFrame(); // no picture yet: it does not step
    EXPECT_EQ(transition->frame, 0);

    screenCanvas->paint();
    EXPECT_EQ(screenCanvas->captured, std::vector<int32_t>{0});
    ASSERT_NE(transition->layers[0].image, nullptr);
    // Index 599 * 800 + 799 is the last pixel of an 800 by 600 picture, so the capture must have
    // reached the far corner.
    EXPECT_EQ(transition->layers[0].image->getData()[599 * 800 + 799], 0xFF2040A0u);
    // Checks both sides in one number: 800 * 1000 + 600.
    EXPECT_EQ(transition->layers[0].srcRect.width * 1000 + transition->layers[0].srcRect.height, 800600);
    EXPECT_FALSE(transition->needsCapture());
    screenCanvas->nextFrame();
    EXPECT_EQ(transition->frame, 1);
    transition->release();

    // A window without area gives no picture; the transition runs all the
    // same instead of holding up input.
    screenCanvas->setSize(0, 0);
    auto* blind = new sprite::TransitionBase;
    blind->begin();
    screenCanvas->setScreenTransition(blind);
    screenCanvas->paint();
    // The second 0 shows that a capture was attempted for the new transition too. It yields no
    // image, yet the transition must stop asking for one, or it would never step.
    EXPECT_EQ(screenCanvas->captured, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(blind->layers[0].image, nullptr);
    EXPECT_FALSE(blind->needsCapture());
    screenCanvas->nextFrame();
    EXPECT_EQ(blind->frame, 1);
    blind->release();
    screenCanvas->release();
}

} // namespace
