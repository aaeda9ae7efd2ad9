/*
 * Runs the top-level window: it creates the window, keeps a bitmap of the client's size that is
 * presented to it, and routes its events. handleEvent passes a posted message to the component it
 * names, input to the focused component and the rest to windowProc, which deals with activation,
 * size, closing and full-screen switches and leaves what remains to Component. The window exists
 * from create until close, so the methods here test for it before they use it. A full-screen
 * switch asked for on another thread comes back through the same path as a posted message.
 */
#include "games/larder/engine/Frame.h"

#include "games/larder/engine/Graphics.h"
#include "oldengine/window/FrameInput.h"
#include "platform/window/Display.h"
#include "platform/window/WindowEvent.h"

#include <cstdlib>

namespace larder {

namespace {

using platform::WindowEvent;
using platform::WindowEventType;

// The events whose x and y handleEvent moves into the focused component's space.
bool isMouse(WindowEventType type)
{
    return type == WindowEventType::MouseMove || type == WindowEventType::MouseDown || type == WindowEventType::MouseUp;
}

} // namespace

// The modes are asked for when they are needed rather than kept, so they are those of the display
// the window is on by then; without a window, display 0 counts.
Frame::Frame()
    : m_modeSource([this] { return window::displayFullScreenModes(m_window ? m_window->displayIndex() : 0); })
{
}

Frame::~Frame()
{
    // Members go in reverse order, the surface before the window, so an event sent while the
    // window is being destroyed would otherwise reach a frame already half gone.
    if (m_window)
        m_window->setHandler(nullptr);
}

bool Frame::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Frame") || Component::isInstanceOf(className);
}

void Frame::paintBackground(Graphics* g) { g->fillRect(0, 0, m_size.width, m_size.height, m_background.value); }

// A screen popup takes precedence over full, and the window starts hidden in each case, until
// setVisible shows it.
platform::WindowOptions Frame::windowOptions(bool full) const
{
    platform::WindowOptions options;
    options.width = clientWidth;
    options.height = clientHeight;
    options.content = platform::WindowContent::Software;
    options.visible = false;
    options.display = m_window ? m_window->displayIndex() : 0;
    if (full && !screenPopup)
        return window::fullScreenOptions(options, m_modeSource());
    options.maximisable = resizable;
    options.resizeGrip = resizable ? kGripSize : 0;
    if (!screenPopup)
        return window::windowedOptions(options, m_window.get());
    const platform::Rect screen = platform::displayBounds(options.display);
    options.x = screen.x;
    options.y = screen.y;
    options.width = screen.width;
    options.height = screen.height;
    return options;
}

bool Frame::create(Component*, const util::RectangleNM& bounds)
{
    // Negative sizes count as their absolute values; a negative width also
    // fits the frame into the work area.
    clientWidth = std::abs(bounds.width);
    clientHeight = std::abs(bounds.height);
    if (bounds.width < 0) {
        // Asked for -1920 by 1080 with a work area of 1920 by 1040, the client becomes 1920 by
        // 1040. An empty work area leaves the size as asked.
        const platform::Rect work = platform::usableBounds(0);
        if (work.width > 0 && work.height > 0) {
            clientWidth = std::min(clientWidth, work.width);
            clientHeight = std::min(clientHeight, work.height);
        }
    }
    setWindowThread();
    const platform::DisplayMode desktop = platform::desktopMode(0);
    // At any other colour depth, leaving full screen later takes force: setFullScreen refuses a
    // plain request while restoreDisplayMode is false.
    if (desktop.bitsPerPixel != 16 && desktop.bitsPerPixel != 24 && desktop.bitsPerPixel != 32)
        restoreDisplayMode = false;
    m_window = platform::Window::create(windowOptions(fullScreen), this);
    // The window's own options count, as full screen may have changed the size asked for. If no
    // window could be made, the windowed size still gives the components a surface, and create
    // answers false.
    const platform::WindowOptions& shown = m_window ? m_window->options() : windowOptions(false);
    m_bounds = util::RectangleNM(0, 0, shown.width, shown.height);
    resizeSurface(shown.width, shown.height);
    return m_window != nullptr;
}

// Replaces the bitmap even at an unchanged size, so a pointer got from surfaceBitmap before is no
// longer valid and the old picture is lost.
void Frame::resizeSurface(int32_t width, int32_t height)
{
    m_size.width = m_bounds.width = width;
    m_size.height = m_bounds.height = height;
    m_surface = std::make_unique<platform::gdi::Bitmap>(width, height);
}

void Frame::presentSurfaceNow()
{
    if (m_window && m_surface && m_visible)
        m_window->presentPixels(reinterpret_cast<const uint32_t*>(m_surface->pixels()), m_surface->width(),
                                m_surface->height(), m_surface->stride());
}

