#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class WindowEventType {
    MouseMove,
    MouseDown,
    MouseUp,
    MouseWheel,
    MouseLeave,
    CaptureLost, // the window lost the mouse capture without releasing it
    KeyDown,
    KeyUp,
    Text, // typed text, also Enter, Backspace, Tab and Escape as "\r" "\b" "\t" "\x1b"
    Activated, // the window got the keyboard focus
    Deactivated,
    Minimised,
    Restored,
    Maximised,
    Moved, // x, y: new position of the client area on the screen
    Resized, // x, y: new client width and height
    Exposed, // the client area must be drawn again
    CloseRequested,
    DisplayChanged, // display settings or the window's display changed
    FilesDropped,
    Timer,
    Posted, // a message posted with postWindowMessage
    Quit, // the session asks the program to end (for every window)
};

enum class MouseButton { None, Left, Middle, Right };

// Bits of WindowEvent::state: buttons held and modifier keys down. The
// values are those of the Windows mouse-message flags, so engines built on
// them keep their numbers.
namespace InputState {
constexpr unsigned Left = 1;
constexpr unsigned Right = 2;
constexpr unsigned Middle = 4;
constexpr unsigned Shift = 8;
constexpr unsigned Control = 16;
constexpr unsigned Alt = 32;
} // namespace InputState

// What happened to a window, in client pixels. Quit, and DisplayChanged with
// windowId 0, are for every window.
struct WindowEvent {
    WindowEventType type = WindowEventType::MouseMove;
    std::uint32_t windowId = 0;
    // Mouse position (may lie outside the client area while the mouse is
    // captured), drop point, new position or new size.
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::None; // the button pressed or released
    unsigned state = 0; // InputState bits after the event
    bool doubleClick = false; // second press of a double click
    float wheel = 0; // notches, positive away from the user
    // Keys.
    int scancode = 0; // SDL scancode
    int virtualKey = 0; // see Keys.h
    bool extended = false; // see Keys.h
    bool repeat = false; // sent again by the keyboard's auto-repeat
    char32_t keyCharacter = 0; // the character printed on the key (no Shift), 0 for other keys
    std::string text; // Text: UTF-8
    std::vector<std::string> files; // FilesDropped: paths in the order dropped
    // Timer: the timer id. Posted: message and its two parameters.
    std::uint32_t id = 0;
    std::intptr_t param1 = 0;
    std::intptr_t param2 = 0;
};

} // namespace platform
