#pragma once
#include <mutex>
#include <string>

namespace platform {

// A re-entrant lock with a label, as the engines' locks are: the owning
// thread may lock it again and must unlock it as often.
class CriticalSection {
public:
    explicit CriticalSection(std::string label = {}) : m_label(std::move(label)) {}
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void lock() { m_mutex.lock(); }
    bool tryLock() { return m_mutex.try_lock(); }
    void unlock() { m_mutex.unlock(); }
    const std::string& label() const { return m_label; }

private:
    std::recursive_mutex m_mutex;
    std::string m_label;
};

} // namespace platform
