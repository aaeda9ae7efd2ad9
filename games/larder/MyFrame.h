#pragma once
#include "games/larder/engine/Frame.h"
#include "oldengine/lang/Runnable.h"
#include "oldengine/sprite/FrameLoader.h"
#include "oldengine/sprite/LoaderHost.h"

#include <atomic>

namespace larder {

class Image;
class LarderCanvas;

// The game's window: through the engine's loader-frame logic it opens the
// settings store and, on a loader thread, starts the sound and loads the
// canvas, then starts the canvas's threads and hands the window over.
// Meanwhile it shows the loading screen: a picture and a bar filling with
// the loader's progress, repainted every 60 ms. The repaint timer stops
// itself at the first paint after more than 30 ticks once every manifest
// item has loaded. Activation changes go to the canvas, and a full-screen
// game minimises when it loses the focus; closing saves the current
// profile first.
class MyFrame : public Frame, public lang::Runnable, private sprite::LoaderHost {
public:
    static constexpr uint32_t kLoadingTimer = 1;
    static constexpr uint32_t kLoadingPeriodMs = 60;
    static constexpr int32_t kTicksBeforeStop = 30;
    static constexpr int32_t kBarX = 248;
    static constexpr int32_t kBarY = 437;
    static constexpr int32_t kBarClipHeight = 100;

    MyFrame();
    ~MyFrame() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "MyFrame"; }

    bool init(Component* parent, const util::RectangleNM& bounds);
    void update(Graphics* g) override { paintLoading(g); }
    void paintLoading(Graphics* g);
    intptr_t windowProc(const platform::WindowEvent& event) override;
    void exit() override;
    void onActivate(bool active) override;
    void onDestroy() override;
    void close() override;
    // The loader thread: sound and load, then the canvas's threads.
    void run() override { loader.run(); }
    void showCanvas() override;

    LarderCanvas* gameCanvas() const { return canvas; }
    int32_t ticks() const { return tickCount; }
    bool isLoadingTimerRunning() const { return loadingTimer; }

    LarderCanvas* canvas = nullptr;
    sprite::FrameLoader loader{*this};
    Image* loadingPicture = nullptr;
    Image* backBuffer = nullptr;
    Image* barPicture = nullptr;
    std::atomic<int32_t> tickCount{0};
    // Set on the loader thread once loading is over, read by the exit on
    // the window thread.
    std::atomic<bool> canvasShown{false};
    int32_t pictureTop = 0;
    bool loadingTimer = false;
    // Full screen was left when the focus went; a restore brings it back.
    bool minimisedByDeactivate = false;

private:
    // Saves the current profile once the canvas shows.
    void saveBeforeExit();
    void findLoadingPicture();
    void showIcon();

    platform::Window* loaderWindow() override { return getFrameWindow(); }
    void enterFullScreen() override { setFullScreen(true, false); }
    bool startSoundSystem(int32_t mixBuffer, bool winmm) override;
    void setupCanvas(const lang::String& folder, sprite::User* user, const lang::String& manifestName) override;
    // The canvas loads once, when the frame starts.
    bool canvasLoaded() override { return false; }
    bool loadCanvas() override;
    void startCanvas() override;
    sprite::SaveFailureListener* saveFailureListener() override;
};

} // namespace larder
