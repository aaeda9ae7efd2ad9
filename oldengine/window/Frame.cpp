/*
 * Runs the top-level window: creates it, owns its graphics, routes its events, switches full
 * screen and repairs a lost device. Events enter at handleEvent, which passes posted messages to a
 * component by id and focus input to the focused component; the rest go to windowProc. A repair
 * runs from scheduleRepair through repairTick and isDeviceReady to RestoreDevice, and is repeated
 * by a timer until it succeeds. Device repair and full-screen switches are done under the
 * process-wide restore lock, while the shared lost flag has a lock of its own.
 */
#include "oldengine/window/Frame.h"

#include "oldengine/lang/ObjectLock.h"
#include "oldengine/window/FrameInput.h"
#include "oldengine/window/GraphicsWWinDX.h"
#include "oldengine/window/ImageWinDX.h"
#include "oldengine/window/LostDeviceFlag.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/d3d9/Types.h"
#include "platform/system/DebugLog.h"
#include "platform/window/WindowEvent.h"

#include <string>

namespace window {

namespace {

using platform::WindowEvent;
using platform::WindowEventType;

// The timer that retries a device repair.
constexpr uint32_t kRepairTimer = 0x510;
constexpr uint32_t kRepairIntervalMs = 100;

} // namespace

Frame::Frame()
    : m_modeSource([this] { return displayFullScreenModes(m_window ? m_window->displayIndex() : 0); })
{
}

Frame::~Frame()
{
    // The graphics were made on this window, so they are released before it is destroyed.
    disposeGraphics();
    m_window.reset();
}

bool Frame::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Frame") || Component::isInstanceOf(className);
}

void Frame::paintBackground(Graphics* g)
{
    g->color = m_background;
    g->fillRect(0, 0, m_bounds.width, m_bounds.height);
}

void Frame::setVisible(bool visible)
{
    // Kept even without a window, because isVisible answers from it until one exists.
    m_visible = visible;
    if (!m_window)
        return;
    if (visible)
        m_window->show();
    else
        m_window->hide();
}

bool Frame::isVisible() { return m_window ? m_window->isVisible() : m_visible; }

platform::WindowOptions Frame::windowOptions(bool fullScreen) const
{
    platform::WindowOptions options;
    options.width = m_clientWidth;
    options.height = m_clientHeight;
    // The window is made hidden; setVisible shows it.
    options.visible = false;
    options.content = platform::WindowContent::OpenGl;
    options.display = m_window ? m_window->displayIndex() : 0;
    return fullScreen ? fullScreenOptions(options, m_modeSource()) : windowedOptions(options, m_window.get());
}

bool Frame::create(Component* parent, const util::RectangleNM& bounds)
{
    (void)parent; // a frame is top-level; an owner window has no meaning here
    process::setWindowThread();
    // A width or height of zero or less keeps the client size already set.
    m_clientWidth = bounds.width > 0 ? bounds.width : m_clientWidth;
    m_clientHeight = bounds.height > 0 ? bounds.height : m_clientHeight;
    const int depth = platform::desktopMode(0).bitsPerPixel;
    // With any other desktop depth, setFullScreen later refuses to leave full screen unless it is
    // forced.
    if (depth != 16 && depth != 24 && depth != 32)
        m_bWindowedAllowed = false;
    m_window = platform::Window::create(windowOptions(m_bFullScreen), this);
    if (!m_window)
        return false;
    // The device takes seconds on a busy machine; an end asked for by then
    // is not kept waiting for it.
    if (process::endPending())
        return false;
    const platform::Rect client = m_window->clientRect();
    m_bounds = util::RectangleNM(client.x, client.y, client.width, client.height);
    m_size.width = client.width;
    m_size.height = client.height;
    // Asking for the graphics here makes the device during creation; the extra reference is given
    // back at once and m_graphics keeps its own.
    if (Graphics* graphics = getGraphics())
        graphics->release();
    return true;
}

