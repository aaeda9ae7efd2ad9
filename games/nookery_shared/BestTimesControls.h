#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/VtVector.h"
#include "engine/gui/Switch.h"

#include <functional>
#include <string>
#include <utility>

namespace Vantor {
class GameNode;
class Scene;
} // namespace Vantor

namespace nookery_shared {

class BestTimesList;

// The controls of a best-time screen around its list: the tabs of the local
// and the online list, a switch per location, and the commands that these
// and the list's scroll buttons send. The screen keeps what else it shows of
// the location and refreshes when a command asks for it.
class BestTimesControls {
public:
    // Whether the player may choose the location (it is open for blitz
    // rounds).
    using LocationOpen = std::function<bool(int location)>;

    // What a command did: not one of the controls', done, or done and the
    // screen is to be refreshed.
    enum class Outcome { NotMine, Done, Refresh };

    static constexpr const char* kShowTimes = "SHOW_BLITZ_TIMES_";
    static constexpr int kLocationGroup = 314;

    BestTimesControls(BestTimesList& list, LocationOpen isOpen);

    // Finds the tabs ("BUTTON_LOCAL", "BUTTON_GLOBAL"; a missing one is
    // logged) and takes the settings: without online scores the tabs are
    // hidden and the player's sharing counts as off; with them the screen
    // opens on the online list when the player shares.
    void build(Vantor::Scene& scene, bool onlineScores, bool shareOnline);
    // The location's switch sends "SHOW_BLITZ_TIMES_" + location to the
    // scene and joins the locations' switch group. A null switch is kept as
    // a gap.
    void addLocationSwitch(Vantor::Scene& scene, int location, Vantor::SmartPtr<Vantor::Switch> choice);

    // The tabs for the list shown (its own tab checked and disabled; the
    // online tab hidden without online scores) and the location switches
    // (the shown one checked and disabled, the others enabled when open).
    void refresh();

    // "BUTTON_LOCAL", "BUTTON_GLOBAL", "SHARE_BLITZ_ONLINE_CONTINUE" (its
    // sender is the question), "ScrollUp", "ScrollDown" and
    // "SHOW_BLITZ_TIMES_" + location. A location outside 1..locations or
    // not open is refused (logged); so is an answer to the question when
    // online scores are off.
    Outcome handleCommand(const std::string& command, Vantor::GameNode* sender);

    Vantor::Switch* localSwitch() const { return m_local.get(); }
    Vantor::Switch* globalSwitch() const { return m_global.get(); }
    // In the order they were added, with their locations.
    const std::vector<std::pair<int, Vantor::SmartPtr<Vantor::Switch>>>& locationSwitches() const
    {
        return m_locations;
    }

private:
    bool chooseLocation(const std::string& command);

    BestTimesList& m_list;
    LocationOpen m_isOpen;
    Vantor::SmartPtr<Vantor::Switch> m_local;
    Vantor::SmartPtr<Vantor::Switch> m_global;
    std::vector<std::pair<int, Vantor::SmartPtr<Vantor::Switch>>> m_locations;
};

} // namespace nookery_shared
