#pragma once
#include "games/larder_shared/rules/MainMenuScreen.h"
#include "oldengine/sprite/DialogSprite.h"

namespace larder2 {

class ProgressRecord;

// The main menu ("MainMenuDlg"), the shared menu's start sequence on this
// game's sprites. Two clouds drift across the top; the big one's arrival
// restarts both from the right.
class MainMenu : public sprite::DialogSprite,
                 private larder_shared::MainMenuSprites,
                 public larder_shared::MainMenuScreen {
public:
    class MainMenuClass : public lang::ClassOf<MainMenu> {
    public:
        MainMenuClass() : ClassOf("MainMenu") {}
    };

    MainMenu() : MainMenuScreen(larder_shared::kLarder2MainMenu, *this) {}
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "MainMenu"; }

    using DialogSprite::setNameTable;
    void setNameTable(sprite::DataLoader* loader) override;
    void setVisible(bool flag) override;
    bool mouseMoved(window::Event* e) override;
    int32_t takeCommand(const lang::String& pending, lang::String& out) override;
    bool receive(window::Event* event) override;

    void setRecord(ProgressRecord* progress) { record = progress; }

    ProgressRecord* record = nullptr;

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

    void startClouds(bool first);
    bool shownBefore = false;
};

} // namespace larder2
