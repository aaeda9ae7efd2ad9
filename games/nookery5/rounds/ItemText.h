#pragma once
#include "engine/frame/core/UTF8String.h"

#include <optional>

namespace nookery5 {

// The text of an item group, "name!plural@difficulty", in its parts. The
// plural is optional; a "!" at the very start belongs to the name. Without
// "@" the difficulty is read from the text's first character. Positions
// count UTF-8 characters.
struct ItemText {
    Vantor::UTF8String displayName;
    std::optional<Vantor::UTF8String> pluralName;
    // The engine's integer parse of one character: 0 when it is no digit.
    int difficulty = 0;

    static ItemText parse(const Vantor::UTF8String& text);
};

} // namespace nookery5