void Frame::setVisible(bool visible)
{
    // Set before painting, because presentSurfaceNow shows nothing while the flag is false.
    m_visible = visible;
    if (m_window) {
        if (visible)
            m_window->show();
        else
            m_window->hide();
    }
    if (visible)
        paintWindow();
}

// The flag changes only once the window has taken the new form, so a failed switch leaves the old
// state standing. Before create there is no window and the call just sets the flag, which create
// then reads.
void Frame::setFullScreen(bool on, bool force)
{
    if (on == fullScreen || screenPopup)
        return;
    // The window is the window thread's: a switch asked for on another
    // thread (the canvas's input or render thread) is made there.
    if (m_window && !onWindowThread()) {
        post(WMP_FULL_SCREEN, window::FullScreenRequest{on, force}.packed());
        return;
    }
    if (on) {
        if (m_window && !window::remakeFullScreen(*m_window, windowOptions(true)))
            return;
        fullScreen = true;
    } else {
        if (!restoreDisplayMode && !force)
            return;
        if (m_window && !m_window->reconfigure(windowOptions(false)))
            return;
        fullScreen = false;
    }
    repaint();
}

void Frame::exit() { post(WMP_EXIT); }

void Frame::close()
{
    // The hook runs first, while the window still exists.
    onDestroy();
    m_window.reset();
}

// When the window becomes active again, the component of this frame that holds the focus is told
// so by a posted message.
void Frame::onActivate(bool active)
{
    Component* focused = focusWindow();
    if (active && focused && focused != this && focused->frame() == this)
        focused->post(WMP_SET_FOCUS);
}

void Frame::setLocation(int32_t x, int32_t y)
{
    if (!m_window)
        return;
    // Moves the client area, not the outer border, to (x, y) and keeps its size.
    platform::Rect r = m_window->clientRect();
    r.x = x;
    r.y = y;
    m_window->setClientRect(r);
}

// The id is a component's address, or 0 for the frame. It is compared with the components now in
// the tree and never followed, so a message to one that has left the tree finds null and
// handleEvent drops it.
Component* Frame::findComponent(intptr_t id)
{
    if (id == 0 || id == reinterpret_cast<intptr_t>(this))
        return this;
    std::vector<Component*> pending(children());
    while (!pending.empty()) {
        Component* c = pending.back();
        pending.pop_back();
        if (reinterpret_cast<intptr_t>(c) == id)
            return c;
        pending.insert(pending.end(), c->children().begin(), c->children().end());
    }
    return nullptr;
}

void Frame::handleEvent(platform::Window&, const WindowEvent& event)
{
    if (event.type == WindowEventType::Posted) {
        if (Component* target = findComponent(event.param1))
            target->windowProc(event);
        return;
    }
    Component* focused = focusWindow();
    // Input goes to the frame itself when nothing has the focus, or when the focus is on the frame
    // or in another one.
    if (window::isFocusInput(event.type) && focused && focused != this && focused->frame() == this) {
        // A component's events arrive in its own coordinates.
        WindowEvent local = event;
        if (isMouse(event.type)) {
            // With the component's origin at (100, 50), a click at (130, 60) arrives as (30, 10).
            const platform::gdi::Point origin = focused->surfaceOrigin();
            local.x -= origin.x;
            local.y -= origin.y;
        }
        focused->windowProc(local);
        return;
    }
    windowProc(event);
}

intptr_t Frame::windowProc(const WindowEvent& event)
{
    switch (event.type) {
    case WindowEventType::Activated:
    case WindowEventType::Deactivated:
        // The game has one window: the focus it loses goes to another
        // program, which the frame is told of as well.
        m_active = event.type == WindowEventType::Activated;
        onActivate(m_active);
        return 0;
    case WindowEventType::Resized:
        // The surface stays while the client size does: the render thread
        // may be drawing on it.
        if (event.x != m_size.width || event.y != m_size.height)
            resizeSurface(event.x, event.y);
        // Repaints even when the size is unchanged and the surface was kept.
        refresh();
        return 0;
    case WindowEventType::Moved:
        m_bounds.x = event.x;
        m_bounds.y = event.y;
        return 0;
    case WindowEventType::Maximised:
        // A frame of fixed size can't grow to fill the screen, so maximising it means full screen
        // instead.
        if (!resizable)
            setFullScreen(true, false);
        return 0;
    case WindowEventType::CloseRequested:
    case WindowEventType::Quit: close(); return 0;
    case WindowEventType::Posted:
        if (event.id == WMP_EXIT) {
            close();
            return 0;
        }
        if (event.id == WMP_FULL_SCREEN) {
            // This runs on the window's thread, so setFullScreen now makes the switch rather than
            // posting it again.
            const auto request = window::FullScreenRequest::unpacked(event.param2);
            setFullScreen(request.on, request.force);
            return 0;
        }
        return Component::windowProc(event);
    default: return Component::windowProc(event);
    }
}

} // namespace larder
