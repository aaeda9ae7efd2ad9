/*
 * Deletes an object with its last strong reference; the weak block stays until its own last
 * holder, object or weak pointer, lets go.
 */
#include "engine/frame/core/RefCountable.h"

namespace Vantor {

iRefCountImpl::~iRefCountImpl()
{
    if (m_weak) {
        m_weak->expired = true;
        if (--m_weak->count == 0)
            delete m_weak;
    }
}

void iRefCountImpl::release()
{
    if (--m_count == 0)
        delete this;
}

WeakCountBlock* iRefCountImpl::weakCounter()
{
    if (!m_weak)
        m_weak = new WeakCountBlock;
    return m_weak;
}

} // namespace Vantor
