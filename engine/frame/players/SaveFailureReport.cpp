#include "engine/frame/players/SaveFailureReport.h"

#include "engine/frame/ApplicationCore.h"
#include "platform/system/AtomicFile.h"

namespace Vantor {

void SaveFailureReport::report(const std::string& what) { report(what, platform::lastWriteError()); }

void SaveFailureReport::report(const std::string& what, const std::string& reason)
{
    if (m_notice.report(what, reason))
        m_pending = platform::SaveFailureNotice::messageFor(reason);
}

void SaveFailureReport::deliver()
{
    if (!m_pending.empty() && m_listener && m_listener->showSaveFailure(m_pending))
        m_pending.clear();
}

void reportSaveFailure(const std::string& what)
{
    if (gApplication)
        gApplication->saveFailures().report(what);
    else
        platform::SaveFailureNotice().report(what, platform::lastWriteError());
}

} // namespace Vantor
