#pragma once
#include "oldengine/window/Component.h"
#include "oldengine/window/FullScreenMode.h"
#include "platform/window/Window.h"

#include <memory>
#include <vector>

namespace window {

class GraphicsWWinDX;

// The top-level window of a game: keeps its client size (also the
// full-screen resolution), switches between windowed and full screen,
// owns the Direct3D graphics its window draws with and repairs a lost
// device. It is the procedure of its system window: events go to the child
// holding the keyboard focus or to the frame, private messages to the
// component they name.
class Frame : public Component, private platform::WindowHandler {
public:
    Frame();
    ~Frame() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Frame"; }

    void refresh() override { repaint(); }
    void paintBackground(Graphics* g) override;
    void setVisible(bool visible) override;
    bool isVisible() override;
    bool RestoreDevice() override;
    bool isDeviceReady() override;
    void RestoreDeviceIfMainThread() override;
    void releaseDeviceResources() override;
    bool isDisplayChanged() override { return m_bDisplayChanged; }
    void setDisplayChanged(bool changed) override { m_bDisplayChanged = changed; }
    Graphics* getGraphics() override;
    void disposeGraphics() override;
    // The window and its device; false when either fails, or when the
    // session's end is pending once the window is made (no device then).
    bool create(Component* parent, const util::RectangleNM& bounds) override;
    void onSize(int32_t width, int32_t height) override;
    intptr_t windowProc(const platform::WindowEvent& event) override;
    platform::Window* getFrameWindow() override { return m_window.get(); }
    Frame* frame() override { return this; }

    virtual void setFullScreen(bool on, bool force);
    virtual void exit();
    virtual void onDestroy() {}
    virtual void close();
    virtual void onActivate(bool active);
    virtual void setLocation(int32_t x, int32_t y);

    // Whether a size change of the window to width x height is let through:
    // never below the client size unless minimised.
    bool acceptsWindowSize(int32_t width, int32_t height, bool minimised) const;
    // Whether the frame's window has the keyboard focus (set by activation).
    bool isActive() const { return m_active; }
    // The modes full screen chooses from; the display's own by default.
    void setModeSource(std::function<std::vector<FullScreenMode>()> source) { m_modeSource = std::move(source); }

    int32_t m_clientWidth = 640;
    int32_t m_clientHeight = 480;
    bool m_bFullScreen = false;
    bool m_bWindowedAllowed = true;
    bool m_bDisplayChanged = false;

protected:
    GraphicsWWinDX* m_graphics = nullptr;

private:
    void handleEvent(platform::Window& window, const platform::WindowEvent& event) override;
    // A switch, a resize or a restore: the next paint draws the whole picture.
    void drawWholeNextPaint();
    // The component input of this window goes to.
    Component* inputTarget();
    platform::WindowOptions windowOptions(bool fullScreen) const;
    // Retries the repair of the device on a timer until it is ready.
    void scheduleRepair();
    void repairTick();

    std::unique_ptr<platform::Window> m_window;
    std::function<std::vector<FullScreenMode>()> m_modeSource;
    bool m_active = false;
    bool m_repairScheduled = false;
};

} // namespace window
