#include "platform/window/Window.h"

#include "platform/system/Clock.h"
#include "platform/system/DebugLog.h"
#include "platform/system/FrameReport.h"
#include "platform/window/WindowRegistry.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <algorithm>

namespace platform {

namespace {

// The system's hit test: the grip corner of the client area resizes.
SDL_HitTestResult gripHitTest(SDL_Window* window, const SDL_Point* point, void* data)
{
    const int grip = static_cast<int>(reinterpret_cast<intptr_t>(data));
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return point->x >= width - grip && point->y >= height - grip ? SDL_HITTEST_RESIZE_BOTTOMRIGHT : SDL_HITTEST_NORMAL;
}

// Draws the pixels scaled into the rectangle of the surface, black around it.
bool presentFitted(SDL_Surface* surface, const std::uint32_t* argb, int width, int height, int pitch,
                   const Rect& picture)
{
    // SDL only reads the pixels through the surface.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb), width, height, 32, pitch,
                                                             SDL_PIXELFORMAT_ARGB8888);
    if (!source)
        return false;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_Rect target{picture.x, picture.y, picture.width, picture.height};
    const bool drawn = SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0)) == 0
        && SDL_BlitScaled(source, nullptr, surface, &target) == 0;
    SDL_FreeSurface(source);
    return drawn;
}

// The picture a full-screen window shows: the mode's size, else the client size.
DisplayMode fullScreenPicture(const WindowOptions& options)
{
    DisplayMode picture = options.fullscreenMode;
    if (picture.width <= 0 || picture.height <= 0) {
        picture.width = options.width;
        picture.height = options.height;
    }
    return picture;
}

// Whether full screen switches the display to the mode: the display lists a
// mode of its size, and the desktop is of another size (a window over the
// desktop needs no switch).
bool switchesDisplayMode(const DisplayMode& wanted, int display)
{
    const DisplayMode desktop = desktopMode(display);
    if (desktop.width == wanted.width && desktop.height == wanted.height)
        return false;
    for (const DisplayMode& listed : displayModes(display))
        if (listed.width == wanted.width && listed.height == wanted.height)
            return true;
    return false;
}

// A window manager gives a full-screen window the whole display; without
// one nobody does, so the window asks for it itself. A manager takes that
// as a wish it may overrule.
void coverDisplay(SDL_Window* window, const Rect& bounds)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XMoveResizeWindow(info.info.x11.display, info.info.x11.window, bounds.x, bounds.y, unsigned(bounds.width),
                      unsigned(bounds.height));
    XFlush(info.info.x11.display);
}

// The display a window of these options goes to: the one asked for, the
// first where that one does not exist.
int displayOf(const WindowOptions& options)
{
    return options.display >= 0 && options.display < displayCount() ? options.display : 0;
}

} // namespace

SDL_Window* Window::makeWindow(const WindowOptions& options)
{
    Uint32 flags = 0;
    if (options.content == WindowContent::OpenGl) {
        // 8-bit colour with alpha (so pictures rendered into the back buffer
        // keep their transparency), double-buffered. No depth buffer: no
        // drawing tests depth, and a software driver fills a picture laid
        // flat on the screen by a much cheaper path only into a target that
        // has none.
        flags |= SDL_WINDOW_OPENGL;
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    }
    if (!options.visible)
        flags |= SDL_WINDOW_HIDDEN;
    // A full-screen window starts as a framed one of the client size on its
    // display and goes full screen in place, as it does later.
    const int display = displayOf(options);
    int x = options.x == WindowOptions::kCentred || options.fullscreen ? int(SDL_WINDOWPOS_CENTERED_DISPLAY(display))
                                                                        : options.x;
    int y = options.y == WindowOptions::kCentred || options.fullscreen ? int(SDL_WINDOWPOS_CENTERED_DISPLAY(display))
                                                                        : options.y;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
    if (!window) {
        debugLog(std::string("cannot create a window: ") + SDL_GetError());
        return nullptr;
    }
    if (options.fullscreen ? !enterFullScreen(window, options) : !applyFrame(window, options)) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return window;
}

