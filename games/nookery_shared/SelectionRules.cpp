#include "games/nookery_shared/SelectionRules.h"

#include "games/nookery_shared/RandomInt.h"

namespace nookery_shared {

namespace {

// Both games share their quota: later rounds take harder groups and may
// ask again for groups of earlier rounds.
constexpr std::array<ItemQuota, 5> kQuota{{
    {0, 9, 7, 4, 0},
    {0, 7, 9, 6, 3},
    {3, 5, 8, 8, 6},
    {4, 4, 5, 8, 7},
    {4, 4, 5, 7, 8},
}};

} // namespace

const SelectionRules kNookery6Selection{Vantor::EngineVariant::Nookery6, 1, 15, 5, true, kQuota};
// Nookery5 keeps a short queue short; its round sets its target by it.
const SelectionRules kNookery5Selection{Vantor::EngineVariant::Nookery5, 5, 15, 5, false, kQuota};

std::optional<ItemQuota> quotaForRound(const SelectionRules& rules, int round)
{
    if (round < 1 || round > static_cast<int>(rules.quotaByRound.size()))
        return std::nullopt;
    return rules.quotaByRound[static_cast<std::size_t>(round - 1)];
}

int requestCount(const SelectionRules& rules, int mode, int itemsLeft)
{
    if (mode != rules.standardMode)
        return itemsLeft;
    if (itemsLeft < 2)
        return 1;
    if (itemsLeft < 5)
        return 2;
    return 2 + randomInt(0, 2);
}

} // namespace nookery_shared
