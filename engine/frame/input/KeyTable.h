#pragma once

namespace Vantor {

// Engine key codes (0-76). Keys are named by what they are, independent of
// the system's own key numbers; letters and digits have none (0).
enum EngineKey : int {
    kKeyNone = 0,
    kKeyBackspace = 1,
    kKeyTab = 2,
    kKeyInsert = 3,
    kKeyDelete = 4,
    kKeyEnter = 5,
    kKeyShift = 6,
    kKeyLeftShift = 7,
    kKeyRightShift = 8,
    kKeyCtrl = 9,
    kKeyLeftCtrl = 10,
    kKeyRightCtrl = 11,
    kKeyAlt = 12,
    kKeyLeftAlt = 13,
    kKeyRightAlt = 14,
    kKeyPause = 15,
    kKeyEscape = 16,
    kKeySpace = 17,
    kKeyEnd = 18,
    kKeyHome = 19,
    kKeyLeft = 20,
    kKeyUp = 21,
    kKeyRight = 22,
    kKeyDown = 23,
    kKeyPageDown = 24,
    kKeyPageUp = 25,
    kKeyWindows = 26,
    kKeyLeftWindows = 27,
    kKeyRightWindows = 28,
    kKeyApplications = 29,
    kKeyCapsLock = 30,
    kKeyNumLock = 31,
    kKeyScrollLock = 32,
    kKeyNumpad0 = 33, // .. 42 keypad 9
    kKeyMultiply = 43,
    kKeyAdd = 44,
    kKeySeparator = 45,
    kKeySubtract = 46,
    kKeyDecimal = 47,
    kKeyDivide = 48,
    kKeyPlus = 49,
    kKeyComma = 50,
    kKeyMinus = 51,
    kKeyPeriod = 52,
    kKeyF1 = 53, // .. 76 F24
    kKeyF8 = 60,
    kKeyCount = 77,
};

// The engine key of a virtual key (platform/window Keys.h); 0 for keys
// the engine does not name. Both Windows keys give kKeyLeftWindows or
// kKeyRightWindows.
int engineKeyOfVirtualKey(int virtualKey);
// The virtual key to ask the key state of; kKeyWindows asks the left one.
int virtualKeyOfEngineKey(int engineKey);
// The character a named key types (Backspace 8, Enter 10, keypad digits
// "0"-"9", ...); 0 for keys that type none.
int characterOfEngineKey(int engineKey);
// 1 while the key is held down, else 0.
int getKeyState(int engineKey);

} // namespace Vantor
