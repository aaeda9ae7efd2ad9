/*
 * Turns virtual keys, modifier state and UTF-8 text into the numbers the engine's key events
 * carry. Press and release both ask the key table first and fall back to other codes only when it
 * answers -1. A press can end in -1 as well, which leaves the key to its character event.
 */
#include "oldengine/window/KeyCodes.h"

#include "platform/window/WindowEvent.h"

#include <algorithm>

namespace window {

namespace {

constexpr int kDelete = 46;
constexpr int engineKeys[] = {37,  38,  39,  40,  112, 113, 114, 115, 116, 117,
                              118, 119, 120, 121, 122, 123, 124, 125, 126};

// Keys whose press the system also reports as a typed character.
bool typesCharacter(const platform::WindowEvent& event)
{
    const int vk = event.virtualKey;
    return event.keyCharacter != 0 || vk == 8 || vk == 9 || vk == 13 || vk == 27;
}

} // namespace

KeyTable engineKeyTable() { return engineKeys; }

int32_t tableKeyCode(int virtualKey, bool pressed, KeyTable table)
{
    // F1 (112) gives 1112 on press and release; Delete gives 1046 on press but -1 on release
    // unless the table lists it.
    if ((virtualKey == kDelete && pressed) || std::find(table.begin(), table.end(), virtualKey) != table.end())
        return 1000 + virtualKey;
    return -1;
}

int32_t keyDownCode(const platform::WindowEvent& event, KeyTable table)
{
    const int32_t code = tableKeyCode(event.virtualKey, true, table);
    if (code >= 0)
        return code;
    // Comes after the table, so Control with an arrow still gives the table's code.
    if (event.state & platform::InputState::Control)
        return event.keyCharacter ? static_cast<int32_t>(event.keyCharacter) : event.virtualKey;
    return typesCharacter(event) ? -1 : event.virtualKey;
}

int32_t keyUpCode(const platform::WindowEvent& event, KeyTable table)
{
    const int32_t code = tableKeyCode(event.virtualKey, false, table);
    return code >= 0 ? code : event.virtualKey;
}

int32_t keyModifiers(unsigned state)
{
    return ((state & platform::InputState::Control) ? 1 : 0) | ((state & platform::InputState::Shift) ? 2 : 0);
}

std::vector<char32_t> codePoints(const std::string& text)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits: for C3 A9 it leaves 3, and the next byte
        // makes (3 << 6) | 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // The bound on the text's size keeps a sequence cut off at the end from reading past it.
        for (int k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(code);
        i += length;
    }
    return out;
}

} // namespace window