Graphics* Frame::getGraphics()
{
    if (!m_graphics) {
        if (!m_window)
            return nullptr;
        // Images made by name from now on are drawn through textures.
        ImageWinDX::installFactory();
        m_graphics = new GraphicsWWinDX(m_window.get());
        m_graphics->setLostDeviceFlag(&LostDeviceFlag::instance());
        m_graphics->createDXDevice(!m_bFullScreen, false);
    }
    // This reference is the caller's to release, apart from the one that m_graphics holds.
    m_graphics->addRef();
    return m_graphics;
}

void Frame::disposeGraphics() { lang::release(m_graphics); }

void Frame::drawWholeNextPaint()
{
    // A threaded canvas paints on its render thread, under the restore lock.
    lang::ObjectLock lock(&process::restoreLock(), true);
    if (m_graphics)
        m_graphics->drawWholeNextPaint();
}

void Frame::releaseDeviceResources()
{
    if (m_graphics)
        m_graphics->releaseDeviceResources(false);
}

void Frame::onSize(int32_t width, int32_t height)
{
    // The component never grows past the client size: with a client of 800 x 600, a window resized
    // to 1920 x 1080 still reports 800 x 600.
    Component::onSize(std::min(width, m_clientWidth), std::min(height, m_clientHeight));
}

bool Frame::acceptsWindowSize(int32_t width, int32_t height, bool minimised) const
{
    // A minimised window passes at any size; otherwise the Resized case would try to set it back
    // to its client size.
    return minimised || (width >= m_clientWidth && height >= m_clientHeight);
}

Component* Frame::inputTarget()
{
    Component* focused = focusWindow();
    // The focus may lie in a component outside this frame, so its parents are followed upwards; if
    // they do not lead here, or nothing has the focus, the frame takes the input itself.
    for (Component* c = focused; c; c = c->getParent())
        if (c == this)
            return focused;
    return this;
}

void Frame::handleEvent(platform::Window&, const WindowEvent& event)
{
    // A non-zero param1 is a component id. If that component no longer exists the message is
    // dropped, and a zero id leaves the message to the frame.
    if (event.type == WindowEventType::Posted && event.param1 != 0) {
        if (Component* target = Component::byId(event.param1))
            target->windowProc(event);
        return;
    }
    if (isFocusInput(event.type)) {
        Component* target = inputTarget();
        if (target != this && event.type != WindowEventType::CaptureLost) {
            WindowEvent local = event;
            // Positions are made relative to the target: with its bounds at (100, 50), an event at
            // (120, 80) arrives as (20, 30). The shift is made on a copy, as the event is const.
            local.x -= target->getBounds().x;
            local.y -= target->getBounds().y;
            target->windowProc(local);
            return;
        }
        target->windowProc(event);
        return;
    }
    windowProc(event);
}

intptr_t Frame::windowProc(const WindowEvent& event)
{
    switch (event.type) {
    case WindowEventType::Activated:
    case WindowEventType::Deactivated:
        m_active = event.type == WindowEventType::Activated;
        platform::traceLog(std::string("WM_ACTIVATE: active = ") + (m_active ? "1" : "0"));
        onActivate(m_active);
        return 0;
    case WindowEventType::Resized:
        if (!acceptsWindowSize(event.x, event.y, m_window && m_window->isMinimised()) && m_window) {
            // Too small: the window goes back to its client size.
            platform::Rect client = m_window->clientRect();
            client.width = m_clientWidth;
            client.height = m_clientHeight;
            m_window->setClientRect(client);
            return 0;
        }
        onSize(event.x, event.y);
        drawWholeNextPaint();
        refresh();
        return 0;
    case WindowEventType::Moved:
        m_bounds.x = event.x;
        m_bounds.y = event.y;
        onWindowPosChanged();
        return 0;
    case WindowEventType::Exposed:
        // Where the window was covered it has lost its picture, and a paint
        // may show only what changed: this one shows the whole.
        drawWholeNextPaint();
        return Component::windowProc(event);
    case WindowEventType::Minimised: onWindowPosChanged(); return 0;
    case WindowEventType::Restored:
        drawWholeNextPaint();
        onWindowPosChanged();
        return 0;
    // Maximising is taken as a request for full screen.
    case WindowEventType::Maximised: setFullScreen(true, false); return 0;
    case WindowEventType::CloseRequested:
    case WindowEventType::Quit: close(); return 0;
    case WindowEventType::DisplayChanged: setDisplayChanged(true); return 0;
    case WindowEventType::Timer:
        if (event.id == kRepairTimer)
            repairTick();
        return 0;
    case WindowEventType::Posted:
        if (event.id == WMP_EXIT) {
            // Runs before close, while the window and graphics still exist.
            onExit();
            close();
            return 0;
        }
        if (event.id == WMP_FULL_SCREEN) {
            const auto request = FullScreenRequest::unpacked(event.param2);
            setFullScreen(request.on, request.force);
            return 0;
        }
        if (event.id == WMP_LOST_DEVICE) {
            platform::traceLog("WMP_LOST_DEVICE");
            if (!process::isShuttingDown())
                scheduleRepair();
            return 0;
        }
        return Component::windowProc(event);
    default: return Component::windowProc(event);
    }
}

