#pragma once
#include <string>

namespace platform {

// The rule by which the games tell the player that saved data (settings, a
// player's progress, the score tables) was found damaged: its reader keeps
// the damaged file or value aside and logs it, and the player is told once
// what was set aside, in the game's own dialog. A find waits here, from any
// thread, until the game takes it; finds made before that wait in turn.
class DamagedDataNotice {
public:
    // What the player reads: "Damaged ", what, " kept aside: " and the name
    // the damaged data is kept under.
    static std::string messageFor(const std::string& what, const std::string& keptAs);
    // Any thread.
    static void report(const std::string& what, const std::string& keptAs);
    // The next message to tell, once; empty when none waits.
    static std::string take();
};

} // namespace platform
