#pragma once
#include "oldengine/lang/Runnable.h"
#include "oldengine/lang/String.h"
#include "oldengine/sprite/FrameLoader.h"
#include "oldengine/sprite/LoaderHost.h"
#include "oldengine/window/Frame.h"

namespace sprite {

class GameCanvas3;
class User;

// The top-level window of an older game on the engine's own window classes
// and the owner of its start-up and shut-down (the loader logic in
// FrameLoader): settings, screen mode, sound, the canvas loaded on a loader
// thread while the game's frame paints its loading screen, then the window
// handed over to the canvas. At the end it records a clean exit, stops the
// game and closes the sound system.
//
// What a game's frame does: create its window and the canvas as a child,
// call setup, then startLoading; paint the loading screen from the canvas's
// itemCount and progress; override showCanvas to drive the canvas's tick
// every 16 ms from then on.
class LoaderFrame2 : public window::Frame, public lang::Runnable, private LoaderHost {
public:
    static constexpr const char* kDebugCode = FrameLoader::kDebugCode;
    static constexpr uint32_t WMP_CLOSE = FrameLoader::WMP_CLOSE;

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
    void showCanvas() override;
    // The loader thread: the canvas's sound set-up and load, then its start.
    void run() override;

    void setProgramFolder() { loader.setProgramFolder(); }

    GameCanvas3* canvas = nullptr;
    bool minimisedByDeactivate = false;
    FrameLoader loader{*this};

private:
    platform::Window* loaderWindow() override { return getFrameWindow(); }
    void enterFullScreen() override { setFullScreen(true, false); }
    bool startSoundSystem(int32_t mixBuffer, bool winmm) override;
    void setupCanvas(const lang::String& folder, User* user, const lang::String& manifestName) override;
    bool canvasLoaded() override;
    bool loadCanvas() override;
    void startCanvas() override;
};

} // namespace sprite
