#pragma once
#include "platform/window/Display.h"
#include "platform/window/PictureFit.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct SDL_Window;

namespace platform {

class FrameReport;
class Window;
struct WindowEvent;

// The window procedure: receives every event of its window from EventPump.
class WindowHandler {
public:
    virtual ~WindowHandler() = default;
    virtual void handleEvent(Window& window, const WindowEvent& event) = 0;
};

enum class WindowContent {
    OpenGl, // drawn through an OpenGL context (platform/gl)
    Software, // shown from 32-bit pixel buffers (presentPixels)
};

struct WindowOptions {
    static constexpr int kCentred = -0x7fffffff;
    // The longest client side a window can have: SDL makes none longer.
    static constexpr int kMaxSide = 16384;

    std::string title; // UTF-8
    int x = kCentred; // screen position of the client area
    int y = kCentred;
    int width = 640; // client size
    int height = 480;
    // The display a full-screen window covers, and a centred one is centred
    // on (the first display where this one does not exist).
    int display = 0;
    // Full screen: the display switches to fullscreenMode (by default a mode
    // of the client size) when it lists a mode of that size and the desktop
    // is of another; otherwise, or when the switch fails, the window covers
    // the whole desktop without a frame, and the picture the program draws
    // is shown fitted into it (see Window).
    bool fullscreen = false;
    DisplayMode fullscreenMode;
    // Framed windows: offer the maximise box (the window can then be
    // resized, but not below its client size).
    bool maximisable = false;
    // Resizable framed windows: a press in the bottom-right square of this
    // many pixels starts a resize from that corner (0: none).
    int resizeGrip = 0;
    bool visible = true;
    WindowContent content = WindowContent::OpenGl;
};

// One top-level window on the display (a VideoSystem must be open). Mouse
// positions are in client pixels; the events arrive through EventPump.
//
// In full screen the program draws a picture of the size it asked for (the
// mode's, else the client size). Where the window covers a desktop of
// another size, the window shows that picture scaled to fit with its aspect
// kept between black bars, and the program keeps seeing a client area of
// the picture's size: clientRect, mouse positions (events, mousePosition,
// moveMouse) and resize events are in picture pixels. presentPixels and the
// Direct3D device's present fit the picture; a program that draws into the
// window itself (OpenGL) draws into pictureFit().picture.
class Window {
public:
    // Nothing when the window cannot be made (the reason is logged).
    static std::unique_ptr<Window> create(const WindowOptions& options, WindowHandler* handler = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Switches the window between framed and full screen, or gives it
    // another frame, in place: it stays the same system window, so its id,
    // title, handler, timers, OpenGL context and place among the desktop's
    // windows stay too. Any thread may present pixels meanwhile. Answers
    // false, the window as it was, when the system refuses.
    bool reconfigure(const WindowOptions& options);

    // The live window with that id, or null.
    static Window* fromId(std::uint32_t id);

    std::uint32_t id() const;
    SDL_Window* sdlWindow() const { return m_window; }
    const WindowOptions& options() const { return m_options; }
    WindowHandler* handler() const { return m_handler; }
    void setHandler(WindowHandler* handler) { m_handler = handler; }

    void setTitle(std::string_view utf8);
    // The window's icon from 0xAARRGGBB pixels, row by row; nothing for an
    // empty picture.
    void setIcon(const std::uint32_t* argb, int width, int height);
    void show();
    void hide();
    void minimise();
    void restore();
    // Brings the window to the front and gives it the keyboard focus.
    void raise();

    bool isVisible() const;
    bool isMinimised() const;
    bool isFullscreen() const;
    bool hasKeyboardFocus() const;

    // The client area on the screen: its position, and the picture's size.
    Rect clientRect() const;
    // Where the picture lies in the window's drawing area, in the window's
    // own pixels (one to one for a framed window).
    PictureFit pictureFit() const;
    // Where a picture of the given size, drawn into the window's drawing
    // area, is shown: fitted with its aspect kept, in the window's pixels.
    Rect pictureIn(int width, int height) const;
    void setClientRect(const Rect& rect);
    // Size of the frame around the client area (all 0 when there is none
    // or the system does not tell).
    struct Borders {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    Borders borders() const;
    int displayIndex() const;

    // The mouse pointer in client pixels, also outside the window.
    Point mousePosition() const;
    void moveMouse(int x, int y);

    // Mouse capture: mouse events keep coming to this window while a button
    // is held outside it. Losing the capture otherwise (focus lost, window
    // minimised, hidden or destroyed) sends CaptureLost.
    void setCapture();
    static void releaseCapture();
    static std::uint32_t captureWindowId();

    void acceptDroppedFiles(bool accept) { m_acceptDrops = accept; }
    bool acceptsDroppedFiles() const { return m_acceptDrops; }

    // How often the system said the window must be drawn again (exposed or
    // restored): its pixels may then be lost wherever it was covered, so a
    // program that shows only the changed parts of its frames shows the
    // whole next time the count has moved. Counted by EventPump.
    std::uint32_t exposures() const { return m_exposures; }
    void noteExposed() { ++m_exposures; }

    // A repeating timer: a Timer event with the id every interval (at least
    // 10 ms) while the pump runs; setting an id again restarts it.
    void setTimer(std::uint32_t id, std::uint32_t intervalMs);
    void killTimer(std::uint32_t id);

    // Shows a picture of 32-bit 0xAARRGGBB pixels (pitch in bytes) in the
    // client area of a Software window: from its top-left corner, or fitted
    // where the window fits its picture.
    bool presentPixels(const std::uint32_t* argb, int width, int height, int pitch);

private:
    Window(const WindowOptions& options, WindowHandler* handler, SDL_Window* window);
    static SDL_Window* makeWindow(const WindowOptions& options);
    static bool enterFullScreen(SDL_Window* window, const WindowOptions& options);
    // Leaves full screen if need be and gives the window the options' frame,
    // size and place.
    static bool applyFrame(SDL_Window* window, const WindowOptions& options);
    // The window's own drawing area, in its pixels.
    Rect area() const;

    WindowOptions m_options;
    WindowHandler* m_handler;
    SDL_Window* m_window;
    bool m_acceptDrops = false;
    std::atomic<std::uint32_t> m_exposures{0};
    std::mutex m_surfaceLock;
};

// The longest time between two presses that still makes a double click;
// the same time decides WindowEvent::doubleClick.
std::uint32_t doubleClickTimeMs();

// Posts a message to the window from any thread; it arrives as a Posted
// event at the next pump. Nothing arrives when the window is gone by then.
void postWindowMessage(const Window* window, std::uint32_t message, std::intptr_t param1 = 0, std::intptr_t param2 = 0);

// Ends the gallery report's frame for a picture of width x height, placed
// as `window` shows it (the whole picture where there is no window).
void endReportedFrame(FrameReport& report, const Window* window, int width, int height);

} // namespace platform
