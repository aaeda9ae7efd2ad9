#pragma once
#include "oldengine/lang/ObjectLock.h"

#include <atomic>
#include <cstdint>

namespace lang {

// The loop of a canvas's input thread: hands the queued events to the
// canvas, then sleeps until more come or the idle wait ends, until stopped.
// A queued event holds a reference to its canvas, and it may be the last:
// each pass holds one of its own, so that releasing a handled event cannot
// destroy the canvas under the pass. Destroyed when the pass lets it go, the
// canvas has stopped the thread; one already being destroyed is stopping it.
template <class Canvas>
void runEventPasses(Canvas* canvas, const std::atomic<bool>& stop, int32_t idleWaitMs)
{
    while (!stop) {
        {
            LiveReference hold(canvas);
            if (!hold)
                return;
            canvas->processEvents();
        }
        if (stop)
            return;
        canvas->waitForEvents(idleWaitMs);
    }
}

} // namespace lang
