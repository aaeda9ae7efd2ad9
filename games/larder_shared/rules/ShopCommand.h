#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>
#include <optional>

namespace larder_shared {

// The command that enters a shop: "EnterShop" + shop number + "_" + one
// digit (the game's day or mode), the prefix in any letter case. The games
// check the numbers' ranges themselves.
struct ShopCommand {
    int32_t shop = 0;
    int32_t day = 0;

    static constexpr const char* kPrefix = "EnterShop";

    // Nothing unless the command has that form with a shop of one or two
    // digits.
    static std::optional<ShopCommand> parse(const lang::String& command);
};

} // namespace larder_shared
