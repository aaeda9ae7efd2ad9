// The window procedure of components without a display: events are fed
// to it as the frame's system window would deliver them.
#include "oldengine/window/Component.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/Frame.h"
#include "oldengine/window/KeyCodes.h"
#include "platform/window/WindowEvent.h"
#include "testing/FakeClock.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/RecordingComponent.h"
#include "testing/SoftwareScreenGraphics.h"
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

using RecordingComponent = window_test::RecordingComponent<window::Component, window::Event, &window::Event::id>;

// A frame without a system window and a canvas-like child in it that holds
// the keyboard focus while the frame is active.
class ComponentTest : public ::testing::Test {
protected:
    // The clock goes in before any component exists, so every press in a test is timed by it. The
    // canvas asks for the focus while the frame is still inactive; the activation that follows is
    // what lets its input through.
    void SetUp() override
    {
        platform::setClock(&clock);
        frame = new window::Frame;
        canvas = new RecordingComponent;
        ASSERT_TRUE(canvas->create(frame, util::RectangleNM(0, 0, 800, 600)));
        canvas->requestFocus();
        activate(true);
    }
    // The fixture drops the references it got from new, the child's before its parent's. The clock
    // is a member of the fixture and dies with it, so the platform must let go of the pointer
    // here.
    void TearDown() override
    {
        canvas->release();
        frame->release();
        platform::setClock(nullptr);
    }
    // Goes to the frame rather than the canvas: activation belongs to the top window, and the
    // canvas's input follows from it.
    void activate(bool active)
    {
        WindowEvent event;
        event.type = active ? WindowEventType::Activated : WindowEventType::Deactivated;
        frame->windowProc(event);
    }

    testing_support::FakeClock clock;
    window::Frame* frame = nullptr;
    RecordingComponent* canvas = nullptr;
};

