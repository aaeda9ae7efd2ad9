#pragma once
#include "games/larder/engine/DialogSprite.h"

namespace larder {

class ProgressRecord;

// The main menu ("MainMenuDlg"): its buttons send their names to the
// canvas, but the start button ("buttonstartNEW") first rattles while the
// pointer is over it and, pressed, plays two bursts; only 25 frames after
// the second ends does "buttonstart" reach the canvas. The blitz banner
// shows once any shop is finished.
class MainMenu : public DialogSprite {
public:
    class MainMenuClass : public lang::ClassOf<MainMenu> {
    public:
        MainMenuClass() : ClassOf("MainMenu") {}
    };
    static constexpr const char* kStartButton = "buttonstartNEW";
    static constexpr int32_t kRattleSound = 25;
    static constexpr int32_t kStartSound = 24;
    static constexpr int32_t kStartDelay = 25;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "MainMenu"; }

    void setNameTable(lang::Object* table) override;
    void setVisible(bool flag) override;
    bool mouseMoved(Event* e) override;
    int32_t takeCommand(const lang::String& pending, lang::String& out) override;
    bool receive(Event* event) override;

    void setRecord(ProgressRecord* progress) { record = progress; }

    ProgressRecord* record = nullptr;
    bool hovering = false;
    bool startPressed = false;

private:
    void enableButtons(bool on);
    void startSequence();
};

} // namespace larder
