#pragma once

namespace Vantor {

// A lock-counted device resource: only the outermost lock and unlock reach
// the device, and a write lock cannot nest inside a read-only one.
class Lockable {
public:
    virtual ~Lockable() = default;

    bool lock(bool readOnly);
    bool unlock();
    int lockCount() const { return m_lockCount; }
    bool isLocked() const { return m_lockCount > 0; }
    bool lockedReadOnly() const { return m_readOnly; }
    // Counts every write lock taken: whoever judged the contents can tell
    // whether they may have changed since.
    unsigned writeLocks() const { return m_writeLocks; }

protected:
    virtual bool doLock(bool readOnly) = 0;
    virtual bool doUnlock() = 0;
    // Forgets every lock without unlocking: the device copy is gone.
    void dropLocks() { m_lockCount = 0; }
    // After the outermost unlock of a lock for writing.
    virtual void written() {}

private:
    int m_lockCount = 0;
    unsigned m_writeLocks = 0;
    bool m_readOnly = false;
};

} // namespace Vantor
