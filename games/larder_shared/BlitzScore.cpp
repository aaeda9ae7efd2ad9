/*
 * Cuts a name to the length of its cell and blanks its control characters.
 */
#include "games/larder_shared/BlitzScore.h"

namespace larder_shared {

lang::String BlitzScore::shownName(const lang::String& name)
{
    std::string shown(name.c_str(), size_t(std::min(name.length(), kNameLength)));
    // Without the unsigned cast, characters above 0x7F would be negative where char is signed and
    // become spaces.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return lang::String(shown.c_str());
}

} // namespace larder_shared
