// The window procedure without a display: events are fed as the frame's
// system window would deliver them.
#include "games/larder/engine/Component.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/Frame.h"
#include "platform/window/WindowEvent.h"
#include "testing/FakeClock.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/RecordingComponent.h"
#include "testing/WindowEvents.h"

#include <gtest/gtest.h>

#include <vector>

using platform::MouseButton;
using platform::WindowEvent;
using platform::WindowEventType;
namespace InputState = platform::InputState;
using window_test::keyEvent;
using window_test::mouseEvent;

namespace {

using Recorder = window_test::RecordingComponent<larder::Component, larder::Event, &larder::Event::type>;

// Each test feeds events straight to the canvas's windowProc and reads what came out of
// canvas->seen. The canvas fills an 800 x 600 frame that SetUp leaves active, with the focus on
// the canvas.
class LarderComponentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake clock goes in before the components are built, so that the time between presses
        // is what a test sets.
        platform::setClock(&clock);
        frame = new larder::Frame;
        canvas = new Recorder;
        // A failure here skips the test body but not TearDown, which can still release both
        // objects because both pointers are already set.
        ASSERT_TRUE(canvas->create(frame, util::RectangleNM(0, 0, 800, 600)));
        canvas->requestFocus();
        WindowEvent active;
        active.type = WindowEventType::Activated;
        frame->windowProc(active);
    }
    void TearDown() override
    {
        // The fixture holds a reference to both objects. The global clock pointer is reset because
        // it points at a member of this fixture, which is destroyed right after.
        canvas->release();
        frame->release();
        platform::setClock(nullptr);
    }

    testing_support::FakeClock clock;
    larder::Frame* frame = nullptr;
    Recorder* canvas = nullptr;
};

// A mapped key arrives on KeyDown as 1000 plus its code, so 116 gives 1116, while an unmapped one
// keeps its code. KeyUp gives the plain code even for a mapped key: 46 goes down as 1046 and comes
// up as 46. With Control held, a letter arrives as its character, 's', not as the key code 'S'.
TEST_F(LarderComponentTest, KeysFollowLarderTable)
{
    struct Case {
        WindowEvent event;
        int32_t type, key, modifiers, count;
    } cases[] = {
        {keyEvent(WindowEventType::KeyDown, 115), 5, 115, 0, 1}, // F4 is not mapped
        {keyEvent(WindowEventType::KeyDown, 116), 5, 1116, 0, 1}, // F5 is
        {keyEvent(WindowEventType::KeyDown, 112), 5, 1112, 0, 1},
        {keyEvent(WindowEventType::KeyDown, 46), 5, 1046, 0, 1},
        {keyEvent(WindowEventType::KeyUp, 46), 6, 46, 0, 0},
        {keyEvent(WindowEventType::KeyDown, 37, 0, 0, true), 5, 1037, 0, 2},
        {keyEvent(WindowEventType::KeyDown, 'S', U's', InputState::Control), 5, 's', 1, 1},
    };
    for (const Case& c : cases) {
        // The recorder keeps adding to its list, so it is emptied to let each case count its own
        // single event.
        canvas->seen.clear();
        canvas->windowProc(c.event);
        ASSERT_EQ(canvas->seen.size(), 1u) << c.key;
        EXPECT_EQ(canvas->seen[0].kind, c.type) << c.key;
        EXPECT_EQ(canvas->seen[0].key, c.key);
        EXPECT_EQ(canvas->seen[0].modifiers, c.modifiers) << c.key;
        EXPECT_EQ(canvas->seen[0].count, c.count) << c.key;
    }
}

// A plain letter is reported by its Text event and not by its KeyDown. With Control it is the
// other way round, as the key table test shows, so a keystroke that sends both events is reported
// once.
TEST_F(LarderComponentTest, CharactersOnlyWithoutControl)
{
    canvas->windowProc(keyEvent(WindowEventType::KeyDown, 'S', U's'));
    EXPECT_TRUE(canvas->seen.empty());
    WindowEvent typed;
    typed.type = WindowEventType::Text;
    typed.text = "s";
    typed.state = InputState::Control;
    canvas->windowProc(typed);
    EXPECT_TRUE(canvas->seen.empty());
    typed.state = InputState::Shift;
    canvas->windowProc(typed);
    ASSERT_EQ(canvas->seen.size(), 1u);
    EXPECT_EQ(canvas->seen[0].key, 's');
    EXPECT_EQ(canvas->seen[0].modifiers, 2);
}

