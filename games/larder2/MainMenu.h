#pragma once
#include "oldengine/sprite/DialogSprite.h"

namespace larder2 {

class ProgressRecord;

// The main menu ("MainMenuDlg"): its buttons send their names to the
// canvas, but the start button ("buttonstartNEW") first rattles while the
// pointer is over it and, pressed, plays two bursts; only 25 frames after
// the second ends does "buttonstart" reach the canvas. Two clouds drift
// across the top; the big one's arrival restarts both from the right.
class MainMenu : public sprite::DialogSprite {
public:
    class MainMenuClass : public lang::ClassOf<MainMenu> {
    public:
        MainMenuClass() : ClassOf("MainMenu") {}
    };
    static constexpr const char* kStartButton = "buttonstartNEW";

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "MainMenu"; }

    using DialogSprite::setNameTable;
    void setNameTable(sprite::DataLoader* loader) override;
    void setVisible(bool flag) override;
    bool mouseMoved(window::Event* e) override;
    int32_t takeCommand(const lang::String& pending, lang::String& out) override;
    bool receive(window::Event* event) override;

    void enableButtons(bool on);
    void setRecord(ProgressRecord* progress) { record = progress; }

    ProgressRecord* record = nullptr;
    bool hovering = false;
    bool enabled = false;

private:
    void startClouds(bool first);
    void startSequence();
    bool shownBefore = false;
};

} // namespace larder2
