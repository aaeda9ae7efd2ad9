#pragma once
#include "oldengine/lang/Object.h"

namespace lang {

// Holds an object's monitor for a block, so an exception thrown inside still
// leaves it. Unless the object is borrowed, the guard also keeps a reference
// on it, so the object outlives the block even when others release it.
class ObjectLock {
public:
    ObjectLock(Object* target, bool borrowed) : m_target(target), m_borrowed(borrowed)
    {
        if (!m_borrowed)
            m_target->addRef();
        m_target->lock();
    }
    explicit ObjectLock(Object* target) : ObjectLock(target, false) {}
    ~ObjectLock()
    {
        m_target->unlock();
        if (!m_borrowed)
            m_target->release();
    }
    ObjectLock(const ObjectLock&) = delete;
    ObjectLock& operator=(const ObjectLock&) = delete;

private:
    Object* m_target;
    bool m_borrowed;
};

// Holds an object's monitor and a reference for a block only while the
// object is alive. A worker thread's step must not take a reference on an
// object whose last one is gone: its destructor is running (and stopping that
// worker), and a reference taken then would destroy it a second time.
class LiveObjectLock {
public:
    explicit LiveObjectLock(Object* target) : m_target(target->tryAddRef() ? target : nullptr)
    {
        if (m_target)
            m_target->lock();
    }
    ~LiveObjectLock()
    {
        if (m_target) {
            m_target->unlock();
            m_target->release();
        }
    }
    LiveObjectLock(const LiveObjectLock&) = delete;
    LiveObjectLock& operator=(const LiveObjectLock&) = delete;

    // False when the object was already being destroyed: nothing is held.
    explicit operator bool() const { return m_target != nullptr; }

private:
    Object* m_target;
};

} // namespace lang
