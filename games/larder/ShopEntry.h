#pragma once
#include "games/larder_shared/rules/CalendarPlan.h"
#include "oldengine/lang/String.h"

#include <cstdint>
#include <optional>

namespace larder {

// The shop number of the upgrades screen.
constexpr int32_t kUpgradesShop = larder_shared::CalendarPlan::kUpgradesShop;

// The shop day a command "EnterShop" + shop + "_" + day enters in Larder:
// a shop day (shop 1-12, day 1-6), the upgrades screen (shop 13, visit
// 1-6) or a blitz game (shop 1-12, day 0).
struct ShopEntry {
    int32_t shop = 0;
    int32_t day = 0;

    // Nothing for another command; a shop or day outside those ranges is
    // logged and gives nothing.
    static std::optional<ShopEntry> parse(const lang::String& command);
};

} // namespace larder
