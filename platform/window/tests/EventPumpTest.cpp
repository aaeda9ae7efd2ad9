/*
 * Checks that events pushed into SDL's queue, a raised signal, elapsed timers and posted messages
 * reach the handler of the right window when the pump runs. The fixture opens a dummy display and
 * one window, and the recording handler keeps what the pump delivers. A test queues input or moves
 * the fake clock, calls pump() and compares the recorded events. Nothing is recorded as dispatched
 * until pump() runs, so events left from creating a window must be pumped and taken away before
 * counts mean anything.
 */
#include "platform/window/EventPump.h"
#include "platform/system/Clipboard.h"
#include "platform/window/Window.h"
#include "testing/DummyVideo.h"
#include "testing/FakeClock.h"

#include <SDL.h>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

using platform::Window;
using platform::WindowEvent;
using platform::WindowEventType;

namespace {

// Checks on each delivery that the event belongs to the window it came with, then keeps a copy for
// the test to inspect. An event with window id 0 belongs to no single window, as a quit does, and
// passes the check for whichever window receives it.
class Recorder : public platform::WindowHandler {
public:
    void handleEvent(Window& window, const WindowEvent& event) override
    {
        EXPECT_EQ(window.id(), event.windowId == 0 ? window.id() : event.windowId);
        events.push_back(event);
    }
    // Hands over the recorded events and leaves the list empty, so the next count starts from
    // zero.
    std::vector<WindowEvent> take() { return std::exchange(events, {}); }
    std::vector<WindowEvent> events;
};

platform::WindowOptions softwareWindow()
{
    platform::WindowOptions options;
    options.title = "Test";
    options.width = 64;
    options.height = 48;
    options.content = platform::WindowContent::Software;
    return options;
}

// A window on the dummy display with its handler, the events of its
// creation already taken away.
class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the tests may use the window
        // without checking it again.
        ASSERT_TRUE(video.ok());
        window = Window::create(softwareWindow(), &handler);
        ASSERT_TRUE(window);
        pump.pump();
        handler.take();
    }

    // Members are destroyed in reverse order: the pump and the window go first, while the handler
    // the window was given and the display it lives on still exist. Keep the window declared after
    // both.
    testing_support::FakeClock clock;
    testing_support::DummyVideo video;
    Recorder handler;
    std::unique_ptr<Window> window;
    platform::EventPump pump;
};

TEST_F(EventPumpTest, SyntheticInputReachesTheHandlerOfItsWindowTranslatedAfterTheSessionsEnd)
{
    // This handler is not emptied after the second window is made, so its final count of one also
    // shows that neither creating that window nor the click on it reached the first window.
    Recorder& first = handler;
    Recorder second;
    auto b = Window::create(softwareWindow(), &second);
    ASSERT_TRUE(b);
    pump.pump();
    second.take();

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = b->id();
    press.button.button = SDL_BUTTON_LEFT;
    // The click count SDL reports for the press; 2 is what makes the translated event a double
    // click.
    press.button.clicks = 2;
    press.button.x = 5;
    press.button.y = 6;
    // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a negative
    // value on failure.
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    pump.pump();

    // The session's end comes first, though queued last: nothing handled
    // before it may hold the exit up.
    ASSERT_EQ(second.events.size(), 2u);
    EXPECT_EQ(second.events[0].type, WindowEventType::Quit);
    EXPECT_EQ(second.events[1].type, WindowEventType::MouseDown);
    EXPECT_TRUE(second.events[1].doubleClick);
    EXPECT_EQ(second.events[1].x, 5);
    ASSERT_EQ(first.events.size(), 1u); // only the quit, which is for every window
    EXPECT_EQ(first.events[0].type, WindowEventType::Quit);
}

TEST_F(EventPumpTest, ASignalIsSeenPendingBeforeAnyLoopAndLeftForTheLoop)
{
    EXPECT_FALSE(platform::EventPump::quitPending());
    // The window system catches the signal; work that runs before the loop
    // sees the session's end as often as it asks, and the loop still gets it.
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(platform::EventPump::quitPending());
    EXPECT_TRUE(platform::EventPump::quitPending());
    // Asking whether a quit is pending delivers nothing to the handlers.
    EXPECT_TRUE(handler.events.empty());

    pump.pump();
    ASSERT_EQ(handler.events.size(), 1u);
    EXPECT_EQ(handler.events[0].type, WindowEventType::Quit);
    // Delivering the quit uses it up, so a later loop does not end at once.
    EXPECT_FALSE(platform::EventPump::quitPending());
}

