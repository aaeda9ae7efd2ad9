#pragma once
#include "oldengine/sprite/DialogSprite.h"

namespace larder4 {

// The main menu. Its buttons' names are the canvas's commands; the start
// button ("buttonstartNEW") first plays the start animation with every
// button disabled and only then, 60 + 18 logic steps after the press, sends
// "buttonstart".
class MainMenu : public sprite::DialogSprite {
public:
    class MainMenuClass : public lang::ClassOf<MainMenu> {
    public:
        MainMenuClass() : ClassOf("MainMenu") {}
    };
    static constexpr int32_t kStartSound = 62;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "MainMenu"; }

    void setVisible(bool flag) override;
    int32_t mousePressed(window::Event* e) override;
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;

    void enableButtons(bool enabled);

    bool startPressed = false;
    int32_t animationStep = -1;
    int32_t reloadCountdown = -1;

private:
    // Stops the animation at frame 0 and shows or hides it.
    void resetAnimation(const char* childName, bool shown);
    void playOnce(const char* childName);
};

} // namespace larder4
