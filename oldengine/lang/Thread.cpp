#include "oldengine/lang/Thread.h"

#include "platform/system/Clock.h"
#include "platform/system/DebugLog.h"
#include "platform/system/Event.h"

#include <string>
#include <system_error>

namespace lang {

// What a joiner waits on: each run has its own, so a run that is just ending
// can never signal the next one.
struct Thread::RunState {
    platform::Event finished{platform::Event::Reset::Manual};
};

Thread::Thread() : m_target(this) {}

Thread::Thread(Runnable* target) : m_target(target)
{
    if (m_target)
        m_target->addRef();
}

Thread::~Thread()
{
    if (m_target && m_target != this)
        m_target->release();
    if (m_handle.joinable()) {
        // The last reference may be the run's own, dropped on the thread itself.
        if (m_handle.get_id() == std::this_thread::get_id())
            m_handle.detach();
        else
            m_handle.join();
    }
}

bool Thread::start()
{
    if (m_running.exchange(true))
        return false;
    if (m_handle.joinable())
        m_handle.detach(); // the earlier run has ended; only its exit is left
    auto state = std::make_shared<RunState>();
    // The reference is taken here rather than on the new thread, so that an
    // owner releasing the thread right after start cannot delete it first.
    addRef();
    try {
        m_handle = std::thread(&Thread::entry, this, state);
    } catch (const std::system_error& error) {
        platform::debugLog(std::string("Thread: cannot start a thread: ") + error.what());
        m_running = false;
        release();
        return false;
    }
    m_lastRun = std::move(state);
    return true;
}

void Thread::entry(Thread* self, std::shared_ptr<RunState> state)
{
    if (self->m_target)
        self->m_target->run();
    self->m_running = false;
    // The run's reference goes before a joiner is let go: once join returns,
    // the thread holds nothing, so the owner's release is the last and
    // destroys the object on the owner's own thread. The state is the
    // entry's own and outlives the object.
    self->release();
    state->finished.set();
}

void Thread::join(int32_t milliseconds)
{
    if (!m_lastRun)
        return;
    m_lastRun->finished.wait(milliseconds > 0 ? static_cast<uint64_t>(milliseconds) : platform::Event::kInfinite);
}

void Thread::sleep(int32_t milliseconds)
{
    if (milliseconds > 0)
        platform::sleepMs(static_cast<uint64_t>(milliseconds));
}

bool Thread::isInstanceOf(const char* className) const
{
    return isClassName(className, "Thread") || Object::isInstanceOf(className) || Runnable::isInstanceOf(className);
}

} // namespace lang
