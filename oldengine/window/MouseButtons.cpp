/*
 * Tracks held buttons as a bit mask and counts presses that follow each other quickly. The count
 * ignores which button was pressed.
 */
#include "oldengine/window/MouseButtons.h"

#include "platform/window/WindowEvent.h"

namespace window {

int32_t MouseButtons::bitOf(platform::MouseButton button)
{
    switch (button) {
    case platform::MouseButton::Left: return left;
    case platform::MouseButton::Right: return right;
    default: return 0;
    }
}

int32_t MouseButtons::pressModifiers(int32_t bit, int32_t keyModifiers)
{
    return bit == right ? rightModifiers : keyModifiers;
}

int32_t MouseButtons::press(int32_t bit, uint32_t time, uint32_t doubleClickMs)
{
    // Unsigned subtraction stays right when the clock wraps. With a limit of 500, presses at 1000
    // and 1300 count 1 and 2; one at 1800 starts again at 1.
    m_clickCount = time - m_lastPressTime < doubleClickMs ? m_clickCount + 1 : 1;
    m_lastPressTime = time;
    m_held |= bit;
    return m_clickCount;
}

int32_t MouseButtons::releaseAll()
{
    const int32_t held = m_held;
    m_held = 0;
    return held;
}

} // namespace window
