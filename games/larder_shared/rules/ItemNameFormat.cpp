/*
 * Splits an item's written name at its separators to make the bubble's text and to read its
 * category.
 */
#include "games/larder_shared/rules/ItemNameFormat.h"

#include "oldengine/lang/TextFunctions.h"

#include <cstdlib>
#include <string>

namespace larder_shared {

lang::String ItemNameFormat::label(const lang::String& name, int32_t count) const
{
    const std::string text = name.c_str();
    const size_t pluralAt = text.find(plural);
    const size_t numberAt = text.find(number);
    if (count < 2) {
        // The singular ends at the first mark present; with neither, end is npos and substr takes
        // the whole text.
        const size_t end = pluralAt != std::string::npos ? pluralAt : numberAt;
        return lang::String(text.substr(0, end).c_str());
    }
    std::string words;
    if (pluralAt != std::string::npos) {
        // For "cherry!cherries@2" and a count of 3 the marks stand at 6 and 15, so 8 characters
        // from 7 on give "3 cherries". Without a number mark the plural runs to the end of the
        // text.
        const size_t end = text.find(number, pluralAt + 1);
        words = text.substr(pluralAt + 1, end == std::string::npos ? std::string::npos : end - pluralAt - 1);
    } else {
        // The number is cut off before the "s" is added: "plum@2" becomes "plums".
        words = text.substr(0, numberAt) + "s";
    }
    return lang::String((std::to_string(count) + " " + words).c_str());
}

int32_t ItemNameFormat::category(const lang::String& name) const
{
    const int32_t at = name.indexOf(number);
    if (at < 0)
        return 1;
    // Reading starts just past the mark, so the mark itself must be skipped or no digits would be
    // read.
    return lang::parseLong(name.c_str() + at + 1);
}

} // namespace larder_shared
