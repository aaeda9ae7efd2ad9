/*
 * Checks a periodic timer against a fake clock, so that periods pass only when a test moves the
 * time. Helper threads move the clock or cancel the timer while the test's own thread waits.
 */
#include "platform/system/PeriodicTimer.h"
#include "testing/FakeClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using testing_support::FakeClock;

// Moves the fake clock from another thread while the test's thread waits.
std::jthread advanceSoon(FakeClock& clock, uint64_t ms)
{
    // The jthread joins when it is destroyed. Callers declare it after the clock, so it ends
    // before the clock it refers to.
    return std::jthread([&clock, ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        clock.advance(ms);
    });
}

TEST(PeriodicTimer, UnderAFakeClockASignalComesOnlyWhenTheClockReachesThePeriod)
{
    FakeClock clock;
    platform::PeriodicTimer timer(40);
    EXPECT_FALSE(timer.wait(0));
    clock.advance(39);
    EXPECT_FALSE(timer.wait(0));
    const std::jthread mover = advanceSoon(clock, 1);
    EXPECT_TRUE(timer.wait(10'000));
    EXPECT_FALSE(timer.wait(0));
}

TEST(PeriodicTimer, MissedSignalsCountAsOneAndTheNextComesOnTheBoundary)
{
    FakeClock clock;
    platform::PeriodicTimer timer(40);
    clock.advance(130);
    // 130 ms passed the boundaries at 40, 80 and 120, yet only one signal is waiting.
    EXPECT_TRUE(timer.wait(0));
    EXPECT_FALSE(timer.wait(0));
    clock.advance(30); // 160: the fourth boundary
    EXPECT_TRUE(timer.wait(0));
}

TEST(PeriodicTimer, TheTimeOutIsMeasuredOnTheProcessClock)
{
    FakeClock clock;
    platform::PeriodicTimer timer(40);
    const std::jthread mover = advanceSoon(clock, 10);
    // The time-out ends at 10, well before the first signal at 40.
    EXPECT_FALSE(timer.wait(10));
}

TEST(PeriodicTimer, CancelEndsAWaitAndEveryLaterOne)
{
    FakeClock clock;
    platform::PeriodicTimer timer(40);
    std::thread canceller([&timer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        timer.cancel();
    });
    EXPECT_FALSE(timer.wait(60'000));
    canceller.join();
    clock.advance(40);
    EXPECT_FALSE(timer.wait(0));
}

} // namespace
