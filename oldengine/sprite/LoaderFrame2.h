#pragma once
#include "oldengine/lang/Runnable.h"
#include "oldengine/lang/String.h"
#include "oldengine/window/Frame.h"

#include <atomic>

namespace lang {
class Thread;
}

namespace sprite {

class GameCanvas3;
class User;

// The top-level window of an older game and the owner of its start-up and
// shut-down: it reads the start-up settings from the game's settings store,
// chooses windowed or full screen, starts the sound system, loads the
// canvas on a loader thread while the game's frame paints its loading
// screen, then starts the canvas and hands the window over to it. At the
// end it records a clean exit, stops the game and closes the sound system.
//
// What a game's frame does: create its window and the canvas as a child,
// call setup, then startLoading; paint the loading screen from the canvas's
// itemCount and progress; override showCanvas to drive the canvas's tick
// every 16 ms from then on.
//
// "NORMALEXIT" is 0 while a game runs: a start that finds it 0 (the last
// run crashed or was killed) writes "FULLSCREEN" = 0 and stays windowed.
class LoaderFrame2 : public window::Frame, public lang::Runnable {
public:
    // The "Debug" value that turns on the debug keys (F1 pause, single
    // steps). A convenience for testers; it protects nothing.
    static constexpr const char* kDebugCode = "ZJ";
    // The close request the loader thread posts when the load failed.
    static constexpr uint32_t WMP_CLOSE = 0x0010;

    LoaderFrame2();
    ~LoaderFrame2() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "LoaderFrame2"; }

    // Esc in full screen switches to windowed mode for the rest of the run.
    bool keyDown(window::Event* e, int32_t key) override;
    void onExit() override;
    void repaint() override;
    void onWindowPosChanged() override;
    bool RestoreDevice() override;
    // Records the clean exit ("NORMALEXIT" = 1), then posts the exit message.
    void exit() override;
    void onDestroy() override;
    // Goes through the canvas's exit; nothing without a canvas.
    void close() override;
    void onActivate(bool active) override;
    bool receive(window::Event*) override { return true; }
    intptr_t windowProc(const platform::WindowEvent& event) override;

    virtual void setup(GameCanvas3* gameCanvas, const lang::String& manifestName, const lang::String& registryName);
    virtual void setCanvas(GameCanvas3* gameCanvas);
    virtual void onCanvasSet() {}
    // Starts the sound system; after a failure tries again after 3 s, then
    // once more with the fallback output.
    virtual bool initSound();
    virtual void startLoading();
    virtual void loadNow();
    virtual void stopCanvas();
    // Called on the loader thread once the canvas runs: the frame's own
    // painting stops. Games override it to start the canvas's tick.
    virtual void showCanvas();
    // The loader thread: the canvas's sound set-up and load, then its start.
    void run() override;

    void setProgramFolder();

    lang::Thread* loaderThread = nullptr;
    GameCanvas3* canvas = nullptr;
    std::atomic<bool> idle{true};
    bool minimisedByDeactivate = false;
    User* user = nullptr;
    lang::String folder;
};

} // namespace sprite
