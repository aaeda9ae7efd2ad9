// The full-screen transition between screens: it captures the screen, and
// pointer input waits until it has finished.
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/TransitionBase.h"
#include "oldengine/window/Frame.h"
#include "oldengine/window/Graphics.h"
#include "platform/system/DebugLog.h"

namespace sprite {

void GameCanvas3::setScreenTransition(TransitionBase* transition)
{
    if (isThreaded() && transition) {
        platform::debugLog("GameCanvas3: the threaded canvas runs no screen transitions; screens switch at once");
        return;
    }
    lang::ObjectLock hold(this, true);
    if (transition)
        transition->addRef();
    lang::release(screenTransition);
    screenTransition = transition;
}

void GameCanvas3::startScreenTransition(TransitionBase* transition)
{
    setScreenTransition(transition);
    dirty = true;
}

bool GameCanvas3::screenTransitionRunning()
{
    return screenTransition && !screenTransition->finished && !screenTransition->needsCapture();
}

bool GameCanvas3::inputBlocked() { return screenTransition && !screenTransition->finished; }

void GameCanvas3::captureScreen(window::Graphics* g)
{
    const int32_t layer = screenTransition->captureState;
    window::Frame* owner = frame();
    const int32_t width = owner ? owner->m_clientWidth : getSize().width;
    const int32_t height = owner ? owner->m_clientHeight : getSize().height;
    // A window without area has nothing to copy: the transition runs
    // without a picture rather than wait for one.
    if (!screenTransition->captureScreen(g, 0, 0, width, height))
        screenTransition->nextCapture();
    onScreenCaptured(layer);
    if (!screenTransition->needsCapture())
        screenTransition->reset();
}

} // namespace sprite
