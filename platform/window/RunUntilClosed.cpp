/*
 * Alternates event delivery, raise requests and waits of at most 5 ms for as long as there is a
 * window.
 */
#include "platform/window/RunUntilClosed.h"

#include "platform/system/SingleInstance.h"
#include "platform/window/EventPump.h"
#include "platform/window/Window.h"

namespace platform {

void runUntilClosed(const std::function<Window*()>& window, SingleInstance& instance)
{
    EventPump events;
    while (window()) {
        events.pump();
        // Asked again because a delivered event may have closed the window.
        if (Window* open = window(); open && instance.takeRaiseRequest()) {
            open->restore();
            open->raise();
        }
        events.wait(5);
    }
}

} // namespace platform
