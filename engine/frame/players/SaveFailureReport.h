#pragma once
#include "platform/system/SaveFailureNotice.h"

#include <memory>
#include <string>

namespace Vantor {

// How a game tells the player that a save failed: in a dialog of its own.
class iSaveFailureListener {
public:
    virtual ~iSaveFailureListener() = default;
    // Shows the message; false when the game cannot show it yet (no screen
    // to show it on), so that it is offered again in the next frame.
    virtual bool showSaveFailure(const std::string& message) = 0;
    // The same for saved data found damaged and kept aside
    // (platform::DamagedDataNotice).
    virtual bool showDamagedData(const std::string& message) = 0;
};

// Where the engine's saves (players, score tables, settings) report their
// failures. Every failure is logged; the first of the run is kept until the
// game's listener has shown it, between frames, so that no save in the
// middle of a scene's work opens a dialog. Later failures are logged only,
// and every save tries again. Saved data found damaged (by the engine's
// readers or the registry's) is told the same way, each find once. Main
// thread only.
class SaveFailureReport {
public:
    // Damaged data found before the run's report exists is not the run's
    // (a game reads no saved data before): it is dropped.
    SaveFailureReport();
    void setListener(std::shared_ptr<iSaveFailureListener> listener) { m_listener = std::move(listener); }
    // A save of what failed for the reason of the last failed write
    // (platform::lastWriteError).
    void report(const std::string& what);
    void report(const std::string& what, const std::string& reason);
    // Offers the messages not yet shown to the listener; once a frame.
    void deliver();
    // The message waiting to be shown; empty when there is none.
    const std::string& pending() const { return m_pending; }
    bool told() const { return m_notice.told() && m_pending.empty(); }

private:
    platform::SaveFailureNotice m_notice;
    std::string m_pending;
    std::string m_pendingDamage;
    std::shared_ptr<iSaveFailureListener> m_listener;
};

// Reports to the running application's report; logged only without one.
void reportSaveFailure(const std::string& what);

} // namespace Vantor
