// The threaded canvas: its render thread on the process clock, its input
// thread, what start and stop promise, and the gallery report of what it
// shows.
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/String.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"
#include "oldengine/window/Event.h"
#include "platform/system/FrameReport.h"
#include "testing/FakeClock.h"
#include "testing/SoftwareScreenGraphics.h"
#include "testing/TempHome.h"
#include "testing/ThreadWaits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

namespace {

using testing_support::waitUntil;
using window::Event;

// A threaded canvas that counts its steps and paints and records whether a
// command ran under the canvas monitor.
class CountingCanvas : public sprite::GameCanvas3 {
public:
    CountingCanvas() : GameCanvas3(Drive::threads) { setSize(800, 600); }
    ~CountingCanvas() override
    {
        stop();
        if (destroyed)
            *destroyed = true;
    }

    void nextFrame() override
    {
        GameCanvas3::nextFrame();
        if (++steps == slowStep)
            slowClock->advance(kFrameMs); // the step took a whole period
    }
    void paint() override
    {
        ++paints;
        GameCanvas3::paint();
    }
    void handleAction(lang::Object*, const lang::String& command) override
    {
        if (command.equals("probe"))
            probeHeldMonitor = getLockDepth() > 0;
        if (command.equals("hold")) {
            testing_support::signalAtThreadEnd(*threadEnded);
            holding = true;
            letGo.wait();
        }
        ++commands;
    }

    std::atomic<int> steps{0};
    std::atomic<int> paints{0};
    std::atomic<int> commands{0};
    std::atomic<bool> probeHeldMonitor{false};
    // A "hold" command waits for letGo, and threadEnded is made ready when
    // the thread that ran it ends; destroyed is set by the destructor.
    std::atomic<bool> holding{false};
    std::shared_future<void> letGo;
    std::promise<void>* threadEnded = nullptr;
    std::atomic<bool>* destroyed = nullptr;
    // The step of this number moves slowClock on by a period as it runs.
    std::atomic<int> slowStep{0};
    testing_support::FakeClock* slowClock = nullptr;
};

Event* commandEvent(CountingCanvas* canvas, const char* text)
{
    auto* command = new lang::String(text);
    auto* e = new Event(canvas, Event::command, command);
    command->release();
    return e;
}

class ThreadedCanvasTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (canvas)
            canvas->release();
    }

    testing_support::FakeClock clock;
    CountingCanvas* canvas = new CountingCanvas;
};

TEST_F(ThreadedCanvasTest, AStepRunsOnlyWhenTheClockReachesItsPeriodAndACleanCanvasIsNotPainted)
{
    canvas->start();
    // start marks the canvas dirty: the first step paints.
    ASSERT_TRUE(waitUntil([&] { return canvas->paints == 1; }));
    EXPECT_EQ(canvas->steps, 1);
    for (int step = 2; step <= 4; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(canvas->steps, step - 1) << "no step before the clock moves";
        clock.advance(40);
        ASSERT_TRUE(waitUntil([&] { return canvas->steps == step; }));
    }
    EXPECT_EQ(canvas->paints, 1);
    EXPECT_EQ(canvas->frameNumber, 4);
}

