/*
 * Reads a shop-entering command from both ends: the fixed tail "_" and digit are checked first,
 * then whatever precedes them must be the shop number.
 */
#include "games/larder_shared/rules/ShopCommand.h"

#include "games/larder_shared/rules/CommandMatcher.h"

#include <cstring>

namespace larder_shared {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::optional<ShopCommand> ShopCommand::parse(const lang::String& command)
{
    if (!CommandMatcher(command).startsWith(kPrefix))
        return std::nullopt;
    const lang::String tail = command.substring(int32_t(std::strlen(kPrefix)));
    const char* rest = tail.c_str();
    // The minimum of 3 is tested first, so the indexes length - 2 and length - 1 cannot wrap below
    // zero.
    const auto length = size_t(tail.length());
    // One or two shop digits, "_", one digit.
    if (length < 3 || length > 4 || rest[length - 2] != '_' || !isDigit(rest[length - 1]))
        return std::nullopt;
    ShopCommand parsed;
    // Stops before the "_": for "EnterShop12_3" the tail is "12_3", the loop reads 1 and 2, shop
    // becomes 12 and day 3.
    for (size_t i = 0; i + 2 < length; ++i) {
        if (!isDigit(rest[i]))
            return std::nullopt;
        parsed.shop = parsed.shop * 10 + (rest[i] - '0');
    }
    parsed.day = rest[length - 1] - '0';
    return parsed;
}

} // namespace larder_shared
