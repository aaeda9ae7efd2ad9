#pragma once

namespace platform {
struct WindowEvent;
}

namespace window {

// The input half of a window procedure: what the platform's pointer and
// keyboard events become. The components of both window layers take them
// in their own terms; dispatchInput routes the events to them.
class InputSink {
public:
    virtual void inputMouseButton(const platform::WindowEvent& event, bool pressed) = 0;
    virtual void inputMouseMove(const platform::WindowEvent& event) = 0;
    virtual void inputCaptureLost() = 0;
    virtual void inputKeyDown(const platform::WindowEvent& event) = 0;
    virtual void inputText(const platform::WindowEvent& event) = 0;
    virtual void inputKeyUp(const platform::WindowEvent& event) = 0;

    // Hands a pointer or keyboard event to the sink; false for other events.
    static bool dispatchInput(InputSink& sink, const platform::WindowEvent& event);

protected:
    ~InputSink() = default;
};

} // namespace window