bool Window::enterFullScreen(SDL_Window* window, const WindowOptions& options)
{
    const int display = displayOf(options);
    // SDL takes the display the window lies on.
    if (SDL_GetWindowDisplayIndex(window) != display)
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    const DisplayMode wanted = fullScreenPicture(options);
    if (switchesDisplayMode(wanted, display)) {
        SDL_DisplayMode mode{wanted.format, wanted.width, wanted.height, wanted.refreshRate, nullptr};
        if (SDL_SetWindowDisplayMode(window, &mode) == 0 && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0)
            return true;
        debugLog(std::string("cannot switch to the display mode, covering the desktop instead: ") + SDL_GetError());
    }
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        debugLog(std::string("cannot make the window full screen: ") + SDL_GetError());
        return false;
    }
    coverDisplay(window, displayBounds(display));
    return true;
}

bool Window::applyFrame(SDL_Window* window, const WindowOptions& options)
{
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0 && SDL_SetWindowFullscreen(window, 0) != 0) {
        debugLog(std::string("cannot leave full screen: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowResizable(window, options.maximisable ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowMinimumSize(window, options.maximisable ? options.width : 1, options.maximisable ? options.height : 1);
    SDL_SetWindowSize(window, options.width, options.height);
    const int display = displayOf(options);
    SDL_SetWindowPosition(window,
                          options.x == WindowOptions::kCentred ? int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)) : options.x,
                          options.y == WindowOptions::kCentred ? int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)) : options.y);
    const bool grip = options.resizeGrip > 0 && options.maximisable;
    SDL_SetWindowHitTest(window, grip ? gripHitTest : nullptr,
                         grip ? reinterpret_cast<void*>(static_cast<intptr_t>(options.resizeGrip)) : nullptr);
    return true;
}

std::unique_ptr<Window> Window::create(const WindowOptions& options, WindowHandler* handler)
{
    SDL_Window* window = makeWindow(options);
    if (!window)
        return nullptr;
    return std::unique_ptr<Window>(new Window(options, handler, window));
}

Window::Window(const WindowOptions& options, WindowHandler* handler, SDL_Window* window)
    : m_options(options), m_handler(handler), m_window(window)
{
    window_registry::add(this);
}

Window::~Window()
{
    window_registry::remove(this);
    window_registry::timers().killAll(this);
    if (captureWindowId() == id())
        releaseCapture();
    SDL_DestroyWindow(m_window);
}

bool Window::reconfigure(const WindowOptions& options)
{
    std::lock_guard hold(m_surfaceLock);
    if (!(options.fullscreen ? enterFullScreen(m_window, options) : applyFrame(m_window, options)))
        return false;
    const std::string title = m_options.title;
    m_options = options;
    m_options.title = title;
    return true;
}

Window* Window::fromId(std::uint32_t id)
{
    for (Window* window : window_registry::all())
        if (window->id() == id)
            return window;
    return nullptr;
}

std::uint32_t Window::id() const { return SDL_GetWindowID(m_window); }

void Window::setTitle(std::string_view utf8)
{
    m_options.title = std::string(utf8);
    SDL_SetWindowTitle(m_window, m_options.title.c_str());
}

void Window::setIcon(const std::uint32_t* argb, int width, int height)
{
    if (!argb || width <= 0 || height <= 0)
        return;
    // SDL copies the pixels; the surface only borrows them meanwhile.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon)
        return;
    SDL_SetWindowIcon(m_window, icon);
    SDL_FreeSurface(icon);
}

void Window::show() { SDL_ShowWindow(m_window); }

void Window::hide() { SDL_HideWindow(m_window); }

void Window::minimise() { SDL_MinimizeWindow(m_window); }

void Window::restore() { SDL_RestoreWindow(m_window); }

void Window::raise() { SDL_RaiseWindow(m_window); }

bool Window::isVisible() const { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_SHOWN) != 0; }

bool Window::isMinimised() const { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0; }

bool Window::isFullscreen() const { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0; }

bool Window::hasKeyboardFocus() const { return SDL_GetKeyboardFocus() == m_window; }

Rect Window::area() const
{
    Rect rect;
    SDL_GetWindowPosition(m_window, &rect.x, &rect.y);
    SDL_GetWindowSize(m_window, &rect.width, &rect.height);
    return rect;
}