// The steps are relative, so the presses come at 0, 10, 20 and 620 after the start. The first
// three build one series, 1, 2, 3, and the long gap before the last starts again at 1.
TEST_F(LarderComponentTest, QuickPressesCountUp)
{
    for (int at : {0, 10, 10, 600}) {
        clock.advance(uint64_t(at));
        canvas->windowProc(mouseEvent(WindowEventType::MouseDown, MouseButton::Left, 5, 5));
        canvas->windowProc(mouseEvent(WindowEventType::MouseUp, MouseButton::Left, 5, 5));
    }
    std::vector<int32_t> counts;
    // The releases are recorded too and are left out here, as only presses are compared.
    for (const window_test::SeenEvent& s : canvas->seen)
        if (s.kind == larder::Event::pressed)
            counts.push_back(s.count);
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 3, 1}));
}

TEST_F(LarderComponentTest, RightButtonCarriesItsBitsAndDrags)
{
    canvas->windowProc(mouseEvent(WindowEventType::MouseDown, MouseButton::Right, 1, 2));
    // The move is built with the left button, yet the drag is expected to carry the same 5 as the
    // right press: the value follows the press, not the button named in the move.
    canvas->windowProc(mouseEvent(WindowEventType::MouseMove, MouseButton::Left, 3, 4));
    ASSERT_EQ(canvas->seen.size(), 2u);
    EXPECT_EQ(canvas->seen[0].modifiers, 5);
    EXPECT_EQ(canvas->seen[1].kind, larder::Event::dragged);
    EXPECT_EQ(canvas->seen[1].modifiers, 5);
}

TEST_F(LarderComponentTest, CaptureLossMidDragReleasesInClientCoordinates)
{
    canvas->windowProc(mouseEvent(WindowEventType::MouseDown, MouseButton::Left, 10, 10));
    WindowEvent lost;
    lost.type = WindowEventType::CaptureLost;
    canvas->windowProc(lost);
    // The first loss has already ended the drag, so the second must add nothing: two events in
    // all, the press and one release.
    canvas->windowProc(lost);
    ASSERT_EQ(canvas->seen.size(), 2u);
    EXPECT_EQ(canvas->seen[1].kind, larder::Event::released);
    // Without a window the pointer stands at the client origin.
    EXPECT_EQ(canvas->seen[1].x, 0);
    EXPECT_EQ(canvas->seen[1].y, 0);
}

TEST_F(LarderComponentTest, MouseIgnoredWithoutFocus)
{
    WindowEvent inactive;
    inactive.type = WindowEventType::Deactivated;
    // Undoes the activation from SetUp; the canvas had asked for the focus, but its frame is no
    // longer active.
    frame->windowProc(inactive);
    canvas->windowProc(mouseEvent(WindowEventType::MouseDown, MouseButton::Left, 1, 1));
    EXPECT_TRUE(canvas->seen.empty());
}

TEST_F(LarderComponentTest, ResizableFrameGripTakesThePressWithoutEvent)
{
    frame->resizable = true;
    frame->getSize().width = 800;
    frame->getSize().height = 600;
    // This point is 10 from the right and bottom edges and falls on the grip. The later one at x
    // 700 is just as near the bottom but 100 from the right, and reaches the canvas as a press.
    canvas->windowProc(mouseEvent(WindowEventType::MouseDown, MouseButton::Left, 790, 590));
    EXPECT_TRUE(canvas->seen.empty());
    canvas->windowProc(mouseEvent(WindowEventType::MouseDown, MouseButton::Left, 700, 590));
    EXPECT_EQ(canvas->seen.size(), 1u);
}

TEST_F(LarderComponentTest, FullScreenNeedsNoModeOfTheClientSize)
{
    // Without a mode of its size the frame covers the desktop: no message.
    testing_support::MessageBoxRecorder boxes;
    platform::setMessageBoxSink(&boxes);
    frame->clientWidth = 800;
    frame->clientHeight = 600;
    // The only mode on offer is 1024 x 768, so none matches the 800 x 600 client size set above.
    frame->setModeSource([] { return std::vector<window::FullScreenMode>{{{1024, 768, 32}}}; });
    frame->setFullScreen(true, false);
    EXPECT_TRUE(frame->isFullScreen());
    EXPECT_TRUE(boxes.shown().empty());
    frame->restoreDisplayMode = false;
    // With restoreDisplayMode off, a request to leave without the second argument changes nothing;
    // the same request with it set, below, does leave full screen.
    frame->setFullScreen(false, false);
    EXPECT_TRUE(frame->isFullScreen());
    frame->setFullScreen(false, true);
    EXPECT_FALSE(frame->isFullScreen());
    // The sink is a local of this test, so the global pointer to it must be cleared before it goes
    // out of scope.
    platform::setMessageBoxSink(nullptr);
}

TEST_F(LarderComponentTest, ExitMessageClosesTheFrame)
{
    struct Closing : larder::Frame {
        void onDestroy() override { ++destroyed; }
        int destroyed = 0;
    };
    auto* closing = new Closing();
    closing->exit();
    // Read before the release below, so the one call counted comes from exit() itself and not from
    // the frame's destruction.
    EXPECT_EQ(closing->destroyed, 1);
    closing->release();
}

} // namespace
