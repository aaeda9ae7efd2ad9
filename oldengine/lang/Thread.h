#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/lang/Runnable.h"

#include <atomic>
#include <memory>
#include <thread>

namespace lang {

// Runs a Runnable on a thread of its own. Made without a target, the thread
// runs itself: a derived class overrides run. The thread holds a reference
// on itself while run executes, so its owner may release it at any time.
class Thread : public Object, public Runnable {
public:
    Thread();
    explicit Thread(Runnable* target);
    ~Thread() override;

    // Starts run on a new thread, unless a run is still in progress. Answers
    // whether a thread was started; a thread the system refuses is logged and
    // leaves the object ready to start again.
    bool start();
    // Waits for the last started run to end, at most the given time; 0 waits
    // without limit. Returns at once when nothing was started. Once it has
    // waited the run out, the thread holds no reference on the object.
    void join(int32_t milliseconds);
    bool isRunning() const { return m_running.load(); }
    static void sleep(int32_t milliseconds);

    // Its own run, used when it has no other target, does nothing.
    void run() override {}

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Thread"; }

private:
    struct RunState;
    static void entry(Thread* self, std::shared_ptr<RunState> state);

    Runnable* m_target;
    std::atomic<bool> m_running{false};
    std::thread m_handle;
    std::shared_ptr<RunState> m_lastRun;
};

} // namespace lang
