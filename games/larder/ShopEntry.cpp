/*
 * Turns a command into a shop and day, accepting only the combinations this game has.
 */
#include "games/larder/ShopEntry.h"

#include "games/larder_shared/rules/ShopCommand.h"

#include <cstdio>

namespace larder {

std::optional<ShopEntry> ShopEntry::parse(const lang::String& command)
{
    const auto entered = larder_shared::ShopCommand::parse(command);
    if (!entered)
        return std::nullopt;
    const bool day = entered->shop >= 1 && entered->shop <= kUpgradesShop && entered->day >= 1 && entered->day <= 6;
    // The strict comparison leaves out the upgrades screen: shop 12 with day 0 passes, shop 13
    // with day 0 is refused.
    const bool blitz = entered->shop >= 1 && entered->shop < kUpgradesShop && entered->day == 0;
    if (!day && !blitz) {
        std::fprintf(stderr, "Larder: \"%s\" names no shop day; ignored\n", command.c_str());
        return std::nullopt;
    }
    return ShopEntry{entered->shop, entered->day};
}

} // namespace larder