TEST_F(ThreadedCanvasTest, AStepThatRunsLateIsCaughtUpOnceAndTheNextWaitsForTheClock)
{
    canvas->slowClock = &clock;
    canvas->slowStep = 2;
    canvas->start();
    ASSERT_TRUE(waitUntil([&] { return canvas->steps == 1; }));
    clock.advance(40);
    // Step 2 ends a period late: step 3 is due at once, step 4 only when
    // the clock moves again.
    ASSERT_TRUE(waitUntil([&] { return canvas->steps == 3; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(canvas->steps, 3);
    clock.advance(40);
    ASSERT_TRUE(waitUntil([&] { return canvas->steps == 4; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(canvas->steps, 4);
}

TEST_F(ThreadedCanvasTest, InputIsRefusedBeforeStartAndAfterStopAndEscIsNeverQueued)
{
    Event* e = commandEvent(canvas, "early");
    EXPECT_FALSE(canvas->postEvent(e));
    EXPECT_FALSE(canvas->postEvent(nullptr));
    canvas->start();
    auto* esc = new Event(canvas, canvas, Event::keyTyped);
    esc->key = 27;
    EXPECT_FALSE(canvas->keyDown(esc, 27));
    esc->release();
    EXPECT_TRUE(canvas->postEvent(e));
    ASSERT_TRUE(waitUntil([&] { return canvas->commands == 1; }));
    canvas->stop();
    EXPECT_FALSE(canvas->postEvent(e));
    e->release();
}

TEST_F(ThreadedCanvasTest, InputIsDispatchedUnderTheCanvasMonitor)
{
    canvas->start();
    Event* e = commandEvent(canvas, "probe");
    ASSERT_TRUE(canvas->postEvent(e));
    e->release();
    ASSERT_TRUE(waitUntil([&] { return canvas->commands == 1; }));
    EXPECT_TRUE(canvas->probeHeldMonitor);
}

// An event holds a reference to its canvas: when the owner lets go while the
// event is being handled, the canvas goes on the input thread once the event
// is done with, and the thread ends with it.
TEST_F(ThreadedCanvasTest, ACanvasWhoseLastReferenceIsAnEventsGoesAfterItsHandling)
{
    std::atomic<bool> destroyed{false};
    std::promise<void> letGo;
    std::promise<void> threadEnded;
    canvas->destroyed = &destroyed;
    canvas->letGo = letGo.get_future().share();
    canvas->threadEnded = &threadEnded;
    canvas->start();
    // The first step over, the render thread waits for the clock and holds
    // no reference.
    ASSERT_TRUE(waitUntil([&] { return canvas->paints == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Event* e = commandEvent(canvas, "hold");
    ASSERT_TRUE(canvas->postEvent(e));
    e->release();
    ASSERT_TRUE(waitUntil([&] { return canvas->holding.load(); }));
    std::exchange(canvas, nullptr)->release();
    EXPECT_FALSE(destroyed);
    letGo.set_value();
    // The render thread may hold the last reference for a moment instead.
    ASSERT_EQ(threadEnded.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(waitUntil([&] { return destroyed.load(); }));
}

TEST_F(ThreadedCanvasTest, StopWakesBothThreadsAndAStartAfterItRunsAgain)
{
    canvas->start();
    ASSERT_TRUE(waitUntil([&] { return canvas->steps == 1; }));
    // Neither the clock nor input moves: both threads are asleep.
    const auto before = std::chrono::steady_clock::now();
    canvas->stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000));
    canvas->start();
    ASSERT_TRUE(waitUntil([&] { return canvas->steps == 2; }));
}

// A screen's panel: named in the report as ui.
class PanelSprite : public sprite_test::FixedSprite {
public:
    PanelSprite() : FixedSprite(0, 0, 800, 600) {}
    void reportDrawn(platform::FrameReport& report, window::Graphics& g) override { reportAsWidget(report, g); }
};

// A threaded canvas that paints onto software graphics and ends its frames
// in a report of its own.
class ReportingCanvas : public CountingCanvas {
public:
    explicit ReportingCanvas(platform::FrameReport& report) { setFrameReport(&report); }
    ~ReportingCanvas() override
    {
        stop();
        screen->release();
    }
    window::Graphics* getGraphics() override
    {
        screen->addRef();
        return screen;
    }

    testing_support::SoftwareScreenGraphics* screen = new testing_support::SoftwareScreenGraphics(800, 600);
};

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A screen that comes within the report's time gap after the last report
// (as a story comes after a menu whose drifting clouds are reported every
// gap) and then stands still: nothing is painted again, yet the report must
// come to list it in place of the screen before.
TEST(ThreadedCanvasReportTest, AScreenThatComesWithinTheReportsGapAndStandsStillIsReported)
{
    testing_support::FakeClock clock;
    testing_support::TempFolder folder;
    const std::filesystem::path path = folder.path() / "frame.json";
    platform::FrameReport report(path.string(), "larder2");
    auto* canvas = new ReportingCanvas(report);
    auto* menu = new PanelSprite;
    auto* story = new PanelSprite;
    story->setVisible(false);
    canvas->bringToFront("Menu", menu, -1);
    canvas->bringToFront("Story", story, -1);
    const auto reports = [&](const char* name) {
        return fileText(path).find(std::string("\"name\": \"") + name + '"') != std::string::npos;
    };

    canvas->start();
    ASSERT_TRUE(waitUntil([&] { return reports("Menu"); }));
    {
        lang::ObjectLock hold(canvas, true);
        menu->setVisible(false);
        story->setVisible(true);
    }
    clock.advance(sprite::GameCanvas3::kFrameMs);
    ASSERT_TRUE(waitUntil([&] { return canvas->paints == 2; }));
    ASSERT_LT(sprite::GameCanvas3::kFrameMs, platform::FrameReport::kMinimumGapMs);
    for (uint64_t waited = 0; waited < platform::FrameReport::kMinimumGapMs; waited += sprite::GameCanvas3::kFrameMs) {
        const int next = canvas->steps + 1;
        clock.advance(sprite::GameCanvas3::kFrameMs);
        ASSERT_TRUE(waitUntil([&] { return canvas->steps == next; }));
    }
    EXPECT_TRUE(waitUntil([&] { return reports("Story"); })) << fileText(path);
    EXPECT_FALSE(reports("Menu"));
    EXPECT_EQ(canvas->paints, 2) << "a still screen is not painted again";

    canvas->stop();
    menu->release();
    story->release();
    canvas->release();
}

} // namespace
