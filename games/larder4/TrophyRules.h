#pragma once
#include <cstdint>

namespace larder4 {

class ProgressRecord;

// Customers a shop level has to serve (a bonus level has 10).
inline constexpr int32_t kShopCustomers = 15;

// How a level ended, as far as the trophies care.
struct LevelOutcome {
    enum Kind { shopLevel, bonusLevel, blitz };
    Kind kind = shopLevel;
    // The level's number (the bonus level's in a bonus level).
    int32_t level = 1;
    int32_t served = 0;
    int32_t total = 0;
    int32_t timeLeft = 0;
    // Trophies 3 and 0 were flashed during the level.
    bool oneHintTrophy = false;
    bool thermometerTrophy = false;
};

// The sixteen trophies, 0-15, each one flag of the record. A finished level
// earns at most one per check: the first of its group, in a fixed order,
// whose flag is clear and whose condition holds.
class TrophyRules {
public:
    static constexpr int32_t kTrophies = 16;
    static constexpr int32_t kShops = 16;

    // The trophy the next check earns, or -1.
    static int32_t nextTrophy(const ProgressRecord& record, const LevelOutcome& outcome);

    static bool allSquirrelsFound(const ProgressRecord& record);
    static bool allPlatesFound(const ProgressRecord& record);
    static bool allMagnetsFound(const ProgressRecord& record);
    static bool allHintsFound(const ProgressRecord& record);
    // Only from a bonus level (17 or more): the jars of levels 17-32.
    static bool allFireflyJarsFound(const ProgressRecord& record, int32_t level);
};

} // namespace larder4
