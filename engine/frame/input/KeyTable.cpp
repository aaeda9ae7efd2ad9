#include "engine/frame/input/KeyTable.h"

#include "platform/window/Keys.h"

#include <array>

namespace Vantor {
namespace {

// Virtual key of each engine key, by engine key code.
constexpr std::array<int, kKeyCount> kVirtualKeys = {
    0,   8,   9,   45,  46,  13, // none .. Enter
    16,  160, 161, 17,  162, 163, 18,  164, 165, // Shift, Ctrl, Alt and their sides
    19,  27,  32,  35,  36,  37,  38,  39,  40,  34,  33, // Pause .. Page Up
    91,  91,  92,  93,  20,  144, 145, // Windows .. Scroll Lock
    96,  97,  98,  99,  100, 101, 102, 103, 104, 105, // keypad digits
    106, 107, 108, 109, 110, 111, // keypad operators
    187, 188, 189, 190, // = + , - .
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, // F1-F12
    124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, // F13-F24
};

} // namespace

int engineKeyOfVirtualKey(int virtualKey)
{
    if (virtualKey <= 0)
        return kKeyNone;
    // Both Windows entries name key 91; the side-specific one wins.
    if (virtualKey == kVirtualKeys[kKeyLeftWindows])
        return kKeyLeftWindows;
    for (int key = 1; key < kKeyCount; ++key)
        if (kVirtualKeys[key] == virtualKey)
            return key;
    return kKeyNone;
}

int virtualKeyOfEngineKey(int engineKey)
{
    return engineKey > 0 && engineKey < kKeyCount ? kVirtualKeys[engineKey] : 0;
}

int characterOfEngineKey(int engineKey)
{
    if (engineKey >= kKeyNumpad0 && engineKey <= kKeyNumpad0 + 9)
        return '0' + (engineKey - kKeyNumpad0);
    switch (engineKey) {
    case kKeyBackspace: return 8;
    case kKeyTab: return 9;
    case kKeyDelete: return 127;
    case kKeyEnter: return 10;
    case kKeyEscape: return 27;
    case kKeySpace: return 32;
    case kKeyMultiply: return '*';
    case kKeyAdd: return '+';
    case kKeySeparator: return 10;
    case kKeySubtract: return '-';
    case kKeyDecimal: return '.';
    case kKeyDivide: return '/';
    case kKeyPlus: return '+';
    case kKeyComma: return ',';
    case kKeyMinus: return '-';
    case kKeyPeriod: return '.';
    default: return 0;
    }
}

int getKeyState(int engineKey)
{
    int virtualKey = virtualKeyOfEngineKey(engineKey);
    return virtualKey != 0 && platform::isKeyDown(virtualKey) ? 1 : 0;
}

} // namespace Vantor
