#include "platform/window/EventPump.h"

#include "platform/system/Clock.h"
#include "platform/window/Window.h"
#include "platform/window/WindowRegistry.h"

#include <SDL.h>
#include <algorithm>

namespace platform {

void EventPump::deliver(const WindowEvent& event)
{
    if (event.type == WindowEventType::Quit || (event.type == WindowEventType::DisplayChanged && event.windowId == 0)) {
        for (Window* window : window_registry::all())
            if (window_registry::live(window) && window->handler())
                window->handler()->handleEvent(*window, event);
        ++m_delivered;
        return;
    }
    Window* window = Window::fromId(event.windowId);
    if (window && (event.type == WindowEventType::Exposed || event.type == WindowEventType::Restored))
        window->noteExposed();
    if (!window || !window->handler())
        return;
    if (event.type == WindowEventType::FilesDropped && !window->acceptsDroppedFiles())
        return;
    window->handler()->handleEvent(*window, event);
    ++m_delivered;
}

void EventPump::deliverTo(const Window* target, WindowEventType type, std::uint32_t id, std::intptr_t param1,
                          std::intptr_t param2)
{
    Window* window = window_registry::live(target);
    if (!window)
        return;
    WindowEvent event;
    event.type = type;
    event.windowId = window->id();
    event.id = id;
    event.param1 = param1;
    event.param2 = param2;
    deliver(event);
}

void EventPump::translateAndDeliver(SDL_Event& event)
{
    m_events.clear();
    m_translator.translate(event, m_events);
    if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT)
        SDL_free(event.drop.file);
    for (const WindowEvent& windowEvent : m_events)
        deliver(windowEvent);
}

std::size_t EventPump::pump()
{
    m_delivered = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Event event;
        // The session's end goes before everything queued ahead of it, also
        // when it comes while an earlier event is handled: a paint or an
        // input handled first could hold the exit up for as long as it takes
        // (a first paint on a busy machine takes seconds), and the session
        // will not wait.
        for (;;) {
            SDL_PumpEvents();
            if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) != 1
                && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1)
                break;
            translateAndDeliver(event);
        }
    }
    for (const auto& posted : window_registry::takePosted())
        deliverTo(posted.window, WindowEventType::Posted, posted.message, posted.param1, posted.param2);
    for (const auto& due : window_registry::timers().takeDue(nowMs()))
        deliverTo(static_cast<const Window*>(due.owner), WindowEventType::Timer, due.id, 0, 0);
    return m_delivered;
}

bool EventPump::quitPending()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    // A caught signal becomes a queued quit only when the events are pumped.
    SDL_PumpEvents();
    return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
}

void EventPump::wait(std::uint32_t timeoutMs)
{
    std::uint64_t now = nowMs();
    if (auto next = window_registry::timers().nextDue())
        timeoutMs = static_cast<std::uint32_t>(std::min<std::uint64_t>(timeoutMs, *next > now ? *next - now : 0));
    if (timeoutMs == 0 || window_registry::hasPosted())
        return;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<std::uint32_t>(timeoutMs, 0x7fffffff)));
    else
        sleepMs(timeoutMs);
}

} // namespace platform
