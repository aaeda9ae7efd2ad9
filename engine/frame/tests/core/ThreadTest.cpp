/*
 * Checks the mutex, its scoped lock and the thread base class with real threads. A Worker runs a
 * function supplied by the test, so a test can hold it at a known point with an event or loop it
 * until a stop is requested. The fake clock replaces the waiting time where timeouts and pauses
 * are measured. Waits that depend on another thread's real progress are bounded by kGenerousMs
 * instead.
 */
#include "engine/frame/core/VtThread.h"

#include "engine/frame/tests/core/ThreadWaits.h"
#include "platform/system/Event.h"
#include "testing/FakeClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace Vantor {
namespace {

// A thread whose work is given by the test.
class Worker final : public VtThread {
public:
    explicit Worker(std::function<int(Worker&)> work) : m_work(std::move(work)) {}
    // The thread has to end here, while m_work and the run override still exist; by the time the
    // base destructor runs, both are gone.
    ~Worker() override { kill(); }

    using VtThread::sleepWhilePaused;
    // Atomic because the worker thread increments it while the test thread may read it.
    std::atomic<int> runs{0};

private:
    int run() override
    {
        ++runs;
        return m_work(*this);
    }
    std::function<int(Worker&)> m_work;
};

using frame_test::kGenerousMs;

TEST(Mutex, IsReentrantAndCountsItsHolds)
{
    auto mutex = Mutex::create("Test");
    auto* section = static_cast<MutexWin32*>(mutex.get());
    EXPECT_EQ(section->name(), "Test");
    EXPECT_EQ(mutex->lock(), 1);
    EXPECT_EQ(mutex->lock(), 1);
    EXPECT_EQ(section->lockCount(), 2);
    EXPECT_TRUE(mutex->unlock());
    EXPECT_TRUE(mutex->unlock());
    EXPECT_EQ(section->lockCount(), 0);

    bool lockedElsewhere = false;
    // Needs a second thread: the mutex is reentrant, so this one could lock it again even if a
    // hold had been left behind.
    std::thread([&] { lockedElsewhere = mutex->lock() == 1 && mutex->unlock(); }).join();
    EXPECT_TRUE(lockedElsewhere);
}

TEST(MutexLock, ReleasesOnceAndAcceptsNull)
{
    MutexWin32 mutex("Test");
    {
        MutexLock hold(&mutex);
        EXPECT_EQ(mutex.lockCount(), 1);
        hold.unlock();
        EXPECT_EQ(mutex.lockCount(), 0);
        // Neither a second unlock nor the destructor after it may release again, or an outer hold
        // on the same mutex would be lost.
        hold.unlock();
        EXPECT_EQ(mutex.lockCount(), 0);
    }
    EXPECT_EQ(mutex.lockCount(), 0);
    MutexLock none(nullptr);
}

TEST(VtThread, IdleThreadNeedsNoWaitAndNoStop)
{
    Worker idle([](Worker&) { return 0; });
    EXPECT_TRUE(idle.waitFor(0));
    idle.kill();
    EXPECT_FALSE(idle.isRunning());
    EXPECT_FALSE(idle.stopRequested());
    EXPECT_EQ(idle.startTime(), VtThread::kNoTime);
    EXPECT_EQ(idle.runs, 0);
}

TEST(VtThread, EndsOnItsOwnAndRunsAgain)
{
    // Manual reset keeps the event set after the first run, so the second run passes the wait at
    // once.
    platform::Event release(platform::Event::Reset::Manual);
    Worker worker([&](Worker& self) {
        EXPECT_TRUE(self.isCurrentThread());
        release.wait(kGenerousMs);
        return 0;
    });
    ASSERT_TRUE(worker.start());
    // The work is still blocked on release, so this call surely meets a running thread.
    EXPECT_FALSE(worker.start()); // still running
    EXPECT_FALSE(worker.isCurrentThread());
    release.set();
    EXPECT_TRUE(worker.waitFor(VtThread::kWaitForever));
    EXPECT_FALSE(worker.isRunning());
    EXPECT_NE(worker.stopTime(), VtThread::kNoTime);

    ASSERT_TRUE(worker.start());
    EXPECT_TRUE(worker.waitFor(kGenerousMs));
    EXPECT_EQ(worker.runs, 2);
}

TEST(VtThread, TimeOutStopsTheWorkWithoutLeavingItsLockHeld)
{
    testing_support::FakeClock clock;
    MutexWin32 shared("Shared");
    std::atomic<bool> cleanedUp{false};
    Worker worker([&](Worker& self) {
        while (!self.stopRequested()) {
            // Taken and released in each round, so the time-out will often fall while the lock is
            // held. A thread cut off at that point would leave the count at 1 and never set
            // cleanedUp.
            MutexLock hold(&shared);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        cleanedUp = true;
        return 0;
    });
    ASSERT_TRUE(worker.start());
    uint64_t before = clock.nowMs();
    // False means the time ran out, yet the call returns with the worker already stopped, as the
    // next checks show.
    EXPECT_FALSE(worker.waitFor(50));
    EXPECT_GE(clock.nowMs() - before, 50u);
    EXPECT_FALSE(worker.isRunning());
    EXPECT_TRUE(cleanedUp);
    EXPECT_EQ(shared.lockCount(), 0);
}

TEST(VtThread, StopRequestedBeforeTheThreadRunsIsKept)
{
    // Repeated because the order of the two threads varies. If starting up cleared a stop request
    // that came first, the loop would never end and the wait below would fail.
    for (int attempt = 0; attempt < 20; ++attempt) {
        Worker worker([](Worker& self) {
            while (!self.stopRequested())
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            return 0;
        });
        ASSERT_TRUE(worker.start());
        worker.requestStop();
        ASSERT_TRUE(worker.waitFor(kGenerousMs)) << "attempt " << attempt;
    }
}

TEST(VtThread, PauseLastsUntilAnotherThreadYields)
{
    testing_support::FakeClock clock;
    platform::Event paused;
    std::atomic<bool> resumed{false};
    Worker worker([&](Worker& self) {
        // The value doubles as the length of a pause step: pause() reports 10 and the slept total
        // is a multiple of 10.
        self.setValue(10);
        paused.set();
        self.sleepWhilePaused();
        resumed = true;
        return 0;
    });
    ASSERT_TRUE(worker.start());
    ASSERT_TRUE(paused.wait(kGenerousMs));
    // Let it sleep several steps of the pause.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGenerousMs);
    // Sleeps are counted on the fake clock, but the deadline uses real time so that a worker that
    // never sleeps cannot hang the test.
    while (clock.sleepCount() < 5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_FALSE(resumed);
    EXPECT_EQ(worker.pause(), 10);
    EXPECT_EQ(clock.sleptMs() % 10, 0u);

    // Sets the pause value back to 0, which lets the worker leave sleepWhilePaused.
    worker.yield();
    EXPECT_EQ(worker.pause(), 0);
    EXPECT_TRUE(worker.waitFor(VtThread::kWaitForever));
    EXPECT_TRUE(resumed);
}

} // namespace
} // namespace Vantor
