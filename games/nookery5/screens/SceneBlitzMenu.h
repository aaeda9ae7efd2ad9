#pragma once
#include "engine/frame/core/VtVector.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "games/nookery5/screens/SceneNookery5.h"

#include <array>

namespace nookery5 {

// The location shown in each window of the blitz grid, row by row, four to
// a row.
inline constexpr std::array<int, 12> LEVEL_ORDER = {1, 2, 3, 11, 7, 5, 8, 9, 12, 10, 4, 6};

// Whether the current player may play blitz at the location (1-12): the
// first window's location always; any other once its fifth story round has
// a score. False for another number.
bool isBlitzUnlocked(int location);

// The blitz menu: a window per location, each with the location's icon (a
// blank one until the player has reached it), a lock until the location is
// open for blitz, the best blitz time there and a medal star for each of
// its five story rounds. An open window's button starts the location's
// blitz round; the template's buttons lead back to the main menu
// ("BLITZ_MENU") and to the best times ("BLITZ_HISCORES"). The first visit
// of a player explains the menu once. It leaves the scene manager when
// hidden.
class SceneBlitzMenu : public SceneNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<SceneBlitzMenu> {};

    static constexpr int kTutorial = 10;
    static constexpr int kStars = 5;

    void onFirstShow() override;
    void onShow() override;
    void onActivated() override;
    void onHide() override;
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;

    // Fills every window from the current player's progress.
    void refreshLevels();

    // In grid order.
    const Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>>& levelWindows() const { return m_windows; }
    const Vantor::VtVector<Vantor::SmartPtr<Vantor::Button>>& levelButtons() const { return m_buttons; }
    const Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>>& bestTimeBoxes() const { return m_boxes; }
    const Vantor::VtVector<Vantor::SmartPtr<Vantor::Label>>& bestTimeLabels() const { return m_labels; }
    const Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>>& levelIcons() const { return m_icons; }
    const Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>>& levelLocks() const { return m_locks; }
    // Star j of the window at grid position i.
    Vantor::Sprite* medalStar(int i, int j) const;

private:
    void buildWindow(int i, Vantor::GameNode* backdrop);
    void startBlitz(const std::string& command);

    Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>> m_windows;
    Vantor::VtVector<Vantor::SmartPtr<Vantor::Button>> m_buttons;
    Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>> m_boxes;
    Vantor::VtVector<Vantor::SmartPtr<Vantor::Label>> m_labels;
    Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>> m_icons;
    Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>> m_locks;
    Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>> m_stars;
};

} // namespace nookery5
