#pragma once
#include "engine/frame/core/UTF8String.h"

namespace Vantor {

// One key as the engine's listeners see it: a character code, its UTF-8
// text after the lower-case table (so "A" and "a" read alike) and the
// engine key code (0 for letters, digits and typed characters).
class KeyStroke {
public:
    KeyStroke() = default;
    // The text is the lower-cased code's UTF-8 (empty for code 0).
    explicit KeyStroke(int code, int keyCode = 0);
    virtual ~KeyStroke() = default;
    KeyStroke(const KeyStroke&) = default;
    KeyStroke& operator=(const KeyStroke&) = default;

    // Buttons compare their fire keys by what the key does, not by its code.
    bool operator==(const KeyStroke& other) const { return keyCode == other.keyCode && text == other.text; }

    int code = 0;
    UTF8String text;
    int keyCode = 0;
};

} // namespace Vantor
