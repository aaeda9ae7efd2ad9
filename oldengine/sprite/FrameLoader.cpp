#include "oldengine/sprite/FrameLoader.h"

#include "oldengine/lang/Exception.h"
#include "oldengine/lang/Thread.h"
#include "oldengine/sprite/LoaderHost.h"
#include "oldengine/sprite/StartSettings.h"
#include "oldengine/sprite/User.h"
#include "oldengine/window/Font.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/system/DebugLog.h"
#include "platform/system/Folders.h"
#include "platform/window/Window.h"

namespace sprite {

FrameLoader::FrameLoader(LoaderHost& host) : m_host(host) { window::process::setShuttingDown(false); }

FrameLoader::~FrameLoader()
{
    joinLoader();
    lang::release(user);
}

void FrameLoader::setProgramFolder()
{
    if (folder.isEmpty())
        folder = platform::programFolder().string().c_str();
}

void FrameLoader::setup(const lang::String& manifestName, const lang::String& registryName)
{
    setProgramFolder();
    lang::release(user);
    user = new User;
    user->setSaveFailureListener(m_host.saveFailureListener());
    user->open(registryName);
    window::Font::setDebugMode(user->getString("Debug", "").equals(kDebugCode));
    if (startFullScreen(*user, window::Font::getScreenDepth()) && !window::process::endPending())
        m_host.enterFullScreen();
    m_host.setupCanvas(folder, user, manifestName);
}

bool FrameLoader::initSound()
{
    const int32_t buffer = user ? user->getInt("MIXBUFFER", -1) : -1;
    const bool winmm = user && user->getInt("USEWINMM", 0) != 0;
    if (m_host.startSoundSystem(buffer, winmm))
        return true;
    // A busy device may come free after a pause; a session that ends
    // meanwhile starts no sound at all.
    if (!window::process::sleepUnlessEnding(3000))
        return false;
    if (m_host.startSoundSystem(buffer, winmm))
        return true;
    return m_host.startSoundSystem(buffer, true);
}

void FrameLoader::startLoading(lang::Runnable* body)
{
    // With the end pending, neither the sound nor the load starts: the
    // message loop takes the end first and closes as after a load.
    if (!idle || window::process::endPending())
        return;
    if (!initSound())
        platform::debugLog("no sound");
    if (window::process::endPending()) // it came while the sound started
        return;
    lang::release(loaderThread);
    idle = false;
    loaderThread = new lang::Thread(body);
    loaderThread->start();
}

void FrameLoader::loadNow()
{
    initSound();
    idle = false;
    run();
}

void FrameLoader::reset()
{
    lang::release(loaderThread);
    idle = true;
}

void FrameLoader::run()
{
    if (window::process::isShuttingDown())
        return;
    if (!m_host.canvasLoaded()) {
        try {
            if (!m_host.loadCanvas()) {
                if (platform::Window* own = m_host.loaderWindow())
                    platform::postWindowMessage(own, WMP_CLOSE);
                return;
            }
        } catch (lang::Exception* error) {
            // The canvas starts with whatever was loaded.
            platform::debugLog(std::string("FrameLoader: ") + error->getMessage().c_str());
            error->release();
        }
    }
    // A close during the load: the window is going, the canvas stays stopped.
    if (idle || window::process::isShuttingDown())
        return;
    m_host.startCanvas();
    m_host.showCanvas();
}

void FrameLoader::joinLoader()
{
    if (!loaderThread)
        return;
    loaderThread->join(0);
    lang::release(loaderThread);
}

void FrameLoader::recordCleanExit()
{
    window::process::setShuttingDown(true);
    if (user)
        user->setInt("NORMALEXIT", 1);
}

} // namespace sprite
