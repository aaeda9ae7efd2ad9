/*
 * Runs the event passes for a canvas on its own thread, which starts at construction.
 */
#include "games/larder/engine/InputThread.h"

#include "games/larder/engine/GameCanvas.h"
#include "oldengine/lang/EventPasses.h"

namespace larder {

InputThread::InputThread(GameCanvas* canvas) : m_canvas(canvas) { start(); }

bool InputThread::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "InputThread") || Thread::isInstanceOf(className);
}

void InputThread::run()
{
    // Stored before the passes begin, so isCurrentThread answers true inside them.
    m_id = std::this_thread::get_id();
    lang::runEventPasses(m_canvas, m_stop, kIdleWaitMs);
}

} // namespace larder