// A result of -1 means the table has no code for that key in that direction. Key 46 has one for
// the press alone: pressed it gives 1046, released -1, while 38 and 126 keep theirs on release
// too.
TEST(KeyCodes, TableKeysAreOffsetBy1000)
{
    struct Case {
        int virtualKey;
        bool pressed;
        int32_t code;
    } cases[] = {
        {37, true, 1037}, {38, false, 1038}, {39, true, 1039}, {40, false, 1040}, {112, true, 1112}, {126, false, 1126},
        {46, true, 1046}, {46, false, -1},   {36, true, -1},   {127, true, -1},   {65, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, window::tableKeyCode(c.virtualKey, c.pressed, window::engineKeyTable()))
            << c.virtualKey << " " << c.pressed;
}

// The presses fall at 0, 100 and 700 on the fake clock. The second comes 100 after the first and
// counts 2 although its button differs; the third comes 600 after the second, too late, and counts
// 1 again. The modifiers belong to each press: 2 for Shift, 5 for the right button, 1 for Control.
TEST_F(ComponentTest, PressesWithinTheDoubleClickTimeCountUpAcrossButtons)
{
    canvas->windowProc(mouseEvent(WindowEventType::MouseDown, MouseButton::Left, 10, 20, InputState::Shift));
    clock.advance(100);
    canvas->windowProc(mouseEvent(WindowEventType::MouseDown, MouseButton::Right, 11, 21));
    clock.advance(600);
    canvas->windowProc(mouseEvent(WindowEventType::MouseDown, MouseButton::Left, 12, 22, InputState::Control));
    ASSERT_EQ(3u, canvas->seen.size());
    EXPECT_EQ(1, canvas->seen[0].count);
    EXPECT_EQ(2, canvas->seen[0].modifiers);
    EXPECT_EQ(2, canvas->seen[1].count);
    EXPECT_EQ(5, canvas->seen[1].modifiers);
    EXPECT_EQ(1, canvas->seen[2].count);
    EXPECT_EQ(1, canvas->seen[2].modifiers);
    EXPECT_EQ(12, canvas->seen[2].x);
}

// The component remembers which buttons are down, since neither a move nor a lost capture names
// one. Losing the capture must therefore give one release for each held button, or the canvas
// would go on believing in a drag.
TEST_F(ComponentTest, DraggingAndLosingTheCaptureReleaseEveryHeldButton)
{
    canvas->windowProc(mouseEvent(WindowEventType::MouseDown, MouseButton::Right, 5, 5));
    canvas->windowProc(mouseEvent(WindowEventType::MouseMove, MouseButton::None, 6, 7));
    canvas->windowProc(mouseEvent(WindowEventType::MouseDown, MouseButton::Left, 6, 7));
    // Leaves just the events caused by the lost capture to be counted below.
    canvas->seen.clear();
    canvas->windowProc(mouseEvent(WindowEventType::CaptureLost, MouseButton::None, 0, 0));
    // The left button is released first, with modifiers 0, then the right with 5, although the
    // right one was pressed first.
    ASSERT_EQ(2u, canvas->seen.size());
    EXPECT_EQ(window::Event::mouseReleased, canvas->seen[0].kind);
    EXPECT_EQ(0, canvas->seen[0].modifiers);
    EXPECT_EQ(window::Event::mouseReleased, canvas->seen[1].kind);
    EXPECT_EQ(5, canvas->seen[1].modifiers);
    canvas->seen.clear();
    // With both buttons forgotten, the same kind of move that would have been a drag is now a
    // plain move.
    canvas->windowProc(mouseEvent(WindowEventType::MouseMove, MouseButton::None, 8, 8));
    ASSERT_EQ(1u, canvas->seen.size());
    EXPECT_EQ(window::Event::mouseMoved, canvas->seen[0].kind);
}

// The move event itself says MouseButton::None, so the 5 comes from the press before it. The x of
// -3 lies outside the canvas and is passed on unclamped, as a drag may leave the component.
TEST_F(ComponentTest, RightDragCarriesModifiers5)
{
    canvas->windowProc(mouseEvent(WindowEventType::MouseDown, MouseButton::Right, 5, 5));
    canvas->windowProc(mouseEvent(WindowEventType::MouseMove, MouseButton::None, -3, 7));
    ASSERT_EQ(2u, canvas->seen.size());
    EXPECT_EQ(window::Event::mouseDragged, canvas->seen[1].kind);
    EXPECT_EQ(5, canvas->seen[1].modifiers);
    EXPECT_EQ(-3, canvas->seen[1].x);
}

TEST_F(ComponentTest, NoInputWithoutTheKeyboardFocus)
{
    activate(false);
    canvas->windowProc(mouseEvent(WindowEventType::MouseDown, MouseButton::Left, 1, 1));
    EXPECT_TRUE(canvas->seen.empty());
    activate(true);
    canvas->windowProc(mouseEvent(WindowEventType::MouseDown, MouseButton::Left, 1, 1));
    // One event, not two: the press made while inactive was dropped, not kept for later. The
    // canvas did not ask for the focus again, so its earlier request outlasts the deactivation.
    EXPECT_EQ(1u, canvas->seen.size());

    // Another child of the active frame that never asked for the focus:
    // its clicks are dropped while the canvas keeps taking its own.
    auto* other = new RecordingComponent;
    ASSERT_TRUE(other->create(frame, util::RectangleNM(0, 0, 100, 100)));
    other->windowProc(mouseEvent(WindowEventType::MouseDown, MouseButton::Left, 1, 1));
    other->windowProc(mouseEvent(WindowEventType::MouseMove, MouseButton::None, 2, 2));
    EXPECT_TRUE(other->seen.empty());
    other->release();
}

// Eight events go in and six come out. The letter's key press without Control and the control
// character's text give nothing, so that each typed key is seen once.
TEST_F(ComponentTest, KeysGiveTableCodesCharactersAndControlLetters)
{
    canvas->windowProc(keyEvent(WindowEventType::KeyDown, 46));
    canvas->windowProc(keyEvent(WindowEventType::KeyUp, 46));
    canvas->windowProc(keyEvent(WindowEventType::KeyDown, 126));
    // A letter waits for its character; Control with C gives c at once.
    canvas->windowProc(keyEvent(WindowEventType::KeyDown, 'C', U'c'));
    WindowEvent typed;
    typed.type = WindowEventType::Text;
    typed.text = "C";
    typed.state = InputState::Shift;
    canvas->windowProc(typed);
    canvas->windowProc(keyEvent(WindowEventType::KeyDown, 'C', U'c', InputState::Control));
    // The text that follows Control with C on the keyboard. The key press has already given c, so
    // this must not add a second key.
    typed.text = "\x03";
    typed.state = InputState::Control;
    canvas->windowProc(typed);
    WindowEvent repeated = keyEvent(WindowEventType::KeyDown, 37);
    repeated.repeat = true;
    canvas->windowProc(repeated);

    ASSERT_EQ(6u, canvas->seen.size());
    EXPECT_EQ(1046, canvas->seen[0].key);
    EXPECT_EQ(window::Event::keyReleased, canvas->seen[1].kind);
    // The table has no code for the release of 46, so the plain key number is delivered, without
    // the 1000.
    EXPECT_EQ(46, canvas->seen[1].key);
    EXPECT_EQ(1126, canvas->seen[2].key);
    EXPECT_EQ('C', canvas->seen[3].key);
    EXPECT_EQ(2, canvas->seen[3].modifiers);
    EXPECT_EQ('c', canvas->seen[4].key);
    EXPECT_EQ(1, canvas->seen[4].modifiers);
    EXPECT_EQ(1037, canvas->seen[5].key);
    // A key held down repeats with a count of 2, which tells it from a first press.
    EXPECT_EQ(2, canvas->seen[5].count);
}

// A handler that returns false passes the key on to its parent. The canvas gets it already
// translated, as 1112, though the focus is with the inner component.
TEST_F(ComponentTest, KeysBubbleToTheParentUntilTaken)
{
    class Ignoring : public window::Component {
    public:
        bool keyDown(window::Event*, int32_t) override
        {
            ++offered;
            return false;
        }
        int offered = 0;
    };
    auto* inner = new Ignoring;
    ASSERT_TRUE(inner->create(canvas, util::RectangleNM(0, 0, 10, 10)));
    inner->requestFocus();
    inner->windowProc(keyEvent(WindowEventType::KeyDown, 112));
    EXPECT_EQ(1, inner->offered);
    ASSERT_EQ(1u, canvas->seen.size());
    EXPECT_EQ(1112, canvas->seen[0].key);
    inner->release();
}

// Both sides must reach the client size: one pixel less in either is refused. With the last
// argument true the check is lifted, and even 160 by 28 passes.
TEST_F(ComponentTest, FrameRefusesSizesBelowItsClientSize)
{
    frame->m_clientWidth = 800;
    frame->m_clientHeight = 600;
    EXPECT_TRUE(frame->acceptsWindowSize(800, 600, false));
    EXPECT_TRUE(frame->acceptsWindowSize(1024, 768, false));
    EXPECT_FALSE(frame->acceptsWindowSize(799, 600, false));
    EXPECT_FALSE(frame->acceptsWindowSize(800, 599, false));
    EXPECT_TRUE(frame->acceptsWindowSize(160, 28, true));
    // Each side is capped at the client size on its own: the width 1024 is cut to 800, while 500
    // is below 600 and stays.
    frame->onSize(1024, 500);
    EXPECT_EQ(800, frame->getSize().width);
    EXPECT_EQ(500, frame->getSize().height);
}

// An exposure of the frame's window paints the children in it, also once
// the frame shows nothing of its own (a canvas took over the screen): the
// canvas paints only when it is told to, and the uncovered window would
// stay black.
TEST(FramePaint, AnExposurePaintsTheChildrenWhetherTheFrameShowsOrNot)
{
    // A frame without a system window drawing into a software screen.
    class ScreenFrame : public window::Frame {
    public:
        ~ScreenFrame() override { screen->release(); }
        // Each call hands out a reference of its own, so a caller that releases it leaves the one
        // the frame holds until its destructor.
        window::Graphics* getGraphics() override
        {
            screen->addRef();
            return screen;
        }
        testing_support::SoftwareScreenGraphics* screen = new testing_support::SoftwareScreenGraphics(40, 30);
    };
    constexpr uint32_t kUnpainted = 0xFF000000u, kFrame = 0xFF0000FFu, kChild = 0xFFFF0000u;
    const struct {
        bool showFrame;
        uint32_t aroundChild;
    } cases[] = {{true, kFrame}, {false, kUnpainted}};
    for (const auto& c : cases) {
        auto* frame = new ScreenFrame;
        frame->setSize(40, 30);
        frame->setBackground(window::ColorWin32(kFrame));
        frame->m_bShowFrame = c.showFrame;
        auto* child = new window::Component;
        ASSERT_TRUE(child->create(frame, util::RectangleNM(10, 5, 20, 10)));
        child->setBackground(window::ColorWin32(kChild));
        child->setVisible(true);
        WindowEvent exposed;
        exposed.type = WindowEventType::Exposed;
        // Only the frame is told of the exposure; the child's pixels can come from nowhere else.
        frame->windowProc(exposed);
        // The pixels belong to the screen, which the frame releases in its destructor, so they are
        // read before the frame is let go.
        const std::vector<uint32_t>& pixels = frame->screen->pixels();
        // Index 9 * 40 + 19 = 379 is column 19, row 9, inside the child that starts at column 10,
        // row 5. Index 82 below is column 2, row 2, outside it, where the frame's own colour shows
        // only if the frame does.
        EXPECT_EQ(kChild, pixels[size_t(5 + 4) * 40 + 10 + 9]) << c.showFrame;
        EXPECT_EQ(c.aroundChild, pixels[size_t(2) * 40 + 2]) << c.showFrame;
        child->release();
        frame->release();
    }
}

TEST(FullScreenMode, ChoiceOverAModeList)
{
    using window::FullScreenMode;
    const auto mode = [](int w, int h, int bits, bool gray = false, bool interlaced = false) {
        FullScreenMode m;
        m.mode.width = w;
        m.mode.height = h;
        m.mode.bitsPerPixel = bits;
        m.grayscale = gray;
        m.interlaced = interlaced;
        return m;
    };
    const auto accept = [](const FullScreenMode&) { return true; };
    // Among modes of the exact size, 32 bits win over 16, and 16 over 24, whatever their order in
    // the list. An 8-bit mode is not taken even when nothing else fits, and grayscale or
    // interlaced modes are passed over, so 24 bits can win against a 32-bit one.
    struct Case {
        std::vector<FullScreenMode> modes;
        int chosenBits; // 0: none
    } cases[] = {
        {{mode(1024, 768, 32), mode(800, 600, 8)}, 0},
        {{mode(800, 600, 16), mode(800, 600, 24)}, 16},
        {{mode(800, 600, 24), mode(800, 600, 16)}, 16},
        {{mode(800, 600, 24), mode(800, 600, 16), mode(800, 600, 32)}, 32},
        {{mode(800, 600, 24), mode(800, 600, 32, true)}, 24},
        {{mode(800, 600, 24), mode(800, 600, 32, false, true)}, 24},
    };
    for (const Case& c : cases) {
        auto chosen = window::chooseFullScreenMode(c.modes, 800, 600, accept);
        EXPECT_EQ(c.chosenBits, chosen ? chosen->mode.bitsPerPixel : 0);
    }
    // The callback has the last word: refusing the one fitting mode leaves no choice at all.
    auto refused = window::chooseFullScreenMode(std::vector{mode(800, 600, 32)}, 800, 600,
                                                [](const FullScreenMode&) { return false; });
    EXPECT_FALSE(refused);
}

// Full screen is set in both outcomes. The mode tells them apart: a filled one is switched to, a
// default one means the desktop's own mode is kept.
TEST(FullScreenMode, TheWindowTakesTheChosenModeOrCoversTheDesktop)
{
    platform::WindowOptions framed;
    framed.width = 800;
    framed.height = 600;
    framed.x = 240;
    const auto listed = [](std::vector<platform::DisplayMode> modes) {
        std::vector<window::FullScreenMode> out;
        for (const platform::DisplayMode& m : modes)
            out.push_back({m});
        return out;
    };
    const platform::WindowOptions chosen =
        window::fullScreenOptions(framed, listed({{1280, 1024, 32}, {800, 600, 16}, {800, 600, 32}}));
    EXPECT_TRUE(chosen.fullscreen);
    EXPECT_EQ(chosen.fullscreenMode, (platform::DisplayMode{800, 600, 32}));
    EXPECT_EQ(chosen.width, 800);
    // No mode of the client's size: no mode at all, the window covers the desktop.
    const platform::WindowOptions desktop = window::fullScreenOptions(framed, listed({{1280, 1024, 32}}));
    EXPECT_TRUE(desktop.fullscreen);
    EXPECT_EQ(desktop.fullscreenMode, platform::DisplayMode{});
}

// The mode source offers 1024 by 768 alone, which does not fit the 800 by 600 client, so the
// outcome does not depend on the machine's display. The switch must still succeed, without a
// message box.
TEST_F(ComponentTest, FullScreenWithoutAFittingModeNeedsNoMessage)
{
    testing_support::MessageBoxRecorder boxes;
    frame->m_clientWidth = 800;
    frame->m_clientHeight = 600;
    frame->setModeSource([] {
        window::FullScreenMode m;
        m.mode = {1024, 768, 32};
        return std::vector{m};
    });
    frame->setFullScreen(true, false);
    EXPECT_TRUE(frame->m_bFullScreen);
    // With windowed mode disallowed, a plain request to leave full screen is ignored; the second
    // argument, when true, overrides that.
    frame->m_bWindowedAllowed = false;
    frame->setFullScreen(false, false);
    EXPECT_TRUE(frame->m_bFullScreen);
    frame->setFullScreen(false, true);
    EXPECT_FALSE(frame->m_bFullScreen);
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
