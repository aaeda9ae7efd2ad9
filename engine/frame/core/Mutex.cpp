/*
 * Wraps the platform's critical section with a count of current holds, changed only while the
 * section is held, and adds a scope guard.
 */
#include "engine/frame/core/Mutex.h"

namespace Vantor {

std::unique_ptr<Mutex> Mutex::create(const std::string& name) { return std::make_unique<MutexWin32>(name); }

int MutexWin32::lock()
{
    m_section.lock();
    ++m_lockCount;
    return 1;
}

bool MutexWin32::unlock()
{
    --m_lockCount;
    m_section.unlock();
    return true;
}

MutexLock::MutexLock(Mutex* mutex) : m_mutex(mutex)
{
    if (m_mutex)
        m_mutex->lock();
}

void MutexLock::unlock()
{
    if (m_mutex)
        m_mutex->unlock();
    // Keeps the destructor from unlocking again after an early release.
    m_mutex = nullptr;
}

} // namespace Vantor
