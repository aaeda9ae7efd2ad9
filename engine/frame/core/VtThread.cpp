#include "engine/frame/core/VtThread.h"

#include "engine/frame/core/Log.h"
#include "platform/system/Clock.h"

#include <system_error>

namespace Vantor {

VtThread::VtThread() : m_mutex(Mutex::create("ThreadMutex")) {}

VtThread::~VtThread()
{
    kill();
    // Destroyed from its own run(): nobody is left to join it.
    if (m_thread.joinable())
        m_thread.detach();
}

bool VtThread::start()
{
    MutexLock hold(m_mutex.get());
    if (m_running)
        return false;
    if (m_thread.joinable())
        m_thread.join(); // a finished run: its thread has already let go of the lock
    m_startTime = kNoTime;
    m_stopTime = kNoTime;
    // Cleared here rather than on the new thread, so that a stop requested
    // right after start() is never lost.
    m_stopRequested = false;
    m_running = true;
    try {
        m_thread = std::thread(&VtThread::entry, this);
    } catch (const std::system_error& error) {
        m_running = false;
        log("VtThread: cannot start a thread: %s\n", error.what());
        return false;
    }
    return true;
}

void VtThread::entry()
{
    {
        MutexLock hold(m_mutex.get());
        m_threadId = std::this_thread::get_id();
        m_startTime = platform::nowMs();
        m_stopTime = 0xFFFFFFFFULL;
    }
    run();
    MutexLock hold(m_mutex.get());
    m_threadId = std::thread::id();
    m_stopTime = platform::nowMs();
    m_running = false;
}

bool VtThread::waitFor(uint64_t timeoutMs)
{
    if (isCurrentThread())
        return false;
    const uint64_t begin = platform::nowMs();
    while (m_running) {
        yield();
        if (timeoutMs != kWaitForever && platform::nowMs() - begin >= timeoutMs) {
            kill();
            return false;
        }
        platform::sleepMs(1);
    }
    joinThread();
    return true;
}

void VtThread::setValue(int64_t pauseMs) { m_pause = pauseMs; }

void VtThread::yield()
{
    m_pause = 0;
    if (!isCurrentThread())
        std::this_thread::yield();
}

void VtThread::kill()
{
    if (isCurrentThread()) {
        requestStop();
        return;
    }
    if (m_running) {
        requestStop();
        yield();
    }
    joinThread();
}

void VtThread::joinThread()
{
    std::thread finished;
    {
        MutexLock hold(m_mutex.get());
        finished = std::move(m_thread);
    }
    // Joined outside the lock: the ending thread still needs it.
    if (finished.joinable())
        finished.join();
}

void VtThread::requestStop() { m_stopRequested = true; }

bool VtThread::isRunning() const { return m_running; }

bool VtThread::isCurrentThread() const { return m_threadId.load() == std::this_thread::get_id(); }

uint64_t VtThread::startTime() const
{
    MutexLock hold(m_mutex.get());
    return m_startTime;
}

uint64_t VtThread::stopTime() const
{
    MutexLock hold(m_mutex.get());
    return m_stopTime;
}

void VtThread::sleepWhilePaused()
{
    for (int64_t pause; (pause = m_pause.load()) > 0 && !m_stopRequested;)
        platform::sleepMs(static_cast<uint32_t>(pause));
}

} // namespace Vantor
