#pragma once
#include "engine/frame/ApplicationCore.h"

#include <array>
#include <optional>

namespace nookery_shared {

// How many item groups a standard round may take: entry 0 how many groups
// asked for in an earlier round (not the one just before) may be asked for
// again, entries 1-4 how many groups of difficulty 1-4.
using ItemQuota = std::array<int, 5>;

// What one newer-engine game's rounds choose and ask for; one row per game.
struct SelectionRules {
    Vantor::EngineVariant game;
    // The mode number of a standard (counted-down) round.
    int standardMode;
    // The customers of a standard round.
    int roundSize;
    // The customers who arrive together at the start: they get groups
    // never asked for before whenever there are such groups.
    int openingCustomers;
    // Whether a standard round's queue shorter than roundSize is filled up
    // with empty keys (customers that never arrive).
    bool padsQueue;
    // The quota of rounds 1-5.
    std::array<ItemQuota, 5> quotaByRound;
};

extern const SelectionRules kNookery6Selection;
extern const SelectionRules kNookery5Selection;

// The quota of round 1-5; empty for another round (the caller keeps what
// it had).
std::optional<ItemQuota> quotaForRound(const SelectionRules& rules, int round);

// How many items a new customer asks for when the group has itemsLeft items
// still to find: in a standard round 1 for at most one item, 2 for 2-4, 2
// or 3 (the application's generator) for 5 or more; in any other mode the
// whole group.
int requestCount(const SelectionRules& rules, int mode, int itemsLeft);

} // namespace nookery_shared
