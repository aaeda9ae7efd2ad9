#pragma once
#include "games/larder_shared/rules/RequestChooser.h"
#include "oldengine/lang/TextFunctions.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace larder_shared {

// The rules of a shop day where Larder2 and Larder differ (Larder4 keeps
// Larder2's timing of customers and served items).
struct ShopDayRules {
    // Requests that may name a copy sold before, by day 0 (blitz) to 6.
    std::array<int32_t, 7> foundBudget;
    // Day 1 hides up to this many items of categories 3 and 4; wideCap in
    // the two wide shops; none in the own shop (12) unless ownShopHides.
    int32_t dayOneHideCap;
    int32_t wideHideCap;
    std::array<int32_t, 2> wideShops;
    bool ownShopHides;
    // Scene hint 6 waits for day 6 like the others; otherwise it shows from
    // day 1.
    bool hintSixWaits;
    // Logic steps between customer checks once five have come (blitz too).
    int32_t lateArrivalDelay;
    int32_t lateBlitzArrivalDelay;
    // Steps of a served item's three tweens: shown, flying, fading.
    std::array<int32_t, 3> flights;
    std::array<int32_t, 3> blitzFlights;
    RequestRules requests;

    // The most day-1 items of categories 3 and 4 the shop hides.
    int32_t hideCap(int32_t shop) const
    {
        if (shop == 12 && !ownShopHides)
            return 0;
        return shop == wideShops[0] || shop == wideShops[1] ? wideHideCap : dayOneHideCap;
    }
    // Scene hint n (1-6) shows on a normal day unless collected or not yet due.
    bool hintShown(int32_t n, int32_t day, bool collected) const
    {
        return !collected && (n <= day || (n == 6 && !hintSixWaits));
    }
    // The steps to the next customer check after one with spawned customers.
    int32_t arrivalDelay(int32_t spawned, int32_t atOnce, bool blitz) const
    {
        return spawned <= atOnce ? spawned + 4 : blitz ? lateBlitzArrivalDelay : lateArrivalDelay;
    }
    const std::array<int32_t, 3>& flightSteps(bool blitz) const { return blitz ? blitzFlights : flights; }
};

// Requests allowed per item category 1-4, by day 0 (blitz) to 6; the same
// in every game.
inline constexpr int32_t kCategoryQuotas[7][4] = {
    {50, 50, 50, 50}, {9, 7, 4, 0}, {7, 9, 6, 3}, {5, 8, 8, 6}, {4, 5, 8, 7}, {4, 5, 7, 8}, {3, 4, 6, 9},
};

// The medal of a normal day with this many customers served: 0 failed, 1
// bronze, 2 silver, 3 gold.
constexpr int32_t dayMedal(int32_t served) { return served < 10 ? 0 : served < 13 ? 1 : served < 15 ? 2 : 3; }

// Served customers 1-9 light their star in the bar at once; a later one's
// star rises from the customer and flies there, of the medal it brings.
constexpr int32_t kFirstFlyingStar = 10;
constexpr const char* flyingStar(int32_t served)
{
    return served < 13 ? "bronzeStar" : served < 15 ? "silverStar" : "goldStar";
}

// Which sound greets a served customer: the early one while more than six
// are still to serve after this count, a rising one until the last, then
// the last one's.
enum class ServeBand { early, rising, last };
constexpr ServeBand serveBand(int32_t served, int32_t total)
{
    return served < total - 6 ? ServeBand::early : served < total - 1 ? ServeBand::rising : ServeBand::last;
}

// How a shop day ends: a blitz day with its time, a normal day failed
// (fewer than ten served), the own shop's (12) last day, whose result is
// the upgrades page, or a normal day passed with its medal.
enum class DayResult { blitz, failed, ownShopFinale, passed };
constexpr DayResult dayResult(int32_t day, int32_t shop, int32_t served)
{
    return day == 0              ? DayResult::blitz
        : served < 10            ? DayResult::failed
        : shop == 12 && day == 5 ? DayResult::ownShopFinale
                                 : DayResult::passed;
}

// The customer slot 0-4 written where a completion text's prefix ends; -1
// for anything else.
inline int32_t completionSlot(const char* rest)
{
    if (*rest < '0' || *rest > '9')
        return -1;
    const int32_t slot = lang::parseLong(rest);
    return slot >= 0 && slot < 5 ? slot : -1;
}

inline constexpr ShopDayRules kLarder2Day{
    .foundBudget = {0, 0, 0, 2, 2, 2, 3},
    .dayOneHideCap = 18,
    .wideHideCap = 18,
    .wideShops = {0, 0},
    .ownShopHides = true,
    .hintSixWaits = false,
    .lateArrivalDelay = 30,
    .lateBlitzArrivalDelay = 12,
    .flights = {12, 25, 10},
    .blitzFlights = {4, 8, 5},
    .requests = kLarder2Requests,
};

inline constexpr ShopDayRules kLarderDay{
    .foundBudget = {0, 0, 0, 2, 3, 3, 3},
    .dayOneHideCap = 13,
    .wideHideCap = 30,
    .wideShops = {1, 5},
    .ownShopHides = false,
    .hintSixWaits = true,
    .lateArrivalDelay = 45,
    .lateBlitzArrivalDelay = 45,
    .flights = {12, 25, 10},
    .blitzFlights = {12, 25, 10},
    .requests = kLarderRequests,
};

} // namespace larder_shared
