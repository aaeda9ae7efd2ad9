#include "oldengine/lang/Thread.h"
#include "oldengine/lang/Timer.h"
#include "platform/system/Event.h"
#include "testing/FakeClock.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// Counts its runs; each run waits until the test lets it finish.
class GatedWork : public lang::Object, public lang::Runnable {
public:
    explicit GatedWork(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~GatedWork() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    void run() override
    {
        ++runs;
        started.set();
        gate.wait();
    }
    bool isInstanceOf(const char* name) const override
    {
        return Object::isInstanceOf(name) || Runnable::isInstanceOf(name);
    }
    const char* getClassName() const override { return "GatedWork"; }

    std::atomic<int> runs{0};
    platform::Event started;
    platform::Event gate{platform::Event::Reset::Manual};

private:
    bool* m_destroyed;
};

// What a self-starting thread reports to the test, kept outside it so that
// the test can watch it after letting the thread go.
struct RunReport {
    std::atomic<int> runs{0};
    std::atomic<bool> destroyed{false};
    platform::Event started;
    platform::Event finish{platform::Event::Reset::Manual};
};

// A thread of the kind the threaded canvases make: its own runnable, started
// by its constructor.
class SelfStartingThread : public lang::Thread {
public:
    explicit SelfStartingThread(RunReport& report) : m_report(report) { start(); }
    ~SelfStartingThread() override { m_report.destroyed = true; }
    void run() override
    {
        ++m_report.runs;
        m_report.started.set();
        m_report.finish.wait();
    }

private:
    RunReport& m_report;
};

} // namespace

TEST(Thread, SubclassStartedByItsConstructorRunsItsOwnRun)
{
    RunReport report;
    auto* thread = new SelfStartingThread(report);
    ASSERT_TRUE(report.started.wait(5000));
    EXPECT_TRUE(thread->isRunning());
    EXPECT_FALSE(thread->start());
    report.finish.set();
    thread->join(0);
    EXPECT_FALSE(thread->isRunning());
    EXPECT_EQ(report.runs, 1);
    thread->release();
    EXPECT_TRUE(report.destroyed);

    // Let go by its maker while it runs, it lives until its run returns.
    RunReport loose;
    (new SelfStartingThread(loose))->release();
    ASSERT_TRUE(loose.started.wait(5000));
    EXPECT_FALSE(loose.destroyed);
    loose.finish.set();
    for (int i = 0; i < 5000 && !loose.destroyed; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(loose.destroyed);
    EXPECT_EQ(loose.runs, 1);
}

TEST(Thread, StartsOnceWhileRunningAndAgainAfterwards)
{
    auto* work = new GatedWork;
    auto* thread = new lang::Thread(work);
    EXPECT_TRUE(thread->start());
    ASSERT_TRUE(work->started.wait(5000));
    EXPECT_FALSE(thread->start());
    EXPECT_TRUE(thread->isRunning());
    work->gate.set();
    thread->join(0);
    EXPECT_FALSE(thread->isRunning());
    EXPECT_EQ(work->runs, 1);

    EXPECT_TRUE(thread->start());
    thread->join(0);
    EXPECT_EQ(work->runs, 2);
    thread->release();
    work->release();
}

TEST(Thread, JoinReturnsAtOnceWithoutARun)
{
    // Never started, and started once with its run over: join, without a
    // limit or with one, has nothing to wait for. It runs on a helper
    // thread, so that a join that hangs fails here instead of stalling.
    auto* done = new GatedWork;
    done->gate.set();
    auto* finished = new lang::Thread(done);
    ASSERT_TRUE(finished->start());
    ASSERT_TRUE(done->started.wait(5000));
    for (int i = 0; i < 5000 && finished->isRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(finished->isRunning());
    for (lang::Thread* thread : {new lang::Thread(), finished}) {
        auto returned = std::make_shared<platform::Event>(platform::Event::Reset::Manual);
        thread->addRef();
        std::thread([thread, returned] {
            thread->join(0);
            thread->join(10);
            returned->set();
            thread->release();
        }).detach();
        EXPECT_TRUE(returned->wait(5000));
        EXPECT_FALSE(thread->isRunning());
        thread->release();
    }
    EXPECT_EQ(done->runs, 1);
    done->release();
}

TEST(Thread, OwnerMayReleaseARunningThread)
{
    bool destroyed = false;
    auto* work = new GatedWork(&destroyed);
    auto* thread = new lang::Thread(work);
    work->release(); // the thread keeps the work alive
    ASSERT_TRUE(thread->start());
    thread->release();
    ASSERT_TRUE(work->started.wait(5000));
    EXPECT_FALSE(destroyed);
    work->gate.set();
    for (int i = 0; i < 5000 && !destroyed; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(destroyed); // the run's own reference was the last
}

TEST(Timer, MeasuresTheProcessClock)
{
    testing_support::FakeClock clock(5000);
    lang::Timer timer;
    EXPECT_TRUE(timer.stopped);
    timer.update();
    EXPECT_EQ(timer.elapsed, 0.0);
    EXPECT_EQ(timer.currentTime, 0.0);

    timer.start();
    clock.advance(100);
    timer.update();
    clock.advance(100);
    timer.update();
    EXPECT_DOUBLE_EQ(timer.elapsed, 0.1);
    EXPECT_DOUBLE_EQ(timer.currentTime, 5.2);

    EXPECT_FALSE(timer.stopped);
    EXPECT_EQ(timer.lastCounter, 5200);
    timer.stop();
    clock.advance(300);
    timer.update();
    EXPECT_DOUBLE_EQ(timer.currentTime, 5.2);
    EXPECT_DOUBLE_EQ(timer.getTime(), 5.5);
}

TEST(Timer, SleepGoesThroughTheProcessClock)
{
    testing_support::FakeClock clock;
    lang::Thread::sleep(40);
    EXPECT_EQ(clock.sleptMs(), 40u);
}
