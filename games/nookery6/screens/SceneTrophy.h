#pragma once
#include "engine/frame/core/VtVector.h"
#include "engine/frame/input/MouseCursorCounter.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "games/nookery6/screens/SceneNookery6.h"
#include "games/nookery6/screens/SpriteTrophy.h"

#include <array>
#include <memory>
#include <utility>

namespace Vantor {
class Modifier;
}

namespace nookery6 {

// The trophy room: the 18 trophies on their shelf, earned ones on the
// plate of the location where they were won, the others under a post-it.
// Trophies earned since the last visit are revealed one by one with a
// sound; then an earned trophy pulses under the pointer, and a click zooms
// it over a dark backdrop with its title, description and location; the
// next click sends it back. It leaves the scene manager when hidden.
class SceneTrophy : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneTrophy> {};

    static constexpr int kTrophies = 18;
    static constexpr int kLabelledTrophies = 16;
    // A trophy's zoom holds the room this long unless the script answers
    // sooner.
    static constexpr int kLockOutMs = 300;

    SceneTrophy();
    ~SceneTrophy() override;

    void onFirstShow() override;
    void onShow() override;
    void onActivated() override;
    void onHide() override;
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;
    // A click no trophy took: sends a zoomed trophy back (not consumed), or
    // zooms the first earned trophy under the point.
    bool onLeftDown(const Vantor::MouseMessageData& at) override;

    // The exit, the trophies as the player's progress has them, the name.
    void refresh();
    void selectTrophy(int index);
    void rolloverTrophy(int index, bool inside);
    void setReady() { m_ready = true; }

    SpriteTrophy* trophy(int index) const;
    Vantor::Sprite* postIt(int index) const;
    Vantor::Sprite* backdrop() const { return m_backdrop.get(); }
    Vantor::Label* locationLabel() const { return m_locationLabel.get(); }
    Vantor::Button* exitButton() const { return m_exitButton.get(); }
    int grownIndex() const { return m_grownIndex; }
    bool isReady() const { return m_ready; }
    bool isLockedOut() const { return m_lockedOut; }
    bool showsHandCursor() const { return m_cursorRequest.raised; }
    // Where a trophy won at that location is zoomed to, from the middle of
    // the screen; the middle itself for a location outside 1-16.
    std::pair<float, float> grownPosition(int location) const;

    // Set by the main menu before the switch.
    bool fromMainMenu = false;

private:
    void endLockOut() { m_lockedOut = false; }
    void fade(Vantor::GameNode* node, float from, float to);
    void makeBackdrop();

    std::array<std::pair<float, float>, 16> m_grownPositions{};
    Vantor::VtVector<Vantor::SmartPtr<SpriteTrophy>> m_trophies;
    Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>> m_postIts;
    Vantor::SmartPtr<Vantor::Sprite> m_backdrop;
    Vantor::SmartPtr<Vantor::Label> m_titleLabel;
    Vantor::SmartPtr<Vantor::Label> m_locationLabel;
    Vantor::SmartPtr<Vantor::Label> m_descriptionLabel;
    Vantor::VtVector<Vantor::SmartPtr<Vantor::Label>> m_unearnedLabels;
    Vantor::SmartPtr<Vantor::Label> m_dismissLabel;
    Vantor::SmartPtr<Vantor::Button> m_exitButton;
    Vantor::MouseCursorCounter m_cursorRequest;
    std::shared_ptr<Vantor::Modifier> m_lockOutStep;
    int m_grownIndex = -1;
    bool m_ready = false;
    float m_smallSize = 0.0f;
    float m_bulgeSize = 0.0f;
    bool m_lockedOut = false;
};

} // namespace nookery6