void Frame::scheduleRepair()
{
    // While one repair is under way, further lost-device messages start no second one.
    if (m_repairScheduled || !m_window)
        return;
    m_repairScheduled = true;
    // Tried once now and then every 100 ms by a timer: the window thread
    // keeps handling its messages meanwhile.
    repairTick();
}

void Frame::repairTick()
{
    bool ready;
    {
        lang::ObjectLock lock(&process::restoreLock(), true);
        // Shutting down counts as ready so that the timer is stopped instead of retrying for a
        // device that will not be restored.
        ready = process::isShuttingDown() || isDeviceReady();
    }
    if (ready) {
        m_repairScheduled = false;
        // The restore lock has been let go by now, so the repaint is asked for without holding it.
        if (m_window)
            m_window->killTimer(kRepairTimer);
        repaint();
    } else if (m_window) {
        m_window->setTimer(kRepairTimer, kRepairIntervalMs);
    }
}

bool Frame::isDeviceReady()
{
    // A minimised window ends the repair without a restore, and the lost flag keeps its value.
    if (m_window && m_window->isMinimised())
        return true;
    LostDeviceFlag& flag = LostDeviceFlag::instance();
    lang::ObjectLock guard(&flag, true);
    if (flag.lost) {
        // repairTick and RestoreDeviceIfMainThread already hold this lock when they call, so it
        // must allow the same thread to take it again.
        lang::ObjectLock lock(&process::restoreLock(), true);
        if (!RestoreDevice())
            return false;
        // Cleared only after a successful restore; a failure leaves the flag set and the next tick
        // tries again.
        flag.lost = false;
        platform::traceLog("Lost Device has been successfully restored!!");
    }
    return true;
}

bool Frame::RestoreDevice()
{
    platform::traceLog("Entering Frame::RestoreDevice");
    if (process::isSleeping()) {
        platform::traceLog("Frame::RestoreDevice(), computer is sleeping");
        return false;
    }
    if (process::isShuttingDown()) {
        platform::traceLog("Frame::RestoreDevice(), computer is exiting");
        return false;
    }
    // Without graphics there is no device to restore, which counts as success.
    if (!m_graphics)
        return true;
    lang::ObjectLock lock(&process::restoreLock(), true);
    // While another window is in front the device stays lost: no attempt is
    // counted towards re-creating it until the game is in front again or the
    // display settings changed.
    if (!m_active && !m_bDisplayChanged && m_graphics->testCooperativeLevel(true) == platform::d3d9::kDeviceLost)
        return false;
    platform::traceLog(std::string("Frame::RestoreDevice(), fullScreen = ") + (m_bFullScreen ? "1" : "0"));
    const int result = m_graphics->RestoreDevice(!m_bFullScreen);
    platform::traceLog(std::string("Frame::RestoreDevice(), success = ")
                       + (platform::d3d9::succeeded(result) ? "1" : "0"));
    // After enough failed tries the device is made anew instead of reset. With a count of 9 the
    // method still returns false and the timer brings another try; from 10 on it releases the
    // resources, clears the lost flag and re-creates the device.
    if (result == platform::d3d9::kDeviceLost && m_graphics->getCoopTries() >= 10) {
        m_graphics->releaseDeviceResources(false);
        {
            lang::ObjectLock guard(&LostDeviceFlag::instance(), true);
            LostDeviceFlag::instance().lost = false;
        }
        m_graphics->recreateDevice(true);
        m_bDisplayChanged = false;
        return true;
    }
    if (platform::d3d9::succeeded(result))
        m_bDisplayChanged = false;
    return platform::d3d9::succeeded(result);
}

