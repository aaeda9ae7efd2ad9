// Input of the canvas: queued events dispatched once a tick to buttons and
// dialogs, fire-on-release, cursor commands and the debug keys.
#include "oldengine/lang/Exception.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/RectButtonSprite.h"
#include "oldengine/sprite/TransitionBase.h"
#include "oldengine/sprite/tests/CanvasFixtures.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/Font.h"
#include "platform/window/Cursor.h"
#include "testing/FakeClock.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using sprite_test::RecordingCanvas;
using window::Event;

namespace {

// A button over (x, y, w, h), enabled unless told otherwise.
sprite::RectButtonSprite* button(int32_t x, int32_t y, int32_t w, int32_t h, int32_t state = 1)
{
    // The caller owns the returned reference and passes it to add() or releases it. A state of 0
    // makes the button disabled.
    auto* made = new sprite::RectButtonSprite;
    lang::IntArray* values = sprite_test::numbers({x, y, w, h, state});
    made->init(nullptr, values);
    values->release();
    return made;
}

class CanvasInputTest : public ::testing::Test {
protected:
    // Events are refused until the canvas has started, so each test begins with a running one.
    void SetUp() override { canvas->start(); }
    void TearDown() override { canvas->release(); }

    // Gives up the caller's reference, leaving the canvas to keep the sprite alive. A test that
    // needs the sprite for longer takes a reference first.
    void add(const char* name, sprite::SpriteBase* s)
    {
        canvas->bringToFront(name, s, -1);
        s->release();
    }
    // Goes through the canvas's own input handlers rather than postEvent, and returns their
    // answer. Nothing is dispatched until processEvents or a tick.
    bool post(int32_t id, int32_t x, int32_t y, int32_t key = 0)
    {
        auto* e = new Event(canvas, canvas, id);
        e->x = x;
        e->y = y;
        e->key = key;
        e->count = 1;
        bool queued = false;
        switch (id) {
        case Event::mousePressed: queued = canvas->mouseDown(e, x, y); break;
        case Event::mouseReleased: queued = canvas->mouseUp(e, x, y); break;
        case Event::mouseMoved: queued = canvas->mouseMove(e, x, y); break;
        case Event::keyTyped: queued = canvas->keyDown(e, key); break;
        default: queued = canvas->keyUp(e, key); break;
        }
        e->release();
        return queued;
    }
    // Press and release are both queued before the one processEvents call, so a single pass
    // dispatches the pair.
    std::vector<std::string> click(int32_t x, int32_t y)
    {
        post(Event::mousePressed, x, y);
        post(Event::mouseReleased, x, y);
        canvas->processEvents();
        return takeCommands();
    }
    // Empties the command list alone. The senders, frames and lock depths keep growing, which is
    // why tests look at senders.back() and not at an index.
    std::vector<std::string> takeCommands()
    {
        std::vector<std::string> taken;
        taken.swap(canvas->commands);
        return taken;
    }

