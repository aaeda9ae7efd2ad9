/*
 * Passes window events on to the canvas and does for the loader what it asks of its host. setup
 * installs the canvas, startLoading hands this frame to the loader, and run lets the loader work,
 * which calls back through the private host methods and showCanvas. close only asks the canvas to
 * exit; the window itself goes when the exit message arrives, and onDestroy then shuts the game
 * down. The frame keeps one counted reference on the canvas, taken in setCanvas.
 */
#include "oldengine/sprite/LoaderFrame2.h"

#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/window/AudioClip.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/system/DebugLog.h"
#include "platform/window/Window.h"
#include "platform/window/WindowEvent.h"

namespace sprite {

LoaderFrame2::LoaderFrame2() = default;

LoaderFrame2::~LoaderFrame2()
{
    // The loader thread works on the canvas, so it has to end before the reference is given up.
    loader.joinLoader();
    lang::release(canvas);
}

bool LoaderFrame2::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "LoaderFrame2") || Frame::isInstanceOf(className)
        || Runnable::isInstanceOf(className);
}

void LoaderFrame2::setup(GameCanvas3* gameCanvas, const lang::String& manifestName, const lang::String& registryName)
{
    setCanvas(gameCanvas);
    loader.setup(manifestName, registryName);
}

void LoaderFrame2::setupCanvas(const lang::String& folder, User* user, const lang::String& manifestName)
{
    if (canvas)
        canvas->setup(folder, user, manifestName, -1);
}

void LoaderFrame2::setCanvas(GameCanvas3* gameCanvas)
{
    if (canvas) {
        canvas->stop();
        canvas->stopAll();
        lang::release(canvas);
    }
    // The loader's state belongs to the canvas just dropped, so it starts afresh for the new one.
    loader.reset();
    if (gameCanvas)
        gameCanvas->addRef();
    canvas = gameCanvas;
    onCanvasSet();
}

bool LoaderFrame2::initSound() { return loader.initSound(); }

bool LoaderFrame2::startSoundSystem(int32_t mixBuffer, bool winmm)
{
    return window::AudioClip::initSound(getFrameWindow(), mixBuffer, winmm);
}

void LoaderFrame2::startLoading() { loader.startLoading(this); }

void LoaderFrame2::loadNow() { loader.loadNow(); }

void LoaderFrame2::stopCanvas()
{
    if (canvas)
        canvas->stop();
    loader.stop();
}

void LoaderFrame2::showCanvas()
{
    // Runs on the loader thread, so the flag changes under the same lock that onExit takes for its
    // screen switch.
    lang::ObjectLock lock(&window::process::restoreLock(), true);
    m_bShowFrame = false;
    platform::traceLog("Hiding Frame, showing Canvas...");
}

void LoaderFrame2::run()
{
    if (canvas)
        loader.run();
}

// Needs a canvas, as do loadCanvas and startCanvas; run checks for one before it enters the
// loader.
bool LoaderFrame2::canvasLoaded() { return canvas->loadDone; }

// The load is not tried when the sound set-up fails.
bool LoaderFrame2::loadCanvas() { return canvas->initSound() && canvas->load(); }

void LoaderFrame2::startCanvas()
{
    canvas->setCursor(window::Cursor::arrowCursor);
    canvas->start();
}

intptr_t LoaderFrame2::windowProc(const platform::WindowEvent& event)
{
    using platform::WindowEventType;
    if (event.type == WindowEventType::Posted && event.id == WMP_CLOSE) {
        close();
        return 0;
    }
    if (event.type == WindowEventType::Posted && event.id == WMP_EXIT) {
        // The exit message destroys the window after leaving full screen.
        onExit();
        // Names the base class on purpose: this class's own close would only ask the canvas to
        // exit again and leave the window standing.
        Frame::close();
        return 0;
    }
    return Frame::windowProc(event);
}

bool LoaderFrame2::keyDown(window::Event*, int32_t key)
{
    // 27 is the Esc key; in windowed mode it is left unhandled.
    if (!m_bFullScreen || key != 27)
        return false;
    setFullScreen(false, false);
    return true;
}

void LoaderFrame2::onExit()
{
    lang::ObjectLock lock(&window::process::restoreLock(), true);
    if (m_bFullScreen)
        setFullScreen(false, true);
}

void LoaderFrame2::repaint()
{
    platform::traceLog("LoaderFrame2::repaint");
    Frame::repaint();
    if (canvas)
        canvas->dirty = true;
}

void LoaderFrame2::onWindowPosChanged()
{
    platform::Window* own = getFrameWindow();
    if (own && own->isMinimised()) {
        if (canvas)
            canvas->onMinimised();
    } else if (minimisedByDeactivate && own && own->isVisible()) {
        // Undoes what onActivate did: the window is back on screen after losing full screen to a
        // deactivation. The flag is cleared so that later moves don't switch the mode again.
        setFullScreen(true, false);
        minimisedByDeactivate = false;
    }
}

bool LoaderFrame2::RestoreDevice()
{
    const bool repaired = Frame::RestoreDevice();
    // Marked whether or not the repair succeeded, so the canvas draws itself anew.
    if (canvas)
        canvas->dirty = true;
    return repaired;
}

void LoaderFrame2::exit()
{
    loader.recordCleanExit();
    Frame::exit();
}

void LoaderFrame2::close()
{
    if (canvas)
        canvas->exit();
}

void LoaderFrame2::onDestroy()
{
    // The order matters: the canvas and loader are told to stop, the loader thread is waited for,
    // and only then do the canvas's remaining activities, the graphics and the sound system go,
    // since the thread may use them until it ends.
    stopCanvas();
    loader.joinLoader();
    if (canvas)
        canvas->stopAll();
    disposeGraphics();
    window::AudioClip::closeSoundSystem();
}

void LoaderFrame2::onActivate(bool active)
{
    platform::Window* own = getFrameWindow();
    // A deactivation the window has answered already (the player brought it
    // straight back) leaves it as it is, and a window the manager minimised
    // is not asked again: that request could reach the manager after the
    // player brought the window back.
    if (m_bFullScreen && !active && own && !own->hasKeyboardFocus()) {
        // Both states are read before leaving full screen, because that switch can change them.
        const bool wasVisible = own->isVisible();
        const bool wasMinimised = own->isMinimised();
        setFullScreen(false, true);
        if (!wasMinimised)
            own->minimise();
        // A window that was hidden before the switch is hidden again.
        if (!wasVisible)
            own->hide();
        minimisedByDeactivate = true;
    }
    Frame::onActivate(active);
}

} // namespace sprite
