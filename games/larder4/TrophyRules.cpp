/*
 * Decides which trophy a just-finished level earns, reading the player's record without changing
 * it. nextTrophy first fills the rows of all three groups, using helpers that scan the record's
 * flags, scores and times, then takes the first fitting row of the group for that kind of level.
 * Since no flag is set here, the same record and outcome give the same answer until the caller
 * marks the trophy.
 */
#include "games/larder4/TrophyRules.h"

#include "games/larder4/ProgressRecord.h"

#include <algorithm>
#include <iterator>

namespace larder4 {

namespace {

// Levels count from 1 and the record's arrays from 0, so the bonus levels begin at index 16.
constexpr int32_t kFirstBonus = 17;
constexpr int32_t kFastBonusSeconds = 120;
constexpr int32_t kFastBlitzTenths = 1800;

bool allSet(const uint8_t* first, const uint8_t* last)
{
    return std::all_of(first, last, [](uint8_t flag) { return flag != 0; });
}

bool allShopsPerfect(const ProgressRecord& r)
{
    // The match is exact: a single entry of 14, in any round of any shop, fails the whole check.
    for (int32_t shop = 0; shop < TrophyRules::kShops; ++shop)
        for (int16_t best : r.roundScores[shop])
            if (best != kShopCustomers)
                return false;
    return true;
}

bool allBonusLevelsFast(const ProgressRecord& r)
{
    return std::all_of(std::begin(r.bonusBestSeconds) + kFirstBonus - 1, std::end(r.bonusBestSeconds),
                       [](int32_t seconds) { return seconds < kFastBonusSeconds; });
}

bool everyShopTimed(const ProgressRecord& r)
{
    for (int32_t shop = 0; shop < TrophyRules::kShops; ++shop)
        if (r.blitzTimes[shop][0] < 0)
            return false;
    return true;
}

bool someShopFast(const ProgressRecord& r)
{
    // A shop without a time holds a negative number, which would pass the upper limit alone, hence
    // the test for zero or more. 1799 qualifies, 1800 does not.
    for (int32_t shop = 0; shop < TrophyRules::kShops; ++shop)
        if (r.blitzTimes[shop][0] >= 0 && r.blitzTimes[shop][0] < kFastBlitzTenths)
            return true;
    return false;
}

struct Row {
    int32_t trophy;
    bool holds;
};

} // namespace

bool TrophyRules::allSquirrelsFound(const ProgressRecord& r)
{
    // The shops' rows lie back to back in memory, so one range spans them; the 3 has to equal the
    // row length.
    return allSet(&r.squirrelFound[0][0], &r.squirrelFound[kShops - 1][0] + 3);
}

bool TrophyRules::allPlatesFound(const ProgressRecord& r)
{
    return allSet(r.licencePlateFound, r.licencePlateFound + kShops);
}

bool TrophyRules::allMagnetsFound(const ProgressRecord& r) { return allSet(r.magnetFound, r.magnetFound + kShops); }

bool TrophyRules::allHintsFound(const ProgressRecord& r)
{
    return allSet(&r.hintFound[0][0], &r.hintFound[ProgressRecord::kLevels - 1][0] + ProgressRecord::kVisits);
}

bool TrophyRules::allFireflyJarsFound(const ProgressRecord& r, int32_t level)
{
    return level >= kFirstBonus
        && allSet(r.fireflyJarFound + kFirstBonus - 1, r.fireflyJarFound + ProgressRecord::kLevels);
}

int32_t TrophyRules::nextTrophy(const ProgressRecord& r, const LevelOutcome& o)
{
    const bool perfect = o.served >= kShopCustomers;
    // Row order settles ties: with 15 served, 181 left and flags 4 and 6 clear, 4 is returned and
    // 6 waits for a later check. Numbers 8, 9 and 10 are in no row, so they never come from here.
    const Row shopRows[] = {
        {4, perfect && o.timeLeft > 180}, {13, allSquirrelsFound(r)}, {3, o.oneHintTrophy},
        {14, allHintsFound(r)},           {0, o.thermometerTrophy},   {7, perfect && allShopsPerfect(r)},
        {15, allPlatesFound(r)},          {12, allMagnetsFound(r)},   {6, perfect},
    };
    const Row bonusRows[] = {
        {1, allBonusLevelsFast(r)},
        {11, allFireflyJarsFound(r, o.level)},
    };
    const Row blitzRows[] = {
        {5, everyShopTimed(r)},
        {2, someShopFast(r)},
    };
    auto first = [&r](const Row* begin, const Row* end) {
        const Row* found =
            std::find_if(begin, end, [&r](const Row& row) { return row.holds && !r.trophies[row.trophy]; });
        return found == end ? -1 : found->trophy;
    };
    switch (o.kind) {
    case LevelOutcome::shopLevel: return first(std::begin(shopRows), std::end(shopRows));
    case LevelOutcome::bonusLevel: return first(std::begin(bonusRows), std::end(bonusRows));
    case LevelOutcome::blitz:
        // A blitz with items left earns nothing.
        return o.served < o.total ? -1 : first(std::begin(blitzRows), std::end(blitzRows));
    }
    return -1;
}

} // namespace larder4
