#pragma once
#include "engine/frame/core/VtVector.h"
#include "engine/frame/input/MouseCursorCounter.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "games/nookery5/screens/SceneNookery5.h"
#include "games/nookery5/screens/SpriteTrophy.h"

#include <string>

namespace nookery5 {

// The trophy room: twelve trophy places. Trophies earned and seen stand in
// their places; trophies earned since the last visit are marked seen at once
// and appear one every 900 ms with a sound; unearned places show a text
// while the cursor is over them. Once the new ones are shown an earned
// trophy bulges under the cursor and a click zooms it in front of a dark
// cover with its title and description; the next click anywhere puts it
// back. It leaves to the main menu ("TrophyMainMenu") or the attic
// ("TrophyAttic"), whichever it came from, and leaves the scene manager
// when hidden. A missing part is logged by name and its step skipped.
class SceneTrophy : public SceneNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<SceneTrophy> {};

    static constexpr int kTrophies = SpriteTrophy::kTrophies;

    SceneTrophy();
    ~SceneTrophy() override;

    void onFirstShow() override;
    void onShow() override;
    void onActivated() override;
    void onHide() override;
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;
    // While a trophy is zoomed any click puts it back; never consumed.
    bool onLeftDown(const Vantor::MouseMessageData& at) override;

    // The trophies as the player's progress has them, the exit, the name,
    // the zoom parts hidden.
    void refresh();
    void onTrophyHover(int index, bool entering);
    void toggleZoom(int index);
    void unlockInput();

    SpriteTrophy* trophy(int index) const;
    Vantor::Label* unearnedLabel(int index) const;
    Vantor::Sprite* dimCover() const { return m_dimCover.get(); }
    Vantor::Button* exitButton() const { return m_exitButton.get(); }
    bool showsHandCursor() const { return m_handCursor.raised; }
    int zoomedIndex() const { return m_zoomedIndex; }
    bool inputUnlocked() const { return m_inputUnlocked; }

    // Set by the main menu before the switch.
    bool fromMainMenu = false;

private:
    void makeCover();
    void fade(Vantor::GameNode* node, float from, float to);

    Vantor::VtVector<Vantor::SmartPtr<SpriteTrophy>> m_trophies;
    Vantor::SmartPtr<Vantor::Sprite> m_dimCover;
    Vantor::SmartPtr<Vantor::Label> m_titleLabel;
    Vantor::SmartPtr<Vantor::Label> m_descriptionLabel;
    Vantor::VtVector<Vantor::SmartPtr<Vantor::Label>> m_unearnedLabels;
    Vantor::SmartPtr<Vantor::Label> m_dismissLabel;
    Vantor::SmartPtr<Vantor::Button> m_exitButton;
    Vantor::MouseCursorCounter m_handCursor;
    int m_zoomedIndex = -1;
    bool m_inputUnlocked = false;
};

} // namespace nookery5