void Frame::RestoreDeviceIfMainThread()
{
    // On another thread this does nothing, not even set the flag.
    if (!process::onWindowThread() || process::isShuttingDown())
        return;
    {
        lang::ObjectLock lock(&process::restoreLock(), true);
        LostDeviceFlag& flag = LostDeviceFlag::instance();
        lang::ObjectLock guard(&flag, true);
        // Set on purpose: with the flag clear, isDeviceReady would return true at once and the
        // device would not be adapted to the changed window.
        flag.lost = true;
        platform::traceLog("Forcing Restored Device in RestoreDeviceIfMainThread()");
        if (isDeviceReady())
            return;
    }
    // Not ready yet: the repair goes on from the message loop, never in a
    // busy loop on this thread.
    scheduleRepair();
}

void Frame::setFullScreen(bool on, bool force)
{
    if (on == m_bFullScreen)
        return;
    // The window is the window thread's: a switch asked for on another
    // thread (a threaded canvas's input) is made there.
    if (m_window && !process::onWindowThread()) {
        // The call returns before the switch is made, so m_bFullScreen still has its old value
        // until windowProc handles the message.
        post(WMP_FULL_SCREEN, FullScreenRequest{on, force}.packed());
        return;
    }
    platform::traceLog("Entering setFullScreen()");
    if (on) {
        platform::traceLog("About to set fullscreen to true...");
        lang::ObjectLock lock(&process::restoreLock(), true);
        if (m_window && !remakeFullScreen(*m_window, windowOptions(true))) {
            platform::traceLog("Leaving setFullScreen()");
            return;
        }
        // Set only once the window has changed, so a failure leaves the old mode standing, and
        // before the restore, because RestoreDevice passes this flag on to the device.
        m_bFullScreen = true;
        platform::traceLog("setFullScreen() to 1");
        RestoreDeviceIfMainThread();
    } else {
        if (!m_bWindowedAllowed && !force)
            return;
        // The frame's own lock is taken before the restore lock; code that needs both must keep
        // this order, or two threads could wait for each other.
        lang::ObjectLock own(this, true);
        lang::ObjectLock lock(&process::restoreLock(), true);
        platform::traceLog("About to leave Full Screen mode");
        if (m_window && !m_window->reconfigure(windowOptions(false)))
            return;
        m_bFullScreen = false;
        RestoreDeviceIfMainThread();
    }
    // The window stays the same system window, so the device and all it
    // holds stay too; the picture is drawn whole at its new size.
    drawWholeNextPaint();
    repaint();
    platform::traceLog("Leaving setFullScreen()");
}

void Frame::exit()
{
    // Only posts the request; onExit and close run later, when windowProc receives WMP_EXIT.
    if (m_window)
        platform::postWindowMessage(m_window.get(), WMP_EXIT);
}

void Frame::close()
{
    // A second call ends here, since the first one has reset the window.
    if (!m_window)
        return;
    // Called first, while the window and graphics can still be used; the graphics then go before
    // the window they draw on.
    onDestroy();
    disposeGraphics();
    m_window.reset();
}

void Frame::onActivate(bool active)
{
    Component* focused = focusWindow();
    if (!active || !focused || focused == this)
        return;
    // The focus is handed back only to a component below this frame, and by a posted message, so
    // it arrives after the activation has been handled.
    for (Component* c = focused->getParent(); c; c = c->getParent())
        if (c == this) {
            focused->post(WMP_SET_FOCUS);
            return;
        }
}

void Frame::setLocation(int32_t x, int32_t y)
{
    if (!m_window)
        return;
    // The client size is read back and passed on unchanged, so only the position moves. m_bounds
    // is not set here but when windowProc receives a Moved event.
    platform::Rect client = m_window->clientRect();
    client.x = x;
    client.y = y;
    m_window->setClientRect(client);
}

} // namespace window
