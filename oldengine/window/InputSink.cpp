/*
 * Routes one window event by its type to the matching handler of the sink and answers whether the
 * type was one it routes; press and release share a handler, told apart by the flag.
 */
#include "oldengine/window/InputSink.h"

#include "platform/window/WindowEvent.h"

namespace window {

bool InputSink::dispatchInput(InputSink& sink, const platform::WindowEvent& event)
{
    using platform::WindowEventType;
    switch (event.type) {
    case WindowEventType::MouseDown: sink.inputMouseButton(event, true); return true;
    case WindowEventType::MouseUp: sink.inputMouseButton(event, false); return true;
    case WindowEventType::MouseMove: sink.inputMouseMove(event); return true;
    case WindowEventType::CaptureLost: sink.inputCaptureLost(); return true;
    case WindowEventType::KeyDown: sink.inputKeyDown(event); return true;
    case WindowEventType::Text: sink.inputText(event); return true;
    case WindowEventType::KeyUp: sink.inputKeyUp(event); return true;
    // The sink is not called here, so the caller still has the event to deal with.
    default: return false;
    }
}

} // namespace window
