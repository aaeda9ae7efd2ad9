#pragma once
#include "platform/window/EventTranslator.h"

#include <cstdint>
#include <vector>

namespace platform {

class Window;

// The message loop's source: hands every window its events through its
// WindowHandler. Order within one pump: the window-system events, the
// session's end (Quit) ahead of all still waiting whenever it comes, then
// posted messages, then due timers. Runs without a display too (posted messages
// and timers only), driven by platform::nowMs().
class EventPump {
public:
    // Delivers everything waiting now; never blocks. Answers how many events
    // were delivered.
    std::size_t pump();
    // Waits until something may be waiting or timeoutMs passed; delivers nothing.
    void wait(std::uint32_t timeoutMs);
    // Whether the session asked the program to end (SIGTERM, SIGINT, a
    // log-out, the last window closed) and no loop has handled that yet.
    // Delivers nothing and leaves the request queued for the loop. For the
    // work before a loop runs, which checks between its long steps: call it
    // on the thread that started the video system.
    static bool quitPending();

private:
    void deliver(const WindowEvent& event);
    // One window-system event, translated; frees what SDL allocated for it.
    void translateAndDeliver(SDL_Event& event);
    // Posted messages and timers: for windows that may be gone by now.
    void deliverTo(const Window* target, WindowEventType type, std::uint32_t id, std::intptr_t param1,
                   std::intptr_t param2);

    EventTranslator m_translator;
    std::vector<WindowEvent> m_events;
    std::size_t m_delivered = 0;
};

} // namespace platform
