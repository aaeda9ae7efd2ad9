/*
 * Turns failed saves and damaged-data finds into messages that wait here until a listener accepts
 * them; report() only stores, and deliver() does the showing.
 */
#include "engine/frame/players/SaveFailureReport.h"

#include "engine/frame/ApplicationCore.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DamagedDataNotice.h"

namespace Vantor {

SaveFailureReport::SaveFailureReport()
{
    // take() is repeated until it returns an empty text, which drains the notices already waiting.
    while (!platform::DamagedDataNotice::take().empty()) {}
}

void SaveFailureReport::report(const std::string& what) { report(what, platform::lastWriteError()); }

void SaveFailureReport::report(const std::string& what, const std::string& reason)
{
    if (m_notice.report(what, reason))
        m_pending = platform::SaveFailureNotice::messageFor(reason);
}

void SaveFailureReport::deliver()
{
    if (!m_listener)
        return;
    if (!m_pending.empty() && m_listener->showSaveFailure(m_pending))
        m_pending.clear();
    // The next find is taken only after the last one was accepted, so a refused message is offered
    // again and none is overwritten.
    if (m_pendingDamage.empty())
        m_pendingDamage = platform::DamagedDataNotice::take();
    if (!m_pendingDamage.empty() && m_listener->showDamagedData(m_pendingDamage))
        m_pendingDamage.clear();
}

void reportSaveFailure(const std::string& what)
{
    if (gApplication)
        gApplication->saveFailures().report(what);
    else
        platform::SaveFailureNotice().report(what, platform::lastWriteError());
}

} // namespace Vantor
