#pragma once
#include "platform/system/CriticalSection.h"

#include <atomic>
#include <memory>
#include <string>

namespace Vantor {

// A labelled lock; the owning thread may lock it again and must unlock it
// as often.
class Mutex {
public:
    virtual ~Mutex() = default;
    virtual bool unlock() = 0;
    virtual int lock() = 0;

    static std::unique_ptr<Mutex> create(const std::string& name);
};

// The engine's one lock kind, on the platform critical section.
class MutexWin32 final : public Mutex {
public:
    explicit MutexWin32(const std::string& name) : m_section(name) {}

    int lock() override;
    bool unlock() override;

    const std::string& name() const { return m_section.label(); }
    // How often the lock is held right now (re-entries included).
    int lockCount() const { return m_lockCount.load(); }

private:
    platform::CriticalSection m_section;
    std::atomic<int> m_lockCount{0};
};

// Holds a mutex for the rest of a scope; a null mutex is allowed and does
// nothing.
class MutexLock {
public:
    explicit MutexLock(Mutex* mutex);
    ~MutexLock() { unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    // Releases the mutex early; later calls do nothing.
    void unlock();

private:
    Mutex* m_mutex;
};

} // namespace Vantor
