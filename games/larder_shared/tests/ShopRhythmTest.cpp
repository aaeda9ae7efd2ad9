// The idle sparkle's timing and the ambient sounds' cycle of a shop day.
#include "games/larder_shared/rules/AmbientCycle.h"
#include "games/larder_shared/rules/IdleRule.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

using larder_shared::AmbientCycle;
using larder_shared::IdleRule;

// The seconds (1-based) at which the rule fires over a span, with the
// sparkle given each time, and a find at the listed seconds.
std::vector<int32_t> firings(int32_t seconds, const std::set<int32_t>& finds = {})
{
    IdleRule rule;
    std::vector<int32_t> fired;
    for (int32_t s = 1; s <= seconds; ++s) {
        if (finds.count(s))
            rule.found();
        if (rule.second()) {
            fired.push_back(s);
            rule.sparkled();
        }
    }
    return fired;
}

TEST(IdleRuleTest, FirstAfter43ThenEvery17UntilAFind)
{
    EXPECT_EQ(firings(80), (std::vector<int32_t>{43, 60, 77}));
    // A find at 50 goes back to the long wait: 50 + 42 (the find's own second
    // counts as idle).
    EXPECT_EQ(firings(100, {50}), (std::vector<int32_t>{43, 92}));
    // A find every 30 seconds: never idle long enough.
    EXPECT_TRUE(firings(120, {30, 60, 90, 120}).empty());
}

TEST(IdleRuleTest, WithoutASparkleTheWaitStaysLong)
{
    IdleRule rule;
    std::vector<int32_t> fired;
    for (int32_t s = 1; s <= 90; ++s)
        if (rule.second())
            fired.push_back(s);
    EXPECT_EQ(fired, (std::vector<int32_t>{43, 86}));
}

// Every draw answers its largest (or smallest) value.
int32_t drawMost(int32_t max) { return max; }
int32_t drawLeast(int32_t) { return 0; }

// The clock seconds into a 300-second day at which sounds play, and which.
struct Heard {
    std::vector<int32_t> at;
    std::vector<int32_t> sounds;
};

Heard listen(AmbientCycle& cycle, int32_t dayLength)
{
    Heard heard;
    cycle.start(dayLength);
    for (int32_t left = dayLength - 1; left >= 0; --left)
        if (const int32_t sound = cycle.second(left); sound >= 0) {
            heard.at.push_back(dayLength - left);
            heard.sounds.push_back(sound);
        }
    return heard;
}

TEST(AmbientCycleTest, FirstSoundAndGapsKeepTheirBounds)
{
    struct Case {
        const larder_shared::ShopRhythm* rhythm;
        AmbientCycle::Draw draw;
        int32_t first;
        int32_t gap;
    };
    const Case cases[] = {
        {&larder_shared::kLarder2Rhythm, drawLeast, 20, 33},
        {&larder_shared::kLarder2Rhythm, drawMost, 40, 52},
        {&larder_shared::kLarderRhythm, drawLeast, 20, 20},
        {&larder_shared::kLarderRhythm, drawMost, 40, 35},
    };
    for (const Case& c : cases) {
        AmbientCycle cycle(*c.rhythm, c.draw);
        const Heard heard = listen(cycle, 300);
        ASSERT_GE(heard.at.size(), 2u);
        EXPECT_EQ(heard.at[0], c.first);
        for (size_t i = 1; i < heard.at.size(); ++i)
            EXPECT_EQ(heard.at[i] - heard.at[i - 1], c.gap);
    }
}

TEST(AmbientCycleTest, EverySoundPlaysOnceBeforeAnyRepeats)
{
    std::mt19937 generator(7);
    auto draw = [&generator](int32_t max) { return std::uniform_int_distribution<int32_t>(0, max)(generator); };
    for (const auto* rhythm : {&larder_shared::kLarder2Rhythm, &larder_shared::kLarderRhythm}) {
        AmbientCycle cycle(*rhythm, draw);
        // Long enough for three whole cycles.
        const Heard heard = listen(cycle, 3000);
        const size_t n = size_t(rhythm->ambientSounds);
        ASSERT_GE(heard.sounds.size(), 3 * n);
        for (size_t round = 0; round < 3; ++round) {
            const std::set<int32_t> played(heard.sounds.begin() + long(round * n),
                                           heard.sounds.begin() + long((round + 1) * n));
            EXPECT_EQ(played.size(), n);
            EXPECT_EQ(*played.begin(), 0);
            EXPECT_EQ(*played.rbegin(), int32_t(n) - 1);
        }
        for (size_t i = 1; i < heard.at.size(); ++i) {
            EXPECT_GE(heard.at[i] - heard.at[i - 1], rhythm->gapBase);
            EXPECT_LE(heard.at[i] - heard.at[i - 1], rhythm->gapBase + rhythm->gapSpread);
        }
    }
}

} // namespace
