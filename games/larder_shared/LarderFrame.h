#pragma once
#include "games/larder_shared/FrameRow.h"
#include "oldengine/sprite/LoaderFrame2.h"

#include <atomic>

namespace window {
class ImageBase;
}

namespace larder_shared {

// An older game's window: shows the loading screen (a picture, and a bar
// that fills with the loader's progress, repainted every 60 ms) while the
// loader thread builds the game, then hands the window to the canvas (and
// ticks it on the window's thread where the row asks for that). Activation
// changes go to the canvas; closing lets it save the current profile first.
class LarderFrame : public sprite::LoaderFrame2 {
public:
    static constexpr uint32_t kLoadingTimer = 1;
    static constexpr uint32_t kTickTimer = 2;
    static constexpr uint32_t kLoadingPeriodMs = 60;
    // Posted by the loader thread once the canvas runs.
    static constexpr uint32_t WMP_CANVAS_SHOWN = 0x520;
    static constexpr uint32_t kBackground = 0xFF50504Cu;

    explicit LarderFrame(const FrameRow& row);
    ~LarderFrame() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "MyFrame"; }

    // Makes the window, the canvas and the loading screen, and starts
    // loading; false when the window could not be made.
    bool init(window::Component* parent, const util::RectangleNM& bounds);
    void paint(window::Graphics* g) override;
    void paintLoading(window::Graphics* g);
    void showCanvas() override;
    intptr_t windowProc(const platform::WindowEvent& event) override;
    void onActivate(bool active) override;
    // Saves the current profile once the canvas shows, then ends the run.
    void exit() override;

    LarderCanvas* gameCanvas() const;

    // Set on the loader thread once loading is over, read by the paints and
    // the exit on the window thread.
    std::atomic<bool> canvasShown{false};
    window::ImageBase* loadingPicture = nullptr;
    window::ImageBase* barBackPicture = nullptr;
    window::ImageBase* barPicture = nullptr;
    int32_t loadingPictureTop = 0;

private:
    sprite::SaveFailureListener* saveFailureListener() override;
    // The first readable loading picture: loose files beside the program,
    // then the archive's "+logo".
    void findLoadingPicture();
    void showIcon();

    const FrameRow& m_row;
};

} // namespace larder_shared
