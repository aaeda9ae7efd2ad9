#pragma once
#include "games/larder/engine/Component.h"
#include "oldengine/window/FullScreenMode.h"
#include "platform/gdi/Bitmap.h"
#include "platform/window/Window.h"

#include <functional>
#include <memory>
#include <vector>

namespace larder {

// The top-level window: its client size, windowed, full screen (the
// display switched to a mode of the client size) or a borderless popup
// over the whole screen. It owns the drawing surface its components paint
// on and hands the window's events to the component holding the focus.
class Frame : public Component, private platform::WindowHandler {
public:
    // The bottom-right corner of a resizable frame that starts a resize.
    static constexpr int32_t kGripSize = 20;

    Frame();
    ~Frame() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Frame"; }

    void refresh() override { repaint(); }
    void paintBackground(Graphics* g) override;
    bool create(Component* parent, const util::RectangleNM& bounds) override;
    platform::Window* getFrameWindow() override { return m_window.get(); }
    Frame* frame() override { return this; }
    intptr_t windowProc(const platform::WindowEvent& event) override;
    void setVisible(bool visible) override;

    virtual void setFullScreen(bool on, bool force);
    // Posts the exit message; the window closes when it arrives.
    virtual void exit();
    virtual void onDestroy() {}
    virtual void close();
    virtual void onActivate(bool active);
    virtual void setLocation(int32_t x, int32_t y);

    bool isActive() const { return m_active; }
    bool isFullScreen() const { return fullScreen; }
    platform::gdi::Bitmap* surfaceBitmap() { return m_surface.get(); }
    void presentSurfaceNow();
    // The display modes offered to setFullScreen (tests give their own).
    void setModeSource(std::function<std::vector<window::FullScreenMode>()> source)
    {
        m_modeSource = std::move(source);
    }

    int32_t clientWidth = 640;
    int32_t clientHeight = 480;
    bool fullScreen = false;
    bool restoreDisplayMode = true;
    bool resizable = false;
    bool screenPopup = false;

private:
    friend class Component;
    platform::gdi::Bitmap* surface() { return m_surface.get(); }
    void presentSurface() { presentSurfaceNow(); }
    void handleEvent(platform::Window& window, const platform::WindowEvent& event) override;
    platform::WindowOptions windowOptions(bool full) const;
    void resizeSurface(int32_t width, int32_t height);
    // The component a posted message names, when it is this frame or one
    // of its components.
    Component* findComponent(intptr_t id);

    std::unique_ptr<platform::Window> m_window;
    std::unique_ptr<platform::gdi::Bitmap> m_surface;
    std::function<std::vector<window::FullScreenMode>()> m_modeSource;
    bool m_active = false;
};

} // namespace larder
