/*
 * Checks that a fake clock drives the process time while it lives, and how the 32-bit time wraps.
 */
#include "platform/system/Clock.h"
#include "testing/FakeClock.h"

#include <gtest/gtest.h>

TEST(Clock, FakeClockReplacesTheProcessClockWhileItLives)
{
    {
        testing_support::FakeClock fake(5000);
        EXPECT_EQ(platform::nowMs(), 5000u);
        platform::sleepMs(16);
        EXPECT_EQ(platform::nowMs(), 5016u);
        EXPECT_EQ(fake.sleptMs(), 16u);
    }
    // The real monotonic clock is back.
    uint64_t a = platform::nowMs();
    platform::sleepMs(2);
    EXPECT_GE(platform::nowMs(), a + 1);
}

TEST(Clock, TimeGetTimeIsTheLow32BitsAndWraps)
{
    // Starts 0x10 below the 32-bit limit: 0x20 later the low bits are 0x10, and unsigned
    // subtraction still gives 0x20.
    testing_support::FakeClock fake(0xFFFFFFF0ull);
    uint32_t before = platform::timeGetTime();
    fake.advance(0x20);
    uint32_t after = platform::timeGetTime();
    EXPECT_LT(after, before);
    EXPECT_EQ(static_cast<uint32_t>(after - before), 0x20u);
    EXPECT_EQ(platform::nowMs(), 0x100000010ull);
}
