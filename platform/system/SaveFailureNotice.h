#pragma once
#include <atomic>
#include <string>

namespace platform {

// The rule by which the games tell the player that progress could not be
// saved (a read-only or full disk, a folder they may not write): every
// failure is logged, the first of a run is also told, and nothing stops the
// next save from trying again. Telling the player more than once would
// interrupt the game at every save while the disk stays full.
class SaveFailureNotice {
public:
    // What the player reads: "Your progress could not be saved: " and the
    // reason in the system's words (or a general one when none is known).
    static std::string messageFor(const std::string& reason);

    // Logs that what could not be saved; true when the player is to be
    // told now, which is the first time only. Any thread.
    bool report(const std::string& what, const std::string& reason);
    bool told() const { return m_told; }

private:
    std::atomic<bool> m_told{false};
};

} // namespace platform
