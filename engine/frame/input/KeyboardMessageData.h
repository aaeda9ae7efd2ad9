#pragma once
#include "engine/frame/input/KeyStroke.h"
#include "engine/frame/runtime/Message.h"

namespace Vantor {

// Payload of the key messages (key down, key up, character typed). side is
// 0 for keys without a side, 1 left, 2 right; sideKeyCode is the engine key
// code that names the side (left or right Shift, ...), else the key code.
class KeyboardMessageData : public MessageData, public KeyStroke {
public:
    KeyboardMessageData(int character, int keyCode_, bool repeat_ = false, int side_ = 0, int sideKeyCode_ = 0)
        : KeyStroke(character, keyCode_), repeat(repeat_), side(side_), sideKeyCode(sideKeyCode_)
    {
    }

    bool repeat;
    int side;
    int sideKeyCode;
};

} // namespace Vantor
