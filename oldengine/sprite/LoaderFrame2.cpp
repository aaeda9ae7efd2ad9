#include "oldengine/sprite/LoaderFrame2.h"

#include "oldengine/lang/Exception.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/Thread.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/StartSettings.h"
#include "oldengine/sprite/User.h"
#include "oldengine/window/AudioClip.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Font.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/system/DebugLog.h"
#include "platform/system/Folders.h"
#include "platform/window/Window.h"
#include "platform/window/WindowEvent.h"

namespace sprite {

LoaderFrame2::LoaderFrame2() { window::process::setShuttingDown(false); }

LoaderFrame2::~LoaderFrame2()
{
    if (loaderThread)
        loaderThread->join(0);
    lang::release(loaderThread);
    lang::release(canvas);
    lang::release(user);
}

bool LoaderFrame2::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "LoaderFrame2") || Frame::isInstanceOf(className)
        || Runnable::isInstanceOf(className);
}

void LoaderFrame2::setProgramFolder()
{
    if (folder.isEmpty())
        folder = platform::programFolder().string().c_str();
}

void LoaderFrame2::setup(GameCanvas3* gameCanvas, const lang::String& manifestName, const lang::String& registryName)
{
    setProgramFolder();
    lang::release(user);
    user = new User;
    user->open(registryName);
    window::Font::setDebugMode(user->getString("Debug", "").equals(kDebugCode));
    if (startFullScreen(*user, window::Font::getScreenDepth()))
        setFullScreen(true, false);
    gameCanvas->setup(folder, user, manifestName, -1);
    setCanvas(gameCanvas);
}

void LoaderFrame2::setCanvas(GameCanvas3* gameCanvas)
{
    if (canvas) {
        canvas->stop();
        canvas->stopAll();
        lang::release(canvas);
    }
    lang::release(loaderThread);
    idle = true;
    if (gameCanvas)
        gameCanvas->addRef();
    canvas = gameCanvas;
    onCanvasSet();
}

bool LoaderFrame2::initSound()
{
    const int32_t buffer = user ? user->getInt("MIXBUFFER", -1) : -1;
    const bool winmm = user && user->getInt("USEWINMM", 0) != 0;
    if (window::AudioClip::initSound(getFrameWindow(), buffer, winmm))
        return true;
    lang::Thread::sleep(3000);
    if (window::AudioClip::initSound(getFrameWindow(), buffer, winmm))
        return true;
    return window::AudioClip::initSound(getFrameWindow(), buffer, true);
}

void LoaderFrame2::startLoading()
{
    if (!idle)
        return;
    initSound();
    lang::release(loaderThread);
    idle = false;
    loaderThread = new lang::Thread(this);
    loaderThread->start();
}

void LoaderFrame2::loadNow()
{
    initSound();
    idle = false;
    run();
}

void LoaderFrame2::stopCanvas()
{
    if (canvas)
        canvas->stop();
    idle = true;
}

void LoaderFrame2::showCanvas()
{
    lang::ObjectLock lock(&window::process::restoreLock(), true);
    m_bShowFrame = false;
    platform::debugLog("Hiding Frame, showing Canvas...");
}

void LoaderFrame2::run()
{
    if (!canvas || window::process::isShuttingDown())
        return;
    if (!canvas->loadDone) {
        try {
            if (!canvas->initSound() || !canvas->load()) {
                if (platform::Window* own = getFrameWindow())
                    platform::postWindowMessage(own, WMP_CLOSE);
                return;
            }
        } catch (lang::Exception* error) {
            // The canvas starts with whatever was loaded.
            platform::debugLog(std::string("LoaderFrame2: ") + error->getMessage().c_str());
            error->release();
        }
    }
    if (idle)
        return;
    canvas->setCursor(window::Cursor::arrowCursor);
    canvas->start();
    showCanvas();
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
        Frame::close();
        return 0;
    }
    return Frame::windowProc(event);
}

bool LoaderFrame2::keyDown(window::Event*, int32_t key)
{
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
    platform::debugLog("LoaderFrame2::repaint");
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
        setFullScreen(true, false);
        minimisedByDeactivate = false;
    }
}

bool LoaderFrame2::RestoreDevice()
{
    const bool repaired = Frame::RestoreDevice();
    if (canvas)
        canvas->dirty = true;
    return repaired;
}

void LoaderFrame2::exit()
{
    window::process::setShuttingDown(true);
    if (user)
        user->setInt("NORMALEXIT", 1);
    Frame::exit();
}

void LoaderFrame2::close()
{
    if (canvas)
        canvas->exit();
}

void LoaderFrame2::onDestroy()
{
    stopCanvas();
    if (loaderThread) {
        loaderThread->join(0);
        lang::release(loaderThread);
    }
    if (canvas)
        canvas->stopAll();
    disposeGraphics();
    window::AudioClip::closeSoundSystem();
}

void LoaderFrame2::onActivate(bool active)
{
    platform::Window* own = getFrameWindow();
    if (m_bFullScreen && !active && own) {
        const bool wasVisible = own->isVisible();
        setFullScreen(false, true);
        own->minimise();
        if (!wasVisible)
            own->hide();
        minimisedByDeactivate = true;
    }
    Frame::onActivate(active);
}

} // namespace sprite
