/*
 * Checks when timers fall due, in which order they fire and how they are removed, with the time
 * passed in as plain numbers.
 */
#include "platform/window/WindowTimers.h"

#include <gtest/gtest.h>

using platform::WindowTimers;

namespace {

std::vector<std::uint32_t> ids(const std::vector<WindowTimers::Due>& due)
{
    std::vector<std::uint32_t> result;
    for (const auto& d : due)
        result.push_back(d.id);
    return result;
}

// Only the addresses matter, as keys that tell two owners apart.
int kWindowA = 0;
int kWindowB = 0;

} // namespace

TEST(WindowTimers, ALateTimerFiresOnceAndCountsOnFromThen)
{
    WindowTimers timers;
    timers.set(&kWindowA, 1, 16, 1000);
    EXPECT_TRUE(timers.takeDue(1015).empty());
    EXPECT_EQ(ids(timers.takeDue(1016)), std::vector<std::uint32_t>{1});
    EXPECT_EQ(ids(timers.takeDue(1100)), std::vector<std::uint32_t>{1}); // not five times
    // Counted from the late call, 1100 + 16, not from the missed schedule, which would give 1112.
    EXPECT_EQ(timers.nextDue(), 1116u);
}

TEST(WindowTimers, TimersAreKeptPerWindowAndIdAndFireEarliestFirst)
{
    WindowTimers timers;
    timers.set(&kWindowA, 1, 40, 0);
    timers.set(&kWindowB, 1, 20, 0);
    timers.set(&kWindowA, 2, 1, 0); // below the shortest interval
    // The three first fall due at the minimum interval, at 20 and at 40, which sets the order
    // checked below.
    auto due = timers.takeDue(40);
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(due[0].owner, &kWindowA);
    EXPECT_EQ(due[0].id, 2u);
    EXPECT_EQ(due[1].owner, &kWindowB);
    EXPECT_EQ(due[2].owner, &kWindowA);
    EXPECT_EQ(timers.nextDue(), 40u + WindowTimers::kMinimumIntervalMs);

    timers.set(&kWindowA, 1, 100, 40); // setting again restarts it
    timers.kill(&kWindowA, 2);
    timers.killAll(&kWindowB);
    // The restarted timer is the only one left: 40 + 100 = 140, where its old interval would have
    // given 80.
    EXPECT_EQ(timers.nextDue(), 140u);
    timers.killAll(&kWindowA);
    // Without timers there is no due time at all, rather than a time of 0.
    EXPECT_FALSE(timers.nextDue());
}
