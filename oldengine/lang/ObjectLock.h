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

} // namespace lang
