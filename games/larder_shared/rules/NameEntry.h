#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>

namespace larder_shared {

// The rules of the older games' profile name prompt, whichever sprite
// layer draws it: what a typed key does to the name being typed, and when
// the name can be submitted.
class NameEntry {
public:
    static constexpr int32_t kLongestName = 9;
    // The engine's key codes.
    static constexpr int32_t kBackspace = 8;
    static constexpr int32_t kEnter = 13;
    static constexpr int32_t kDelete = 1046;

    // Backspace and Delete take the last character off, a name character
    // is added while the name is shorter than kLongestName, other keys do
    // nothing. True for Enter, which leaves the text as it is.
    static bool applyKey(lang::String& text, int32_t key);
    // A name that is not only spaces.
    static bool canSubmit(const lang::String& text) { return !text.trim().isEmpty(); }
    // In first-profile mode the submit button stands alone, centred: its
    // left edge.
    static int32_t centredLeft(int32_t dialogWidth, int32_t buttonWidth) { return dialogWidth / 2 - buttonWidth / 2; }
};

} // namespace larder_shared
