#pragma once
#include "games/larder2/DialogLayer.h"
#include "games/larder_shared/rules/MainMenuDialog.h"

// Made in the menu's source, where the layer's classes are complete.
extern template class larder_shared::MainMenuDialog<larder2::DialogLayer>;

namespace larder2 {

// The main menu ("MainMenuDlg"), the shared menu's start sequence on this
// game's sprites. Two clouds drift across the top; the big one's arrival
// restarts both from the right.
class MainMenu : public larder_shared::MainMenuDialog<DialogLayer> {
public:
    class MainMenuClass : public lang::ClassOf<MainMenu> {
    public:
        MainMenuClass() : ClassOf("MainMenu") {}
    };

    MainMenu() : MainMenuDialog(larder_shared::kLarder2MainMenu) {}

    using DialogSprite::setNameTable;
    void setNameTable(sprite::DataLoader* loader) override;
    void setVisible(bool flag) override;
    bool mouseMoved(window::Event* e) override;
    int32_t takeCommand(const lang::String& pending, lang::String& out) override;
    bool receive(window::Event* event) override;

private:
    void setUpRattle() override;
    void setUpBurst(const char* childName) override;
    void startRattle() override;
    void stopRattle() override;
    void resetBurst(const char* childName) override;
    void playBurst(const char* childName, int32_t pauseSteps, const char* then) override;

    void startClouds(bool first);
    bool shownBefore = false;
};

} // namespace larder2
