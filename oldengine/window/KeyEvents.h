#pragma once
#include <cstdint>
#include <vector>

namespace platform {
struct WindowEvent;
}

namespace window {

class EventBase;

// Fills a key press event from the window's key-down event and the key code
// the layer's key table gave: the keyboard's modifiers, count 2 for a repeat
// (else 1), and the virtual key and scan code in x and y.
void fillKeyPress(EventBase& out, const platform::WindowEvent& event, int32_t code);

// The characters a text event types, one key event each: none while Control
// is held (the key-down gave the key), and none beyond the 8-bit text.
std::vector<char32_t> typedCharacters(const platform::WindowEvent& event);
// Fills the key event of one typed character: Shift as modifier 2, count 2
// for a repeat.
void fillTypedCharacter(EventBase& out, const platform::WindowEvent& event, char32_t code);

} // namespace window
