#pragma once
#include "engine/frame/core/VtVector.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "games/nookery6/screens/SceneNookery6.h"

#include <array>

namespace nookery6 {

// The location shown at grid position i (row by row, four to a row).
constexpr std::array<int, 16> blitzGridOrder{7, 14, 3, 11, 16, 1, 6, 10, 12, 13, 2, 9, 4, 5, 8, 15};
// The order in which the locations open for blitz rounds.
constexpr std::array<int, 16> blitzUnlockOrder{6, 1, 7, 13, 15, 14, 11, 9, 2, 4, 12, 3, 10, 16, 5, 8};

// Whether location n is open for blitz rounds for a player on that highest
// trip: location 6 always; the first highestTrip entries of the unlock
// order; every location once the whole game is done.
bool isBlitzLocationAvailable(int location, int highestTrip, bool completedEntireGame);
// The same for the current player (location 6 only without one).
bool isBlitzLocationAvailable(int location);

// The blitz menu: a window per location in a 4 x 4 grid, each with the
// location's picture, a lock while it is not open, and the player's best
// time there. A click on an open window starts its blitz round; the
// template's buttons lead back to the main menu ("BLITZ_MENU") and to the
// best times ("BLITZ_HISCORES"). The first visit explains the menu once.
// It leaves the scene manager when hidden.
class SceneBlitzMenu : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneBlitzMenu> {};

    static constexpr int kTutorial = 6;

    void onFirstShow() override;
    void onShow() override;
    void onActivated() override;
    void onHide() override;
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;

    // The windows as the current player's progress has them.
    void refresh();

    // In grid order.
    const Vantor::VtVector<Vantor::SmartPtr<Vantor::Button>>& buttons() const { return m_buttons; }
    const Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>>& icons() const { return m_icons; }
    const Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>>& locks() const { return m_locks; }
    const Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>>& bestTimeFrames() const { return m_bestTimeFrames; }
    const Vantor::VtVector<Vantor::SmartPtr<Vantor::Label>>& bestTimeLabels() const { return m_bestTimeLabels; }

private:
    void buildWindow(int gridPosition, Vantor::GameNode* backdrop);
    void startBlitz(const std::string& command);

    Vantor::VtVector<Vantor::SmartPtr<Vantor::Button>> m_buttons;
    Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>> m_bestTimeFrames;
    Vantor::VtVector<Vantor::SmartPtr<Vantor::Label>> m_bestTimeLabels;
    Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>> m_icons;
    Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>> m_locks;
};

} // namespace nookery6
