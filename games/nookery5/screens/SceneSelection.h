#pragma once
#include "games/nookery5/screens/SceneNookery5.h"
#include "games/nookery_shared/iPlayerMenu.h"

#include <string>

namespace nookery5 {

// The main menu, as far as it goes for now: its buttons "BUTTON_CHANGENAME"
// (the player list), "BUTTON_HOWTOPLAY", "BUTTON_SETTINGS", "BUTTON_QUIT"
// (the quit question) and "BUTTON_ATTIC" (a round of the first location,
// "LEM"), the greeting "LABEL_WELCOME", and the name dialog while no player
// exists. It leaves the scene manager when hidden, so every visit makes a
// new menu.
class SceneSelection : public SceneNookery5, public nookery_shared::iPlayerMenu {
public:
    class _Factory : public Vantor::NodeFactory<SceneSelection> {};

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
    void onQuit();
    void onAttic();

private:
    // The scene's dialog of that template, made when there is none, in front
    // and shown.
    void showDialog(const std::string& templateName);
};

} // namespace nookery5
