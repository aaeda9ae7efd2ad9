/*
 * Decides by comparing label prefixes alone whether a carried piece fits a target, more loosely on
 * press than on release.
 */
#include "games/larder4/PieceDrop.h"

#include <cstring>
#include <string_view>

namespace larder4 {

namespace {

bool beginsWithFirst(const lang::String& carried, const lang::String& target, size_t count)
{
    const std::string_view t(target.c_str());
    // A target shorter than count is compared whole.
    return std::string_view(carried.c_str()).starts_with(t.substr(0, count));
}

bool isOutlineMark(const lang::String& target) { return std::string_view(target.c_str()).ends_with("_m"); }

} // namespace

bool PieceDrop::onPress(const lang::String& target, const lang::String& carried)
{
    return !target.equals(carried) && !isOutlineMark(target) && beginsWithFirst(carried, target, 6);
}

bool PieceDrop::onRelease(const lang::String& target, const lang::String& carried)
{
    if (target.equals(carried))
        return false;
    // An underscore at index 6 means a one-digit number. "item_10" has '0' there, so seven
    // characters count and "item_1_piece" is refused.
    if (std::strlen(target.c_str()) > 6 && target.c_str()[6] == '_')
        return beginsWithFirst(carried, target, 6);
    return !isOutlineMark(target) && beginsWithFirst(carried, target, 7);
}

} // namespace larder4
