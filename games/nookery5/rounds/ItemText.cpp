/*
 * Cuts the difficulty off at "@" first, then splits the rest at "!": "cup!cups@3" gives "cup",
 * "cups" and 3.
 */
#include "games/nookery5/rounds/ItemText.h"

#include "engine/frame/core/TextUtils.h"

namespace nookery5 {

ItemText ItemText::parse(const Vantor::UTF8String& text)
{
    ItemText parts;
    const int at = text.indexOf("@");
    parts.difficulty = Vantor::stringToInt(text.substr(at + 1, 1).str());
    Vantor::UTF8String names = at >= 0 ? text.substr(0, at) : text;
    const int bang = names.indexOf("!");
    if (bang > 0) {
        parts.pluralName = names.substr(bang + 1, names.length());
        names = names.substr(0, bang);
    }
    parts.displayName = names;
    return parts;
}

} // namespace nookery5
