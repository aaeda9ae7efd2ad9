/*
 * Checks when TaskManager and TaskManagerTimed start, update and stop their tasks, and how they
 * measure, limit and average frame times. RecordingTask keeps what a manager did to it. Some tests
 * pass a chosen time straight to update(); the others go through frame(), where the time comes
 * from a FakeClock that the test moves by hand. The clock is created before the managers because
 * the timed one counts from its own creation.
 */
#include "engine/frame/runtime/TaskManager.h"

#include "testing/FakeClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Vantor {
namespace {

class RecordingTask : public iTask {
public:
    void start() override { ++starts; }
    void update(int milliseconds) override
    {
        updates.push_back(milliseconds);
        // Runs after the time is recorded, so a task that asks to leave here still shows the
        // update it got.
        if (onUpdate)
            onUpdate();
    }
    void stop() override { ++stops; }

    int starts = 0;
    int stops = 0;
    std::vector<int> updates;
    std::function<void()> onUpdate;
};

// One frame as the main loop runs it.
void frame(TaskManager& manager)
{
    // The clock step comes first so that the tick works with the time of the frame now starting.
    manager.advanceFrameClock();
    manager.tick();
}

TEST(TaskManager, ListChangesDuringAPassWaitForTheNext)
{
    testing_support::FakeClock clock;
    // The tasks live outside the manager's scope so that their counters can still be read once it
    // is destroyed.
    auto added = std::make_shared<RecordingTask>();
    auto leaving = std::make_shared<RecordingTask>();
    auto stays = std::make_shared<RecordingTask>();
    {
        TaskManager manager;
        leaving->onUpdate = [&] {
            leaving->requestRemoval();
            manager.addTask(added);
        };
        manager.addTask(leaving);
        manager.addTask(stays);
        manager.addTask(stays); // listed once only
        manager.update(10);
        // The new task counts as listed at once, but it is neither started nor updated until the
        // next pass.
        EXPECT_TRUE(added->isListed());
        EXPECT_EQ(added->starts, 0);
        EXPECT_TRUE(added->updates.empty());
        EXPECT_EQ(stays->updates, std::vector<int>{10});

        manager.update(20);
        EXPECT_EQ(added->starts, 1);
        EXPECT_EQ(added->updates, std::vector<int>{20});
        EXPECT_EQ(leaving->updates, std::vector<int>{10});
        EXPECT_EQ(stays->updates, (std::vector<int>{10, 20}));
        EXPECT_EQ(stays->starts, 1);
    }
    // The manager's end stops what is still listed, and only that.
    EXPECT_EQ(added->stops, 1);
    EXPECT_EQ(stays->stops, 1);
    EXPECT_FALSE(stays->isListed());
    // A task that left through requestRemoval() gets no stop() call, neither on leaving nor at the
    // manager's end.
    EXPECT_EQ(leaving->stops, 0);
}

TEST(TaskManager, InactiveTaskStartsOnItsFirstActiveFrame)
{
    testing_support::FakeClock clock;
    TaskManager manager;
    auto task = std::make_shared<RecordingTask>();
    task->setActive(false);
    manager.addTask(task);
    manager.update(16);
    EXPECT_EQ(task->starts, 0);
    task->setActive(true);
    manager.update(16);
    EXPECT_EQ(task->starts, 1);
    // A single entry shows that the inactive frame gave no update either.
    EXPECT_EQ(task->updates, std::vector<int>{16});
}

TEST(TaskManager, AveragesFrameTimesOverEachInterval)
{
    testing_support::FakeClock clock;
    TaskManager manager;
    manager.addTask(std::make_shared<RecordingTask>());
    // -1 means that no average is available yet; resetClock() brings it back.
    EXPECT_EQ(manager.averageFrameTime(), -1.0f);
    // 50 frames of 20 ms make 1000 ms of simulated time, enough for an average to appear.
    for (int i = 0; i < 50; ++i) {
        clock.advance(20);
        frame(manager);
    }
    EXPECT_NEAR(manager.averageFrameTime(), 20.0f, 0.5f);
    manager.resetClock();
    EXPECT_EQ(manager.averageFrameTime(), -1.0f);
}

TEST(TaskManagerTimed, LimitsAndCapsTheFrameTime)
{
    struct Case {
        const char* what;
        int maxFps; // 0: default period
        uint64_t workMs; // time the previous frame's work took
        uint64_t stallMs; // extra time before the frame
        int reported;
        uint64_t slept;
    };
    // The sleep fills what the work left of the period: 16 - 5 = 11, and at 30 frames per second
    // 1000 / 30 = 33 and 33 - 5 = 28. A stall of 5 + 2000 ms is reported as 100. For 2000 frames
    // per second the whole-number period is 0, so there is nothing to wait for.
    const Case cases[] = {
        {"short frame sleeps the rest of 16 ms", 0, 5, 0, 16, 11},
        {"long frame does not sleep", 0, 40, 0, 40, 0},
        {"stall is capped", 0, 5, 2000, 100, 0},
        {"30 frames per second give 33 ms", 30, 5, 0, 33, 28},
        {"above 1000 frames per second nothing sleeps", 2000, 5, 0, 5, 0},
    };
    for (const Case& c : cases) {
        testing_support::FakeClock clock;
        TaskManagerTimed manager;
        if (c.maxFps > 0)
            manager.setMaxFps(c.maxFps);
        auto task = std::make_shared<RecordingTask>();
        manager.addTask(task);
        // The first frame only sets the starting point; the measured one is the second, at
        // updates[1].
        frame(manager);
        clock.advance(c.workMs + c.stallMs);
        // Read just before the second frame, so that sleep from the first one is not counted.
        uint64_t sleptBefore = clock.sleptMs();
        frame(manager);
        // An assertion rather than an expectation, because the next line indexes the second entry.
        ASSERT_EQ(task->updates.size(), 2u) << c.what;
        EXPECT_EQ(task->updates[1], c.reported) << c.what;
        EXPECT_EQ(clock.sleptMs() - sleptBefore, c.slept) << c.what;
    }
}

TEST(TaskManagerTimed, FirstFrameCountsFromCreation)
{
    testing_support::FakeClock clock;
    TaskManagerTimed manager;
    auto task = std::make_shared<RecordingTask>();
    manager.addTask(task);
    clock.advance(30);
    frame(manager);
    clock.advance(5000);
    manager.setMaxFps(0); // ignored: the period stays
    EXPECT_EQ(manager.framePeriod(), 16u);
    TaskManagerTimed late;
    // The task is now in both managers, but only this one runs from here on, so the second entry
    // is its own. The 500 ms since its creation are cut to the cap of 100.
    late.addTask(task);
    clock.advance(500);
    frame(late);
    EXPECT_EQ(task->updates, (std::vector<int>{30, 100}));
}

TEST(TaskManagerTimed, FrameClockSurvivesTheThirtyTwoBitWrap)
{
    // 49.7 days of uptime: a 32-bit tick count wraps here.
    testing_support::FakeClock clock(0xFFFFFFFFULL - 5);
    TaskManagerTimed manager;
    auto task = std::make_shared<RecordingTask>();
    manager.addTask(task);
    // The 20 ms step crosses the limit: a 32-bit count would go from 4294967290 to 14. Being
    // longer than the 16 ms period, the frame must not sleep.
    clock.advance(20);
    uint64_t sleptBefore = clock.sleptMs();
    frame(manager);
    EXPECT_EQ(task->updates, std::vector<int>{20});
    EXPECT_EQ(clock.sleptMs(), sleptBefore);

    // A clock set back never gives a negative frame time.
    clock.set(clock.nowMs() - 1000);
    frame(manager);
    EXPECT_EQ(task->updates.back(), 0);
    // The first frame slept nothing, so this difference belongs to the second alone. It may wait
    // one period at most; an unsigned subtraction across the step back would yield an enormous
    // time instead.
    EXPECT_LE(clock.sleptMs() - sleptBefore, 16u);
}

} // namespace
} // namespace Vantor