PictureFit Window::pictureFit() const
{
    const Rect own = area();
    if (!m_options.fullscreen)
        return fitPicture(own.width, own.height, own.width, own.height);
    const DisplayMode picture = fullScreenPicture(m_options);
    return fitPicture(picture.width, picture.height, own.width, own.height);
}

Rect Window::pictureIn(int width, int height) const
{
    const PictureFit fit = pictureFit();
    return fitPicture(width, height, fit.areaWidth, fit.areaHeight).picture;
}

Rect Window::clientRect() const
{
    const Rect own = area();
    const PictureFit fit = pictureFit();
    return {own.x, own.y, fit.pictureWidth, fit.pictureHeight};
}

void Window::setClientRect(const Rect& rect)
{
    SDL_SetWindowSize(m_window, rect.width, rect.height);
    SDL_SetWindowPosition(m_window, rect.x, rect.y);
}

Window::Borders Window::borders() const
{
    Borders borders;
    if (SDL_GetWindowBordersSize(m_window, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0)
        return {};
    return borders;
}

int Window::displayIndex() const { return std::max(SDL_GetWindowDisplayIndex(m_window), 0); }

Point Window::mousePosition() const
{
    Point screen;
    SDL_GetGlobalMouseState(&screen.x, &screen.y);
    const Rect own = area();
    return pictureFit().toPicture({screen.x - own.x, screen.y - own.y});
}

void Window::moveMouse(int x, int y)
{
    const Point at = pictureFit().toArea({x, y});
    SDL_WarpMouseInWindow(m_window, at.x, at.y);
}

void Window::setCapture()
{
    window_registry::setCaptureId(id());
    // SDL captures only for the window with the keyboard focus; without it,
    // SDL still follows the mouse outside the window while a button is held.
    if (hasKeyboardFocus())
        SDL_CaptureMouse(SDL_TRUE);
}

void Window::releaseCapture()
{
    if (window_registry::captureId() == 0)
        return;
    window_registry::setCaptureId(0);
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_CaptureMouse(SDL_FALSE);
}

std::uint32_t Window::captureWindowId() { return window_registry::captureId(); }

void Window::setTimer(std::uint32_t id, std::uint32_t intervalMs)
{
    window_registry::timers().set(this, id, intervalMs, nowMs());
}

void Window::killTimer(std::uint32_t id) { window_registry::timers().kill(this, id); }

bool Window::presentPixels(const std::uint32_t* argb, int width, int height, int pitch)
{
    // The window's surface goes when the window changes size.
    std::lock_guard hold(m_surfaceLock);
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface) {
        debugLog(std::string("cannot show pixels in the window: ") + SDL_GetError());
        return false;
    }
    const PictureFit fit = pictureFit();
    if (!fit.isWhole() && width > 0 && height > 0)
        return presentFitted(surface, argb, width, height, pitch, fit.picture)
            && SDL_UpdateWindowSurface(m_window) == 0;
    int w = std::min(width, surface->w);
    int h = std::min(height, surface->h);
    if (w <= 0 || h <= 0)
        return SDL_UpdateWindowSurface(m_window) == 0;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    int converted = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, argb, pitch, surface->format->format,
                                      surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return converted == 0 && SDL_UpdateWindowSurface(m_window) == 0;
}

std::uint32_t doubleClickTimeMs()
{
    // SDL counts its clicks with this hint, 500 ms when it is not set.
    const char* hint = SDL_GetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME);
    int ms = hint ? SDL_atoi(hint) : 0;
    return ms > 0 ? static_cast<std::uint32_t>(ms) : 500;
}

void postWindowMessage(const Window* window, std::uint32_t message, std::intptr_t param1, std::intptr_t param2)
{
    window_registry::post({window, message, param1, param2});
}

void endReportedFrame(FrameReport& report, const Window* window, int width, int height)
{
    Rect view{0, 0, width, height};
    if (window)
        view = window->pictureIn(width, height);
    report.endFrame(width, height,
                    {static_cast<float>(view.x), static_cast<float>(view.y), static_cast<float>(view.width),
                     static_cast<float>(view.height)},
                    nowMs());
}

} // namespace platform
