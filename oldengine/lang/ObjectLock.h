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

// Holds a reference for a block only while the object is alive. A worker
// thread must not take a reference on an object whose last one is gone: its
// destructor is running (and stopping that worker), and a reference taken
// then would destroy it a second time. Released at the end of the block, the
// reference may be the last one, so the object may be destroyed on the
// worker's thread.
class LiveReference {
public:
    explicit LiveReference(Object* target) : m_target(target->tryAddRef() ? target : nullptr) {}
    ~LiveReference()
    {
        if (m_target)
            m_target->release();
    }
    LiveReference(const LiveReference&) = delete;
    LiveReference& operator=(const LiveReference&) = delete;

    // False when the object was already being destroyed: nothing is held.
    explicit operator bool() const { return m_target != nullptr; }

private:
    Object* m_target;
};

// Holds an object's monitor and a reference for a block only while the
// object is alive (see LiveReference).
class LiveObjectLock {
public:
    explicit LiveObjectLock(Object* target) : m_reference(target), m_target(m_reference ? target : nullptr)
    {
        if (m_target)
            m_target->lock();
    }
    ~LiveObjectLock()
    {
        if (m_target)
            m_target->unlock();
    }
    LiveObjectLock(const LiveObjectLock&) = delete;
    LiveObjectLock& operator=(const LiveObjectLock&) = delete;

    // False when the object was already being destroyed: nothing is held.
    explicit operator bool() const { return m_target != nullptr; }

private:
    LiveReference m_reference;
    Object* m_target;
};

} // namespace lang
