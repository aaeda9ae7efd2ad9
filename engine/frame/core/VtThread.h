#pragma once
#include "engine/frame/core/Mutex.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace Vantor {

// A worker thread whose subclass puts the work in run(). Threads are never
// killed: stopping one asks the work to stop (run() polls stopRequested())
// and joins it, so no lock is left held and nothing leaks.
//
// A subclass must call kill() in its own destructor when it may still be
// running: the base destructor comes too late, after the subclass's members
// that run() uses are gone.
class VtThread {
public:
    static constexpr uint64_t kWaitForever = ~uint64_t{0};
    static constexpr uint64_t kNoTime = ~uint64_t{0};

    VtThread();
    virtual ~VtThread();
    VtThread(const VtThread&) = delete;
    VtThread& operator=(const VtThread&) = delete;

    // Starts run() on a new thread; false when it is still running or the
    // system has no thread to give.
    virtual bool start();
    // Waits, polling every millisecond, for run() to return. When the
    // time-out passes first, the thread is asked to stop and joined, and the
    // result is false. True when it ended in time (or never ran).
    virtual bool waitFor(uint64_t timeoutMs);
    // The work asks to pause for this many milliseconds at a time until
    // another thread calls yield().
    virtual void setValue(int64_t pauseMs);
    // Ends a pause; from another thread also gives up the caller's slice.
    virtual void yield();
    // Asks the work to stop and waits until it has. From run() itself it
    // only asks.
    virtual void kill();
    virtual void requestStop();
    virtual bool isRunning() const;
    virtual bool isCurrentThread() const;

    bool stopRequested() const { return m_stopRequested.load(); }
    int64_t pause() const { return m_pause.load(); }
    // Clock times when run() began and ended; kNoTime before, and the end
    // is 0xFFFFFFFF while it runs.
    uint64_t startTime() const;
    uint64_t stopTime() const;

protected:
    // The work; its result is the thread's exit code.
    virtual int run() = 0;
    // For run(): sleeps in steps of the pause while one is asked for and no
    // stop is requested.
    void sleepWhilePaused();

private:
    void entry();
    // Joins a thread whose run() has returned or is about to.
    void joinThread();

    std::unique_ptr<Mutex> m_mutex;
    std::thread m_thread;
    std::atomic<std::thread::id> m_threadId{};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<int64_t> m_pause{0};
    uint64_t m_startTime = kNoTime;
    uint64_t m_stopTime = kNoTime;
};

} // namespace Vantor
