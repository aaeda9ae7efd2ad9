#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {
struct WindowEvent;
}

namespace window {

// The virtual keys a window layer gives as 1000 plus the virtual-key code on
// press and release. Delete (46) is 1046 on press in every table; its
// release keeps the plain code.
using KeyTable = std::span<const int>;

// The arrows and F1 to F15.
KeyTable engineKeyTable();

// The engine's key code of a virtual key by the table; -1 for keys outside it.
int32_t tableKeyCode(int virtualKey, bool pressed, KeyTable table);

// The key code of a key press: the table's code; with Control held the
// character the key gives without Control, or else its virtual-key code;
// without Control -1 for a key that types a character (its character event
// follows), else the virtual-key code.
int32_t keyDownCode(const platform::WindowEvent& event, KeyTable table);
// The key code of a key release: the table's code or the virtual-key code.
int32_t keyUpCode(const platform::WindowEvent& event, KeyTable table);

// Modifier bits of an event's input state: 1 Control, 2 Shift.
int32_t keyModifiers(unsigned state);

// The code points of a UTF-8 text.
std::vector<char32_t> codePoints(const std::string& text);

} // namespace window
