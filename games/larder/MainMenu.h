#pragma once
#include "games/larder/engine/DialogSprite.h"
#include "games/larder_shared/rules/MainMenuScreen.h"

namespace larder {

class ProgressRecord;

// The main menu ("MainMenuDlg"), the shared menu's start sequence on this
// game's sprites. The blitz banner shows once any shop is finished.
class MainMenu : public DialogSprite, private larder_shared::MainMenuSprites, public larder_shared::MainMenuScreen {
public:
    class MainMenuClass : public lang::ClassOf<MainMenu> {
    public:
        MainMenuClass() : ClassOf("MainMenu") {}
    };

    MainMenu() : MainMenuScreen(larder_shared::kLarderMainMenu, *this) {}
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "MainMenu"; }

    void setNameTable(lang::Object* table) override;
    void setVisible(bool flag) override;
    bool mouseMoved(Event* e) override;
    int32_t takeCommand(const lang::String& pending, lang::String& out) override;
    bool receive(Event* event) override;

    void setRecord(ProgressRecord* progress) { record = progress; }

    ProgressRecord* record = nullptr;
    // The start sequence runs: the menu takes no command.
    bool startPressed = false;

private:
    void enableChild(const char* childName, bool on) override;
    void showChild(const char* childName, bool shown) override;
    void setUpRattle() override;
    void setUpBurst(const char* childName) override;
    void startRattle() override;
    void stopRattle() override;
    void resetBurst(const char* childName) override;
    void playBurst(const char* childName, int32_t pauseSteps, const char* then) override;
    void fadeInSound(int32_t index, int32_t frames) override;
    void fadeOutSound(int32_t index, int32_t frames) override;
    void playSound(int32_t index) override;
    void scheduleStart(int32_t frames) override;
};

} // namespace larder
