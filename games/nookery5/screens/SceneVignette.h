#pragma once
#include "engine/gui/Button.h"
#include "engine/scene/Sprite.h"
#include "games/nookery5/screens/SceneNookery5.h"

#include <string>

namespace nookery5 {

// The story in full-screen pictures, one a click of the continue button:
// the three opening pictures before a player's first visit to the attic,
// the four closing ones between the last bonus games, then a dialog that
// offers the main menu or the attic. Which picture is due is the shared
// story stage. The continue button carries its next action in its name. It
// leaves the scene manager when hidden.
class SceneVignette : public SceneNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<SceneVignette> {};

    static constexpr float kContinueX = 692.0f;
    static constexpr float kContinueY = 502.0f;

    ~SceneVignette() override;

    void onShow() override;
    void onHide() override;
    // "GO_TO_ATTIC" and "GO_TO_MAINMENU" from the replay dialog.
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;

    // Shows the picture of the story stage; nothing at 0 or 9.
    void showStep();
    // The continue button's action, by the next action in its name.
    void onContinue();
    // A new overlay of that picture, the continue button in front of it.
    void setOverlay(const std::string& pictureName);
    void openReplayDialog();

    Vantor::Sprite* overlay() const { return m_overlay.get(); }
    Vantor::Button* continueButton() const { return m_continueButton.get(); }

private:
    void makeContinueButton();

    Vantor::SmartPtr<Vantor::Sprite> m_overlay;
    Vantor::SmartPtr<Vantor::Button> m_continueButton;
};

} // namespace nookery5
