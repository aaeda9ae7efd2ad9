#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>

namespace larder_shared {

// What the two calendar games' main menus do differently in their start
// sequence: the rattle's and the start's sounds.
struct MainMenuGame {
    int32_t rattleSound;
    int32_t startSound;
};

extern const MainMenuGame kLarderMainMenu;
extern const MainMenuGame kLarder2MainMenu;

// What the main menu's start sequence asks of the game's sprite layer.
// Every operation skips a child the data lacks.
class MainMenuSprites {
public:
    virtual void enableChild(const char* childName, bool on) = 0;
    virtual void showChild(const char* childName, bool shown) = 0;
    // "rattle" repeats its frames from 1 at 3 steps a frame, stopped.
    virtual void setUpRattle() = 0;
    // A burst hidden, at 2 steps a frame.
    virtual void setUpBurst(const char* childName) = 0;
    virtual void startRattle() = 0;
    // Stopped at frame 0.
    virtual void stopRattle() = 0;
    // At frame 0, hidden.
    virtual void resetBurst(const char* childName) = 0;
    // Shown, played once after `pauseSteps`; its end sends `then`.
    virtual void playBurst(const char* childName, int32_t pauseSteps, const char* then) = 0;
    virtual void fadeInSound(int32_t index, int32_t frames) = 0;
    virtual void fadeOutSound(int32_t index, int32_t frames) = 0;
    virtual void playSound(int32_t index) = 0;
    // "buttonstart" to the canvas, from the menu, `frames` later.
    virtual void scheduleStart(int32_t frames) = 0;

protected:
    ~MainMenuSprites() = default;
};

// The main menu ("MainMenuDlg") of Larder and Larder2: its buttons send
// their names to the canvas, but the start button ("buttonstartNEW") first
// rattles while the pointer is over it and, pressed, plays two bursts;
// only 25 frames after the second ends does "buttonstart" reach the
// canvas.
class MainMenuScreen {
public:
    static constexpr const char* kStartButton = "buttonstartNEW";
    static constexpr int32_t kStartDelay = 25;

    MainMenuScreen(const MainMenuGame& game, MainMenuSprites& sprites) : m_game(game), m_sprites(sprites) {}

    void setUpAnimations();
    // The menu comes up: buttons enabled, the rattle still, the bursts
    // hidden.
    void open();
    void enableButtons(bool on);
    // The pointer moved, over the start button or not.
    void pointerOver(bool over);
    // The start button's command: the bursts begin (while the menu works).
    void startSequence();
    // The completion text of a burst; false for others.
    bool completed(const lang::String& text);

    bool hovering = false;
    bool enabled = false;

private:
    const MainMenuGame& m_game;
    MainMenuSprites& m_sprites;
};

} // namespace larder_shared
