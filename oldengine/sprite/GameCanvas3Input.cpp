// The window's input: queued as it comes, then dispatched one event at a
// time to the routing operations.
#include "oldengine/lang/Exception.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/Font.h"
#include "platform/system/DebugLog.h"

namespace sprite {

// The answer is postEvent's: false when the event was not queued. The coordinates are left unused
// here, since the routing reads them from the event itself.
bool GameCanvas3::mouseDown(window::Event* e, int32_t, int32_t) { return postEvent(e); }
bool GameCanvas3::mouseUp(window::Event* e, int32_t, int32_t) { return postEvent(e); }
bool GameCanvas3::mouseMove(window::Event* e, int32_t, int32_t) { return postEvent(e); }
bool GameCanvas3::mouseDrag(window::Event* e, int32_t, int32_t) { return postEvent(e); }

bool GameCanvas3::keyDown(window::Event* e, int32_t key)
{
    // Esc goes on to the frame, which leaves full screen with it.
    if (!running || key == 27)
        return false;
    return postEvent(e);
}

bool GameCanvas3::keyUp(window::Event* e, int32_t) { return postEvent(e); }

// Unlike the pointer and key handlers this does not queue: a String as the source is run as a
// command before the call returns. The answer is true even when there was nothing to run.
bool GameCanvas3::receive(window::Event* event)
{
    if (event && event->source && event->source->isInstanceOf("String"))
        handleAction(event->target, *static_cast<lang::String*>(event->source));
    return true;
}

// The tests run from left to right, so a null event, or one that comes while the canvas is not
// running, never reaches the queue.
bool GameCanvas3::postEvent(window::Event* event) { return event && running && eventQueue.post(event); }

void GameCanvas3::waitForEvents(int32_t milliseconds) { eventQueue.waitFor(milliseconds); }

void GameCanvas3::processEvents()
{
    // A null from take ends the loop. The event is released below even when its handler throws a
    // lang::Exception.
    while (auto* event = static_cast<window::Event*>(eventQueue.take())) {
        // Handlers run under the canvas monitor, never beside a logic step
        // or a paint.
        lang::ObjectLock hold(this, true);
        // dispatchEvent has no parameter and reads the event from this member.
        currentEvent = event;
        try {
            dispatchEvent();
        } catch (lang::Exception* error) {
            // Catching inside the loop costs only the failed event; the next one is still
            // dispatched.
            platform::debugLog(std::string("GameCanvas3: event dropped: ") + error->getMessage().c_str());
            error->release();
        }
        // Cleared before the release, so that the member does not point at an event already given
        // back.
        currentEvent = nullptr;
        event->release();
        ++eventsHandled;
    }
}

bool GameCanvas3::dispatchEvent()
{
    window::Event* e = currentEvent;
    if (!e)
        return true;
    lang::Object* sender = nullptr;
    lang::String command;
    bool act = false;
    switch (e->id) {
    case window::Event::mousePressed: act = mousePressed(e, sender, command); break;
    case window::Event::mouseMoved:
    case window::Event::mouseDragged: act = mouseMoved(e, sender, command); break;
    case window::Event::mouseReleased: act = mouseReleased(e, sender, command); break;
    case window::Event::keyTyped:
        // In debug mode key 1112 switches the pause, and while it is on 1039 or 1040 moves on by
        // one frame. The key still goes to keyTyped below.
        if (window::Font::isDebugMode()) {
            if (e->key == 1112)
                debugPaused = !debugPaused;
            else if (debugPaused && (e->key == 1039 || e->key == 1040))
                nextFrame();
        }
        act = keyTyped(e, sender, command);
        break;
    case window::Event::keyReleased: act = keyReleased(e, sender, command); break;
    case window::Event::command:
        if (e->source && e->source->isInstanceOf("String"))
            handleAction(e->target, *static_cast<lang::String*>(e->source));
        break;
    default: break;
    }
    if (act)
        handleAction(sender, command);
    // A routing operation may hand over a sender with a reference and still answer false, as
    // mouseReleased does at a modal dialog, so the release must stand outside the test of act.
    lang::release(sender);
    return true;
}

} // namespace sprite
