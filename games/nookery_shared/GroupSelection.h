#pragma once
#include "games/nookery_shared/SelectionRules.h"
#include "games/nookery_shared/ShuffleOrder.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace nookery_shared {

// What the selection needs to know of one group key (a name in Nookery6,
// a group id in Nookery5).
struct GroupFacts {
    // The scene holds one item of the group.
    bool single = false;
    // The latest earlier round of this location that asked for the group;
    // -1 for none.
    int lastRound = -1;
    // The difficulty (1-4) of the group's first item still to find; 0 when
    // the group has no item left.
    int difficulty = 0;
};

// The standard round's choice of its groups, written once for both games.
// `queue` holds every group key of the scene, already shuffled; `factsOf`
// gives a key's facts (GroupFacts factsOf(const Key&)). The walk:
// 1. Each key either stays or moves to one of five lists: a single group
//    asked for before moves to D; a group of several asked for in the
//    round just before moves to C; one asked for earlier moves to B unless
//    the reuse quota (entry 0) lets it through; what gets through is kept
//    while the quota of its difficulty lasts, else it moves to A. A group
//    with no item left moves to E.
// 2. While the queue is short, it is filled from A, B, C, D, then E, each
//    list shuffled just before it is used: a group of E brings no
//    customer, so it comes only where nothing else is left.
// 3. It is cut to the round's size (or padded with empty keys where the
//    game pads).
// 4. The opening customers get groups never asked for before: a key at one
//    of the first positions that was asked for before moves to the end.
//    Each key moves at most once, so the step ends also when fewer such
//    groups exist than opening customers.
template <class Key, class FactsOf>
std::vector<Key> selectGroups(std::vector<Key> queue, FactsOf factsOf, ItemQuota quota, int round,
                              const SelectionRules& rules, const RandomDraw& draw = cRandomDraw)
{
    std::vector<Key> overQuota; // A
    std::vector<Key> reused; // B
    std::vector<Key> previous; // C
    std::vector<Key> singles; // D
    std::vector<Key> gone; // E
    std::vector<Key> kept;
    for (const Key& key : queue) {
        const GroupFacts facts = factsOf(key);
        if (facts.difficulty == 0) {
            // Every item of it is gone: no customer can be served from it.
            gone.push_back(key);
            continue;
        }
        if (facts.single) {
            if (facts.lastRound != -1) {
                singles.push_back(key);
                continue;
            }
        } else if (facts.lastRound != -1 && facts.lastRound == round - 1) {
            previous.push_back(key);
            continue;
        } else if (facts.lastRound != -1) {
            if (quota[0] == 0) {
                reused.push_back(key);
                continue;
            }
            --quota[0];
        }
        // A difficulty outside 1-4 has no quota of its own.
        const bool known = facts.difficulty >= 1 && facts.difficulty <= 4;
        int* left = known ? &quota[static_cast<std::size_t>(facts.difficulty)] : nullptr;
        if (!left || *left == 0) {
            overQuota.push_back(key);
            continue;
        }
        --*left;
        kept.push_back(key);
    }

    const auto size = static_cast<std::size_t>(rules.roundSize);
    for (std::vector<Key>* list : {&overQuota, &reused, &previous, &singles, &gone}) {
        if (kept.size() >= size)
            break;
        shuffleEntries(*list, draw);
        for (const Key& key : *list) {
            if (kept.size() >= size)
                break;
            kept.push_back(key);
        }
    }
    if (kept.size() > size || rules.padsQueue)
        kept.resize(size);

    // Step 4: each key moves at most once.
    std::vector<bool> moved(kept.size(), false);
    const std::size_t opening = std::min(kept.size(), static_cast<std::size_t>(rules.openingCustomers));
    for (std::size_t p = 0; p < opening; ++p) {
        while (!moved[p] && factsOf(kept[p]).lastRound != -1) {
            Key key = kept[p];
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(p));
            moved.erase(moved.begin() + static_cast<std::ptrdiff_t>(p));
            kept.push_back(key);
            moved.push_back(true);
        }
    }
    return kept;
}

// The keys of a round's stored choice that can each still bring a
// customer, in stored order: a key named again, one the scene lacks or one
// with no item left (`hasItemsLeft(key)` false) is left out. Two customers
// of one group wait for the same items, and a key without items brings no
// customer, so a stored choice with fewer usable keys than the round's
// customers cannot be won.
template <class Key, class Stored, class HasItemsLeft>
std::vector<Key> usableStoredGroups(const Stored& stored, HasItemsLeft hasItemsLeft)
{
    std::vector<Key> usable;
    for (const auto& key : stored)
        if (hasItemsLeft(key) && std::find(usable.begin(), usable.end(), key) == usable.end())
            usable.push_back(key);
    return usable;
}

} // namespace nookery_shared
