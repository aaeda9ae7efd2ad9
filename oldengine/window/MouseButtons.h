#pragma once
#include <cstdint>

namespace platform {
enum class MouseButton;
}

namespace window {

// The mouse buttons a component holds down and the count of its presses:
// a press closer to the one before than the double-click time counts up.
// Modifier bits follow the window layers' events: a right-button event
// carries rightModifiers, a left press the keyboard's modifiers.
class MouseButtons {
public:
    static constexpr int32_t left = 1, right = 2;
    static constexpr int32_t rightModifiers = 5;

    // The bit of a button; 0 for buttons the window layers ignore.
    static int32_t bitOf(platform::MouseButton button);
    // The modifiers of a press of the button with these keyboard modifiers,
    // and of a release or drag.
    static int32_t pressModifiers(int32_t bit, int32_t keyModifiers);
    static int32_t releaseModifiers(int32_t bit) { return bit == right ? rightModifiers : 0; }

    // Holds the button; answers the press's click count.
    int32_t press(int32_t bit, uint32_t time, uint32_t doubleClickMs);
    void release(int32_t bit) { m_held &= ~bit; }
    // The buttons held, and none from now on (the capture went).
    int32_t releaseAll();
    int32_t held() const { return m_held; }

private:
    int32_t m_held = 0;
    int32_t m_clickCount = 0;
    uint32_t m_lastPressTime = 0;
};

} // namespace window
