#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>

namespace larder_shared {

// How a game writes an item's name: the singular, optionally the plural
// after one separator, optionally a number after another (the item's
// category), as in "cherry!cherries@2". Each game has its own separators.
class ItemNameFormat {
public:
    constexpr ItemNameFormat(char pluralMark, char numberMark) : plural(pluralMark), number(numberMark) {}

    // What a customer's bubble says for count items: the singular below 2,
    // else the count, a blank and the plural (or the singular with "s").
    lang::String label(const lang::String& name, int32_t count) const;
    // The number after the number mark read as atol reads it; 1 without a
    // mark.
    int32_t category(const lang::String& name) const;

    char plural;
    char number;
};

inline constexpr ItemNameFormat kLarder4Names{'!', '@'};
inline constexpr ItemNameFormat kLarder2Names{'*', ':'};

} // namespace larder_shared
