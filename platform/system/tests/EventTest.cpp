/*
 * Checks that a successful wait uses up an auto-reset event, that a manual one stays set until
 * reset, and that set() reaches another thread.
 */
#include "platform/system/Event.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using platform::Event;

TEST(Event, AutoResetReleasesOneWaitAndClears)
{
    Event event(Event::Reset::Auto);
    event.set();
    EXPECT_TRUE(event.wait(0));
    EXPECT_FALSE(event.wait(0));
}

TEST(Event, ManualResetStaysSetUntilReset)
{
    Event event(Event::Reset::Manual, true);
    EXPECT_TRUE(event.wait(0));
    EXPECT_TRUE(event.wait(0));
    event.reset();
    EXPECT_FALSE(event.wait(1));
}

TEST(Event, WakesAWaiterOnAnotherThread)
{
    Event event;
    std::atomic<bool> woke{false};
    std::thread waiter([&] { woke = event.wait(5000); });
    // This may run before the waiter waits; the event then stays set for it.
    event.set();
    waiter.join();
    EXPECT_TRUE(woke);
}
