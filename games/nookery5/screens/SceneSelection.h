#pragma once
#include "engine/sound/SoundNode.h"
#include "games/nookery5/screens/SceneNookery5.h"
#include "games/nookery_shared/iPlayerMenu.h"

#include <string>

namespace nookery5 {

// The main menu, a film projector: the projector's loop and the gramophone
// music, the greeting "LABEL_WELCOME", the name dialog on every show while
// there is no player, and the way to the attic (through the opening
// vignettes for a player who has not begun the story), the blitz menu, the
// trophy room, the player list, help, settings and the quit question. Its
// scripts move the reels, the projection and the start button. It leaves
// the scene manager when hidden, so every visit makes a new menu.
class SceneSelection : public SceneNookery5, public nookery_shared::iPlayerMenu {
public:
    class _Factory : public Vantor::NodeFactory<SceneSelection> {};

    ~SceneSelection() override;

    void onFirstShow() override;
    void onShow() override;
    void onHide() override;
    // "REMOVE_PLAYER_YES" goes on to the player list, which asked.
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;

    // "CTEXT_WELCOME", a blank and the current player's name.
    void updateWelcome();
    void updateWelcomeLabels() override { updateWelcome(); }

    void onChangeName();
    void onHowToPlay();
    void onSettings();
    void onTrophyRoom();
    void onQuit();
    void onBlitz();
    void onAttic();

    Vantor::SoundNode* projectorSound() const { return m_projectorSound.get(); }

private:
    // The scene's dialog of that template, made when there is none, in front
    // and shown.
    void showDialog(const std::string& templateName);
    void playProjector();

    Vantor::SmartPtr<Vantor::SoundNode> m_projectorSound;
    bool m_firstShow = true;
};

} // namespace nookery5
