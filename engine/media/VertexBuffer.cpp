/*
 * Ties access to the vertex and index memory to the lock state, and restarts the write cursor on a
 * discarding lock.
 */
#include "engine/media/VertexBuffer.h"

namespace Vantor {

bool VertexBuffer::lock(bool discard)
{
    if (!Lockable::lock(!discard))
        return false;
    if (discard)
        m_used = 0;
    return true;
}

Vertex* VertexBuffer::data() { return isLocked() ? lockedData() : nullptr; }

bool IndexBuffer::lock(bool discard)
{
    if (m_locked || !doLock(discard))
        return false;
    m_locked = true;
    if (discard)
        m_used = 0;
    return true;
}

bool IndexBuffer::unlock()
{
    if (!m_locked)
        return false;
    // Cleared before the device call, so a failed unlock still leaves the buffer lockable.
    m_locked = false;
    return doUnlock();
}

std::uint16_t* IndexBuffer::data() { return m_locked ? lockedData() : nullptr; }

} // namespace Vantor
