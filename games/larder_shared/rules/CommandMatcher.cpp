/*
 * Tests a prefix by cutting the command to the prefix's length and comparing that part.
 */
#include "games/larder_shared/rules/CommandMatcher.h"

#include <algorithm>
#include <cstring>

namespace larder_shared {

bool CommandMatcher::startsWith(const char* prefix) const
{
    // Measured first so that substring never reaches past a shorter command.
    const auto length = int32_t(std::strlen(prefix));
    if (m_command.length() < length)
        return false;
    return m_command.substring(0, length).equalsIgnoreCase(prefix);
}

} // namespace larder_shared
