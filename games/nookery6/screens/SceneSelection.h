#pragma once
#include "engine/frame/core/VtVector.h"
#include "engine/gui/Button.h"
#include "engine/scene/Sprite.h"
#include "engine/sound/SoundNode.h"
#include "games/nookery6/screens/ChoreogaphyCoordinates.h"
#include "games/nookery6/screens/SceneNookery6.h"
#include "games/nookery_shared/iPlayerMenu.h"

#include <memory>
#include <string>
#include <vector>

namespace nookery6 {

// The main menu: a landscape seen from the airplane "MMAIRPLANE", which
// carries the play and blitz buttons. The menu's scripts do the motion
// (scrolling mountains and ground, drifting clouds, the fly-in and fly-out
// of the airplane and the menu sprites, the opening vignette); the scene
// builds the node structure they work on, keeps the flags that gate them,
// calls them by name and answers the buttons' commands and the messages the
// scripts send back. It removes itself from the scene manager when hidden,
// so every visit starts with a fresh scene.
class SceneSelection : public SceneNookery6, public nookery_shared::iPlayerMenu {
public:
    class _Factory : public Vantor::NodeFactory<SceneSelection> {};

    static constexpr int kMountainTiles = 8;
    static constexpr int kGroundTiles = 12;
    // The ground starts at a random one of the first tiles.
    static constexpr int kGroundStarts = 5;

    SceneSelection();
    ~SceneSelection() override;

    void onFirstShow() override;
    void onShow() override;
    void onHide() override;
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;
    // While the vignette's text runs, a click skips it ahead.
    bool onLeftDown(const Vantor::MouseMessageData& at) override;

    void setMenuButtonsEnabled(bool on);
    // "Welcome" and the player's name, one line centred over the change-name
    // button.
    void updateWelcomeLabels() override;
    void startEntryChoreography() override;
    void startExitChoreography();

    // Ground tile k's x on the strip when the ground starts at tile `start`.
    static float groundTileX(int k, int start, const std::vector<float>& widths);

    bool vignetteSequencing() const { return m_vignetteSequencing; }
    bool entryChoreographyStarted() const override { return m_entryChoreographyStarted; }
    bool planeFlyingOff() const { return m_planeFlyingOff; }
    bool planeFlyingIn() const { return m_planeFlyingIn; }
    Vantor::GameNode* vignette() const { return m_vignette.get(); }
    Vantor::GameNode* airplane() const { return m_airplane.get(); }
    Vantor::Sprite* groundStrip() const { return m_groundStrip.get(); }
    Vantor::Sprite* mountainStrip() const { return m_mountainStrip.get(); }
    const std::vector<std::shared_ptr<ChoreogaphyCoordinates>>& entryPositions() const { return m_entryPositions; }
    const std::vector<std::shared_ptr<ChoreogaphyCoordinates>>& exitPositions() const { return m_exitPositions; }

private:
    void setUpMoreGames();
    void resetEntryPosition(std::size_t index, Vantor::GameNode* sprite);
    void buildStrips();
    void placeAirplaneAmongClouds();
    bool isVignetteShown() const;
    bool isGroundScrolling() const;
    // The cloud at that place of the cloud messages (the far clouds, then
    // the near ones); empty before the first show and once a script has
    // removed it.
    Vantor::SmartPtr<Vantor::GameNode> cloud(std::size_t index) const;
    // Stops taking input, so no second command is taken while leaving.
    void disableInput();
    void openDialogFromTemplate(const std::string& templateName);
    void playSequence(const std::string& command);
    void trophySequence(const std::string& command);
    void goToBlitzMenu();
    void showOpeningVignette(const std::string& command);
    void dismissVignette();
    void delayExit(const std::string& command);
    int currentTrip() const;

    bool m_vignetteSequencing = false;
    bool m_entryChoreographyStarted = false;
    bool m_planeFlyingOff = false;
    bool m_planeFlyingIn = false;
    Vantor::SmartPtr<Vantor::GameNode> m_vignette;
    Vantor::SmartPtr<Vantor::GameNode> m_airplane;
    Vantor::SmartPtr<Vantor::Button> m_closeVignetteButton;
    Vantor::SmartPtr<Vantor::GameNode> m_answeringMachineLight;
    Vantor::SmartPtr<Vantor::Sprite> m_mountainStrip;
    Vantor::SmartPtr<Vantor::Sprite> m_groundStrip;
    // The tree owns the clouds; a cloud that a script removes is gone.
    std::vector<Vantor::WeakPtr<Vantor::GameNode>> m_nearClouds;
    std::vector<Vantor::WeakPtr<Vantor::GameNode>> m_farClouds;
    Vantor::SmartPtr<Vantor::SoundNode> m_jetSound;
    Vantor::SmartPtr<Vantor::SoundNode> m_planeSound;
    std::vector<std::shared_ptr<ChoreogaphyCoordinates>> m_entryPositions;
    std::vector<std::shared_ptr<ChoreogaphyCoordinates>> m_exitPositions;
};

} // namespace nookery6
