#pragma once
#include "games/larder/DialogLayer.h"
#include "games/larder_shared/rules/MainMenuDialog.h"

// Made in the menu's source, where the layer's classes are complete.
extern template class larder_shared::MainMenuDialog<larder::DialogLayer>;

namespace larder {

// The main menu ("MainMenuDlg"), the shared menu's start sequence on this
// game's sprites. The blitz banner shows once any shop is finished.
class MainMenu : public larder_shared::MainMenuDialog<DialogLayer> {
public:
    class MainMenuClass : public lang::ClassOf<MainMenu> {
    public:
        MainMenuClass() : ClassOf("MainMenu") {}
    };

    MainMenu() : MainMenuDialog(larder_shared::kLarderMainMenu) {}

    void setNameTable(lang::Object* table) override;
    void setVisible(bool flag) override;
    bool mouseMoved(Event* e) override;
    int32_t takeCommand(const lang::String& pending, lang::String& out) override;
    bool receive(Event* event) override;

    // The start sequence runs: the menu takes no command.
    bool startPressed = false;

private:
    void setUpRattle() override;
    void setUpBurst(const char* childName) override;
    void startRattle() override;
    void stopRattle() override;
    void resetBurst(const char* childName) override;
    void playBurst(const char* childName, int32_t pauseSteps, const char* then) override;
};

} // namespace larder
