/*
 * Drives the canvas from its own thread: step, perhaps present, then wait on a periodic timer. The
 * timer lives on the stack of run() and is lent to requestStop() through m_timer, guarded by
 * m_timerLock.
 */
#include "games/larder/engine/RenderThread.h"

#include "games/larder/engine/GameCanvas.h"
#include "oldengine/lang/Exception.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/FramePacer.h"
#include "platform/system/Clock.h"
#include "platform/system/DebugLog.h"
#include "platform/system/PeriodicTimer.h"

#include <string>

namespace larder {

RenderThread::RenderThread(GameCanvas* canvas) : m_canvas(canvas) { start(); }

bool RenderThread::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "RenderThread") || Thread::isInstanceOf(className);
}

// The flag is set before the timer is looked up, so a stop that arrives before run() has published
// its timer is still noticed there.
void RenderThread::requestStop()
{
    m_stop = true;
    std::lock_guard<std::mutex> hold(m_timerLock);
    if (m_timer)
        m_timer->cancel();
}

void RenderThread::run()
{
    m_id = std::this_thread::get_id();
    constexpr int32_t period = GameCanvas::kFramePeriodMs;
    platform::PeriodicTimer timer(period);
    {
        std::lock_guard<std::mutex> hold(m_timerLock);
        m_timer = &timer;
        // Catches a stop requested while m_timer was still null and nobody could cancel the timer.
        if (m_stop)
            timer.cancel();
    }
    sprite::FramePacer pacer(platform::timeGetTime(), period, sprite::FramePacer::Rebase::always);
    while (!m_stop) {
        int32_t wait = 0;
        try {
            lang::LiveObjectLock hold(m_canvas);
            if (!hold)
                break; // the canvas is being destroyed; its destructor stops this thread
            m_canvas->nextFrame();
            wait = pacer.stepDone(platform::timeGetTime());
            if (pacer.shouldPaint(wait)) {
                m_canvas->present();
                pacer.painted(wait, platform::timeGetTime());
            } else {
                pacer.notPainted(wait, platform::timeGetTime());
            }
        } catch (lang::Exception* error) {
            // The step is lost; the thread rests one period and goes on.
            platform::debugLog(std::string("GameCanvas: logic step lost: ") + error->getMessage().c_str());
            error->release();
            wait = period;
        }
        // Waits after the canvas lock has gone out of scope, so other threads can take it between
        // steps.
        sprite::waitForNextStep(timer, wait);
    }
    // Cleared under the lock before the timer is destroyed, so requestStop() cannot reach a dead
    // one.
    std::lock_guard<std::mutex> hold(m_timerLock);
    m_timer = nullptr;
}

} // namespace larder