TEST_F(EventPumpTest, ASignalCaughtWhileAnEventIsHandledOvertakesTheEventsStillQueued)
{
    // The first click takes long (a slow paint) and the session ends
    // meanwhile: the second click waits until the end was handled.
    struct Slow final : Recorder {
        // The base class records the event first, so the size is 1 exactly at the first click. By
        // the second click three events are recorded, and the signal is not raised again.
        void handleEvent(Window& window, const WindowEvent& event) override
        {
            Recorder::handleEvent(window, event);
            if (event.type == WindowEventType::MouseDown && events.size() == 1)
                std::raise(SIGTERM);
        }
    } slow;
    auto b = Window::create(softwareWindow(), &slow);
    ASSERT_TRUE(b);
    pump.pump();
    slow.take();

    // The x position tells the two otherwise equal clicks apart.
    for (int x : {1, 2}) {
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.windowID = b->id();
        press.button.button = SDL_BUTTON_LEFT;
        press.button.clicks = 1;
        press.button.x = x;
        ASSERT_EQ(SDL_PushEvent(&press), 1);
    }
    pump.pump();

    // The order is click 1, quit, click 2: the signal raised inside the first delivery passes the
    // click that was already in the queue.
    ASSERT_EQ(slow.events.size(), 3u);
    EXPECT_EQ(slow.events[0].x, 1);
    EXPECT_EQ(slow.events[1].type, WindowEventType::Quit);
    EXPECT_EQ(slow.events[2].x, 2);
}

TEST_F(EventPumpTest, DroppedFilesReachOnlyWindowsThatAcceptThem)
{
    // SDL leaves the file name of a drop event to its receiver to release with SDL_free, so the
    // name is allocated with SDL_strdup rather than passed as a literal.
    auto dropFile = [&] {
        SDL_Event event{};
        event.type = SDL_DROPFILE;
        event.drop.windowID = window->id();
        event.drop.file = SDL_strdup("/tmp/level.xml");
        SDL_PushEvent(&event);
    };
    dropFile();
    pump.pump();
    // The window has not asked for files yet, so the drop is swallowed and does not turn up later
    // either: the second drop below brings exactly one file.
    EXPECT_TRUE(handler.take().empty());

    window->acceptDroppedFiles(true);
    dropFile();
    pump.pump();
    auto events = handler.take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].files, std::vector<std::string>{"/tmp/level.xml"});
}

TEST_F(EventPumpTest, TimersTickOnTheFakeClockAndSurviveANewFrame)
{
    window->setTimer(3, 16);

    // With an interval of 16 ms, 15 ms bring nothing and the 16th makes the timer due.
    clock.advance(15);
    pump.pump();
    EXPECT_TRUE(handler.take().empty());
    clock.advance(1);
    pump.pump();
    auto events = handler.take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, WindowEventType::Timer);
    EXPECT_EQ(events[0].id, 3u);

    platform::WindowOptions bigger = softwareWindow();
    bigger.width = 100;
    std::uint32_t oldId = window->id();
    // Reconfiguring must keep the window's id, because the timer and any queued events find the
    // window by it.
    ASSERT_TRUE(window->reconfigure(bigger));
    EXPECT_EQ(window->id(), oldId);
    EXPECT_EQ(window->clientRect().width, 100);
    clock.advance(16);
    pump.pump();
    events = handler.take();
    // The new size may bring events of its own, so the count is left open and only the last event
    // is required to be the tick.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().type, WindowEventType::Timer);
    EXPECT_EQ(events.back().windowId, window->id());

    window->killTimer(3);
    // Long enough for six ticks of the 16 ms timer, had it not been killed.
    clock.advance(100);
    pump.pump();
    for (const auto& event : handler.take())
        EXPECT_NE(event.type, WindowEventType::Timer);
}

TEST_F(EventPumpTest, MessagesPostedFromAnotherThreadArriveInOrder)
{

    std::thread poster([&] {
        platform::postWindowMessage(window.get(), 0x465, 1, 2);
        platform::postWindowMessage(window.get(), 0x510);
    });
    // Joining first means both messages are posted before the pump looks, so their order is fixed
    // by the poster alone.
    poster.join();
    pump.wait(10000); // returns at once: something is waiting
    pump.pump();
    auto events = handler.take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, WindowEventType::Posted);
    EXPECT_EQ(events[0].id, 0x465u);
    EXPECT_EQ(events[0].param1, 1);
    EXPECT_EQ(events[0].param2, 2);
    EXPECT_EQ(events[1].id, 0x510u);

    // A message to a window destroyed meanwhile is dropped.
    platform::postWindowMessage(window.get(), 0x465);
    // The message is still queued when its window goes away; the pump must notice this and count
    // nothing as handled.
    window.reset();
    EXPECT_EQ(pump.pump(), 0u);
}

TEST(VideoSystem, TheClipboardIsTheDisplaysWhileItIsOpen)
{
    {
        // The display lives only in this block, which is why the test does not use the fixture,
        // whose display lasts for the whole test.
        testing_support::DummyVideo video;
        ASSERT_TRUE(platform::setClipboardText("k\xc3\xa4se"));
        EXPECT_EQ(platform::clipboardText(), "k\xc3\xa4se");
        // SDL returns a copy that the caller must release with SDL_free.
        char* sdl = SDL_GetClipboardText();
        EXPECT_STREQ(sdl, "k\xc3\xa4se");
        SDL_free(sdl);
    }
    // With the display closed the text must still be kept and read back, without SDL's video
    // system.
    platform::setClipboardText("local");
    EXPECT_EQ(platform::clipboardText(), "local");
}

} // namespace
