/*
 * Counts nested locks so that the subclass hooks run only on the outermost lock and unlock.
 */
#include "engine/media/Lockable.h"

namespace Vantor {

bool Lockable::lock(bool readOnly)
{
    if (m_lockCount <= 0) {
        if (!doLock(readOnly))
            return false;
        m_readOnly = readOnly;
        m_lockCount = 1;
        m_writeLocks += readOnly ? 0u : 1u;
        return true;
    }
    // Refused before any counter changes, so a failed call needs no matching unlock.
    if (!readOnly && m_readOnly)
        return false;
    ++m_lockCount;
    m_writeLocks += readOnly ? 0u : 1u;
    return true;
}

bool Lockable::unlock()
{
    if (m_lockCount > 0 && --m_lockCount == 0) {
        const bool unlocked = doUnlock();
        if (!m_readOnly)
            written();
        return unlocked;
    }
    return true;
}

} // namespace Vantor