    RecordingCanvas* canvas = new RecordingCanvas;
};

using Commands = std::vector<std::string>;

TEST_F(CanvasInputTest, EscapeIsLeftToTheFrameAndKeyReleasesAreIgnored)
{
    // A false answer means the key was not taken, and the count shows that it was not queued
    // either. The key release further down is accepted but leads to no command.
    EXPECT_FALSE(post(Event::keyTyped, 0, 0, 27));
    EXPECT_EQ(canvas->eventQueue.count(), 0);
    EXPECT_TRUE(post(Event::keyTyped, 0, 0, 'a'));
    EXPECT_TRUE(post(Event::keyReleased, 0, 0, 'a'));
    canvas->processEvents();
    EXPECT_TRUE(takeCommands().empty());
}

// Each event is processed by itself, so the command list shows whether the press or the release
// caused a command.
TEST_F(CanvasInputTest, AButtonFiresOnThePressAndAFireOnReleaseButtonOnItsRelease)
{
    add("normal", button(10, 10, 50, 50));
    sprite::RectButtonSprite* toggle = button(100, 10, 50, 50);
    toggle->fireOnRelease = true;
    add("toggle", toggle);

    post(Event::mousePressed, 20, 20);
    canvas->processEvents();
    EXPECT_EQ(takeCommands(), Commands{"normal"});
    EXPECT_EQ(canvas->senders.back(), canvas->sprite("normal"));

    // This press arms the button without sending anything; its command waits for a release over
    // it.
    post(Event::mousePressed, 110, 20);
    canvas->processEvents();
    EXPECT_TRUE(takeCommands().empty());
    post(Event::mouseReleased, 400, 400); // released elsewhere: nothing
    canvas->processEvents();
    EXPECT_TRUE(takeCommands().empty());
    // The armed name stays until the next such press: a later release over
    // the button still sends, even after a press on nothing.
    post(Event::mousePressed, 500, 500);
    post(Event::mouseReleased, 120, 20);
    canvas->processEvents();
    EXPECT_EQ(takeCommands(), Commands{"toggle"});
}

// Both buttons cover the same area and the disabled one is added last, so it is the first in line
// for the press.
TEST_F(CanvasInputTest, APressOnADisabledButtonFallsThroughToTheSpriteBelow)
{
    add("below", button(10, 10, 100, 100));
    add("disabled", button(10, 10, 100, 100, 0));
    EXPECT_EQ(click(50, 50), Commands{"below"});
}

TEST_F(CanvasInputTest, ADialogReportsItsChildsCommandWithItselfAsSender)
{
    auto* dialog = new sprite::DialogSprite(true);
    // The last two values make the dialog modal and shown from the start.
    lang::IntArray* values = sprite_test::numbers({100, 100, 200, 200, 1, 1});
    dialog->init(nullptr, values);
    values->release();
    sprite::RectButtonSprite* ok = button(10, 10, 50, 30);
    dialog->addNamedSprite("ok", ok);
    ok->release();
    add("below", button(0, 0, 800, 600));
    add("dialog", dialog);

    // The child's position counts from the dialog's corner: 100 + 10 puts it at x 110 to 160 and y
    // 110 to 140, which holds (120, 120). The full-size button beneath would answer "below" if the
    // press got through.
    EXPECT_EQ(click(120, 120), Commands{"ok"});
    EXPECT_EQ(canvas->senders.back(), dialog);
    // Outside the modal dialog the press is taken without a command.
    EXPECT_EQ(click(700, 500), Commands{""});
}

// One event is offered in three states of a canvas: refused before start, queued while running,
// and refused again after stop. A null event is refused even while running.
TEST_F(CanvasInputTest, EventsAreRefusedBeforeStartAndAfterStopAndStopDropsTheQueue)
{
    auto* idle = new RecordingCanvas;
    auto* e = new Event(idle, idle, Event::mousePressed);
    EXPECT_FALSE(idle->postEvent(e));
    EXPECT_FALSE(canvas->postEvent(nullptr));
    idle->release();

    EXPECT_TRUE(canvas->postEvent(e));
    canvas->stop();
    EXPECT_EQ(canvas->eventQueue.count(), 0);
    EXPECT_FALSE(canvas->postEvent(e));
    e->release();
}

// The waiter asks for 120 seconds but must be back within 20, so running out of time cannot pass
// for being woken.
TEST_F(CanvasInputTest, StopWakesAThreadWaitingForInput)
{
    std::promise<void> waiting;
    auto woke = std::async(std::launch::async, [&] {
        waiting.set_value();
        canvas->waitForEvents(120000);
    });
    waiting.get_future().wait();
    // The promise tells only that the thread is about to wait; the pause gives it time to get into
    // the wait, the case to be tested.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    canvas->stop();
    EXPECT_EQ(woke.wait_for(std::chrono::seconds(20)), std::future_status::ready);
}

TEST_F(CanvasInputTest, HandlersRunUnderTheCanvasMonitorAndAFailingEventIsDroppedAlone)
{
    struct Throwing : RecordingCanvas {
        bool mousePressed(Event* e, lang::Object*& sender, lang::String& command) override
        {
            // The event at x = 1 fails, the one at x = 5 takes the normal path.
            if (e->x == 1)
                throw new lang::Exception("bad press");
            return RecordingCanvas::mousePressed(e, sender, command);
        }
    };
    auto* throwing = new Throwing;
    throwing->start();
    sprite::RectButtonSprite* b = button(0, 0, 100, 100);
    throwing->bringToFront("b", b, -1);
    b->release();
    for (int32_t x : {1, 5}) {
        auto* e = new Event(throwing, throwing, Event::mousePressed);
        e->x = x;
        e->y = 5;
        throwing->postEvent(e);
        e->release();
    }
    // Both events are in the queue for this one call, so the command "b" proves that the loop went
    // on after the exception. A recorded lock depth of at least 1 means that the handler ran with
    // the monitor held.
    throwing->processEvents();
    EXPECT_EQ(throwing->commands, Commands{"b"});
    ASSERT_EQ(throwing->lockDepths.size(), 1u);
    EXPECT_GE(throwing->lockDepths[0], 1);
    throwing->release();
}

TEST_F(CanvasInputTest, TheHandCursorIsAskedForOnceOnEnteringAButtonAndLeftOnce)
{
    // The cursors are static and shared with other tests, so they are saved here and put back at
    // the end.
    window::Cursor* savedHand = window::Cursor::handCursor;
    window::Cursor* savedArrow = window::Cursor::arrowCursor;
    window::Cursor::handCursor = new window::Cursor(nullptr);
    window::Cursor::arrowCursor = new window::Cursor(nullptr);
    add("b", button(10, 10, 50, 50));

    // The button spans x 10 to 60. Moving to 20 enters it and to 300 leaves it, each giving one
    // command; 30 stays inside and 310 outside, so neither gives one.
    const Commands expected[] = {{}, {"handCursor"}, {}, {"normalCursor"}, {}};
    const int32_t xs[] = {300, 20, 30, 300, 310};
    for (size_t i = 0; i < std::size(xs); ++i) {
        post(Event::mouseMoved, xs[i], 20);
        canvas->processEvents();
        EXPECT_EQ(takeCommands(), expected[i]) << "move " << i;
    }
    // Cursor commands match exactly: "HandCursor" is an ordinary command,
    // offered to the dialogs, while "handCursor" never reaches them.
    struct Offered : sprite::DialogSprite {
        int32_t dialogAction(const lang::String& command) override
        {
            offered.push_back(command.c_str());
            return 0;
        }
        Commands offered;
    };
    auto* dialog = new Offered;
    lang::IntArray* values = sprite_test::numbers({400, 400, 100, 100});
    dialog->init(nullptr, values);
    values->release();
    dialog->setVisible(true);
    // add() gives up one reference, and this second one keeps the dialog valid for reading its
    // list afterwards.
    dialog->addRef();
    add("listener", dialog);
    canvas->handleAction(nullptr, "handCursor");
    canvas->handleAction(nullptr, "HandCursor");
    EXPECT_EQ(dialog->offered, Commands{"HandCursor"});
    dialog->release();
    // Takes the test's cursor off the canvas before the cursors are released.
    canvas->setCursor(nullptr);
    window::Cursor::handCursor->release();
    window::Cursor::arrowCursor->release();
    window::Cursor::handCursor = savedHand;
    window::Cursor::arrowCursor = savedArrow;
}

// The point (20, 20) lies in both the button and the dialog, (300, 300) in neither, so the moves
// between them switch the hover on and off.
TEST_F(CanvasInputTest, ADialogOverAButtonKeepsTheHandAwayAndAModalOneTheHoverToo)
{
    sprite::RectButtonSprite* below = button(10, 10, 100, 100);
    add("below", below);
    auto* cover = new sprite::DialogSprite(false);
    lang::IntArray* values = sprite_test::numbers({0, 0, 200, 200});
    cover->init(nullptr, values);
    values->release();
    add("cover", cover);
    auto move = [&](int32_t x, int32_t y) {
        post(Event::mouseMoved, x, y);
        canvas->processEvents();
        return takeCommands();
    };

    // Beneath a dialog the button's look follows the pointer, but it is not
    // reported, so the cursor stays.
    EXPECT_TRUE(move(20, 20).empty());
    EXPECT_EQ(below->state, sprite::ButtonMixin::over);
    EXPECT_TRUE(move(300, 300).empty());
    EXPECT_EQ(below->state, sprite::ButtonMixin::up);
    // A modal dialog stops the walk: the button below is not even asked.
    cover->modal = true;
    EXPECT_TRUE(move(20, 20).empty());
    EXPECT_EQ(below->state, sprite::ButtonMixin::up);
}

TEST_F(CanvasInputTest, PointerInputWaitsWhileAScreenTransitionRuns)
{
    // An open dialog that answers every key with a command of its own.
    struct Typing : sprite::DialogSprite {
        int32_t keyTyped(Event*) override
        {
            // The answer 1 together with the command text makes the canvas send "typed".
            command = "typed";
            return 1;
        }
    };
    auto* typing = new Typing;
    lang::IntArray* values = sprite_test::numbers({300, 300, 100, 100});
    typing->init(nullptr, values);
    values->release();
    add("typing", typing);
    add("b", button(0, 0, 100, 100));
    auto* transition = new sprite::TransitionBase;
    canvas->setScreenTransition(transition);
    EXPECT_TRUE(click(10, 10).empty());
    post(Event::keyTyped, 0, 0, 'k'); // keys still reach the dialogs
    canvas->processEvents();
    EXPECT_EQ(takeCommands(), Commands{"typed"});
    // Finishing the transition is enough to let clicks through again. The single "b" shows that
    // the click made during it is not delivered late.
    transition->finished = true;
    EXPECT_EQ(click(10, 10), Commands{"b"});
    transition->release();
}

TEST_F(CanvasInputTest, WithTheDebugFlagF1PausesTheLogicAndArrowsStepIt)
{
    testing_support::FakeClock clock;
    // A canvas of its own, started after the fake clock is set up; the fixture's was started
    // before that.
    auto* c = new RecordingCanvas;
    c->start();
    window::Font::setDebugMode(true);
    auto key = [&](int32_t code) {
        auto* e = new Event(c, c, Event::keyTyped);
        e->key = code;
        c->postEvent(e);
        e->release();
    };
    // Queued first and dispatched by the tick itself before its logic, so even 1000 ms of elapsed
    // time gives no step.
    key(1112);
    clock.advance(1000);
    c->tick();
    EXPECT_EQ(c->steps, 0);
    // Each of these two keys runs one step while paused, giving 2.
    key(1039);
    key(1040);
    c->processEvents();
    EXPECT_EQ(c->steps, 2);
    // The same key resumes the logic. The next 50 ms add one step, so the time spent paused is not
    // caught up.
    key(1112);
    clock.advance(50);
    c->tick();
    EXPECT_EQ(c->steps, 3);

    // Without the flag the key no longer pauses, and the next tick steps as usual.
    window::Font::setDebugMode(false);
    key(1112);
    clock.advance(50);
    c->tick();
    EXPECT_EQ(c->steps, 4);
    c->release();
    // The pause is static and outlives the canvas, so it is cleared for the tests that follow.
    sprite::GameCanvas3::setDebugPaused(false);
}

} // namespace
