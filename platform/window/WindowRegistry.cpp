/*
 * Keeps the process-wide lists that windows and the event pump share. One mutex guards the window
 * list and the message queue, the capture id is a separate atomic, and the timers carry their own
 * lock. A message may outlast its window, so its address has to go through live, which compares
 * pointers without following them, before use.
 */
#include "platform/window/WindowRegistry.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

namespace platform::window_registry {
namespace {

std::mutex g_mutex;
std::vector<Window*> g_windows;
std::deque<PostedMessage> g_posted;
std::atomic<std::uint32_t> g_capture{0};

} // namespace

void add(Window* window)
{
    std::lock_guard<std::mutex> hold(g_mutex);
    g_windows.push_back(window);
}

void remove(Window* window)
{
    std::lock_guard<std::mutex> hold(g_mutex);
    std::erase(g_windows, window);
}

Window* live(const Window* window)
{
    std::lock_guard<std::mutex> hold(g_mutex);
    auto it = std::find(g_windows.begin(), g_windows.end(), window);
    return it == g_windows.end() ? nullptr : *it;
}

std::vector<Window*> all()
{
    std::lock_guard<std::mutex> hold(g_mutex);
    // Returns a copy, so the caller can loop without the lock while windows come and go.
    return g_windows;
}

WindowTimers& timers()
{
    static WindowTimers timers;
    return timers;
}

void post(const PostedMessage& message)
{
    {
        // The lock ends with this block, before SDL is called.
        std::lock_guard<std::mutex> hold(g_mutex);
        g_posted.push_back(message);
    }
    // Wakes a pump that waits for window-system events.
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    }
}

std::deque<PostedMessage> takePosted()
{
    std::lock_guard<std::mutex> hold(g_mutex);
    // Empties the queue in the same step, so each message is handed out once.
    return std::exchange(g_posted, {});
}

bool hasPosted()
{
    std::lock_guard<std::mutex> hold(g_mutex);
    return !g_posted.empty();
}

std::uint32_t captureId() { return g_capture.load(); }

void setCaptureId(std::uint32_t id) { g_capture.store(id); }

} // namespace platform::window_registry
