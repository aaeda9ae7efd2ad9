#pragma once

namespace platform {

// Keys are named by the Windows virtual-key codes that both engines' key
// tables are written in: letters and digits by their upper-case character,
// Shift 16, Ctrl 17, Alt 18, Escape 27 and so on. extended marks the right
// key of a pair (Shift, Ctrl, Alt, Windows) and the keys of the separate
// block (arrows, Insert, Delete, Home, End, Page Up and Down, keypad Enter
// and /), as the key messages of that system do.
struct VirtualKey {
    int code = 0; // 0: a key without a code
    bool extended = false;
};

// The virtual key of an SDL scancode.
VirtualKey virtualKeyOfScancode(int scancode);

// Whether the key is held down now. The modifier codes 16-18 ask for either
// side, 160-165 for one side (left Shift, right Shift, left Ctrl, ...).
bool isKeyDown(int virtualKey);

} // namespace platform
