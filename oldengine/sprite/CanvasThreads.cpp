/*
 * Runs the two loops that drive a threaded canvas. The render loop locks the canvas, does one
 * logic step, paints if the pacer allows, then unlocks and waits on a periodic timer. The input
 * loop is left to lang::runEventPasses. Both watch a stop flag set from outside, and the render
 * thread's timer is shared with requestStop under m_timerLock.
 */
#include "oldengine/sprite/CanvasThreads.h"

#include "oldengine/lang/Exception.h"
#include "oldengine/lang/EventPasses.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/FramePacer.h"
#include "platform/system/Clock.h"
#include "platform/system/DebugLog.h"
#include "platform/system/PeriodicTimer.h"

#include <string>

namespace sprite {

// The new thread may run before the constructor returns, so m_canvas is set before start.
GameCanvas3::RenderThread::RenderThread(GameCanvas3* canvas) : m_canvas(canvas) { start(); }

bool GameCanvas3::RenderThread::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "RenderThread") || Thread::isInstanceOf(className);
}

bool GameCanvas3::RenderThread::isCurrentThread() const { return m_id.load() == std::this_thread::get_id(); }

void GameCanvas3::RenderThread::requestStop()
{
    // The flag is set before the lock is taken. If run has not published its timer yet, it finds
    // the flag when it does and cancels the timer itself.
    m_stop = true;
    std::lock_guard<std::mutex> hold(m_timerLock);
    if (m_timer)
        m_timer->cancel();
}

void GameCanvas3::RenderThread::run()
{
    m_id = std::this_thread::get_id();
    platform::PeriodicTimer timer(kFrameMs);
    {
        std::lock_guard<std::mutex> hold(m_timerLock);
        m_timer = &timer;
        if (m_stop)
            timer.cancel();
    }
    FramePacer pacer(platform::timeGetTime(), kFrameMs);
    while (!m_stop) {
        int32_t wait = 0;
        try {
            // Held for the try block only, so other threads can take the canvas during the wait.
            lang::LiveObjectLock hold(m_canvas);
            if (!hold)
                break; // the canvas is being destroyed; its destructor stops this thread
            if (!isDebugPaused())
                m_canvas->nextFrame();
            wait = pacer.stepDone(platform::timeGetTime());
            if (pacer.shouldPaint(wait) && m_canvas->paintIfAllowed())
                pacer.painted(wait, platform::timeGetTime());
            else
                pacer.notPainted(wait, platform::timeGetTime());
            m_canvas->writeHeldReport();
        } catch (lang::Exception* error) {
            // The step is lost; the thread rests one period and goes on.
            platform::debugLog(std::string("GameCanvas3: logic step lost: ") + error->getMessage().c_str());
            error->release();
            wait = kFrameMs;
        }
        waitForNextStep(timer, wait);
    }
    // The timer is a local of this function; clearing the pointer under the lock keeps requestStop
    // from cancelling a destroyed timer.
    std::lock_guard<std::mutex> hold(m_timerLock);
    m_timer = nullptr;
}

GameCanvas3::InputThread::InputThread(GameCanvas3* canvas) : m_canvas(canvas) { start(); }

bool GameCanvas3::InputThread::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "InputThread") || Thread::isInstanceOf(className);
}

void GameCanvas3::InputThread::run()
{
    m_id = std::this_thread::get_id();
    lang::runEventPasses(m_canvas, m_stop, kIdleWaitMs);
}

} // namespace sprite
