/*
 * Words and logs save failures, and picks the one report that reaches the player.
 */
#include "platform/system/SaveFailureNotice.h"

#include "platform/system/DebugLog.h"

namespace platform {

std::string SaveFailureNotice::messageFor(const std::string& reason)
{
    return "Your progress could not be saved: "
        + (reason.empty() ? std::string("the file could not be written") : reason);
}

bool SaveFailureNotice::report(const std::string& what, const std::string& reason)
{
    debugLog("Could not save " + what + ": " + (reason.empty() ? std::string("no reason given") : reason));
    // The exchange is atomic, so of threads failing together just one gets true.
    return !m_told.exchange(true);
}

} // namespace platform
