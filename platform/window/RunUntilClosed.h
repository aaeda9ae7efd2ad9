#pragma once
#include <functional>

namespace platform {

class SingleInstance;
class Window;

// A program's message loop around one window: delivers events until
// window() answers null (the window has closed). A second start of the
// program (see SingleInstance) restores the window and brings it to the
// front meanwhile.
void runUntilClosed(const std::function<Window*()>& window, SingleInstance& instance);

} // namespace platform
