#pragma once
#include "platform/window/WindowTimers.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace platform {

class Window;

// What the windows share with the event pump: the live windows, their
// timers, the messages posted to them and the mouse capture.
namespace window_registry {

struct PostedMessage {
    const Window* window; // compared with the live windows only, never followed
    std::uint32_t message;
    std::intptr_t param1;
    std::intptr_t param2;
};

void add(Window* window);
void remove(Window* window);
// The live window at that address, or null.
Window* live(const Window* window);
std::vector<Window*> all();

WindowTimers& timers();

void post(const PostedMessage& message);
std::deque<PostedMessage> takePosted();
bool hasPosted();

std::uint32_t captureId();
void setCaptureId(std::uint32_t id);

} // namespace window_registry
} // namespace platform
