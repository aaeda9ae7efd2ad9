// The shop level's rules that need no scene: trophies, the thermometer's
// bands, the magnet's feedback, target and turn, the bonus pieces' drops
// and the scenery clock.
#include "games/larder4/MagnetRules.h"
#include "games/larder4/PieceDrop.h"
#include "games/larder4/ProgressRecord.h"
#include "games/larder4/SceneryClock.h"
#include "games/larder4/ThermometerReading.h"
#include "games/larder4/TrophyRules.h"
#include "oldengine/util/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using larder4::LevelOutcome;
using larder4::MagnetRules;
using larder4::PieceDrop;
using larder4::ProgressRecord;
using larder4::SceneryClock;
using larder4::ThermometerReading;
using larder4::TrophyRules;

namespace {

// The trophies one level brings, check after check, each earned as the
// dialog chain would earn it.
std::vector<int32_t> trophyChain(ProgressRecord& r, const LevelOutcome& o)
{
    std::vector<int32_t> earned;
    // nextTrophy() answers with a trophy still due, or a negative number when none is left.
    // Writing 1 into the record lets the next call move on to another; the marks stay in the
    // caller's record afterwards.
    for (int32_t k; (k = TrophyRules::nextTrophy(r, o)) >= 0;) {
        r.trophies[k] = 1;
        earned.push_back(k);
    }
    return earned;
}

LevelOutcome shopLevel(int32_t served, int32_t timeLeft)
{
    LevelOutcome o;
    o.kind = LevelOutcome::shopLevel;
    o.level = 2;
    o.served = served;
    o.total = 15;
    o.timeLeft = timeLeft;
    return o;
}

} // namespace

TEST(TrophyRulesTest, AShopLevelEarnsItsRowsInOrder)
{
    // With 15 of 15 served and 200 seconds left the chain brings 4, 15 and 6. The second record
    // differs only in the time, 180 seconds, and loses 4, so the limit for that trophy lies
    // between the two.
    ProgressRecord r;
    std::fill_n(r.licencePlateFound, 16, uint8_t(1));
    EXPECT_EQ(trophyChain(r, shopLevel(15, 200)), (std::vector<int32_t>{4, 15, 6}));

    ProgressRecord slower;
    std::fill_n(slower.licencePlateFound, 16, uint8_t(1));
    EXPECT_EQ(trophyChain(slower, shopLevel(15, 180)), (std::vector<int32_t>{15, 6}));

    // Flashed trophies, every squirrel and a level that was not perfect.
    ProgressRecord flashed;
    for (auto& shop : flashed.squirrelFound)
        std::fill_n(shop, 3, uint8_t(1));
    // Even 250 seconds left bring neither 4 nor 6, because 12 of 15 is not perfect. The expected
    // 13, 3, 0 is the order in which the checks answer.
    LevelOutcome o = shopLevel(12, 250);
    o.oneHintTrophy = o.thermometerTrophy = true;
    EXPECT_EQ(trophyChain(flashed, o), (std::vector<int32_t>{13, 3, 0}));
}

TEST(TrophyRulesTest, EveryShopPerfectOnEveryVisitEarnsTrophySeven)
{
    ProgressRecord r;
    r.trophies[4] = r.trophies[6] = 1;
    for (auto& shop : r.roundScores)
        std::fill_n(shop, 5, int16_t(15));
    // Only shops 1-16 count.
    r.roundScores[20][0] = 3;
    EXPECT_EQ(TrophyRules::nextTrophy(r, shopLevel(15, 100)), 7);
    // Row 15, column 4 is shop 16 on its fifth visit, the last score that counts. A single 14
    // there is enough to lose trophy 7.
    r.roundScores[15][4] = 14;
    EXPECT_EQ(TrophyRules::nextTrophy(r, shopLevel(15, 100)), -1);
}

TEST(TrophyRulesTest, BonusAndBlitzLevelsHaveTheirOwnRows)
{
    ProgressRecord r;
    std::fill(std::begin(r.bonusBestSeconds) + 16, std::end(r.bonusBestSeconds), 119);
    // The jar table is indexed by level minus one, so + 17 starts at level 18: trophy 11 comes
    // although the test sets no jar for level 17.
    std::fill(std::begin(r.fireflyJarFound) + 17, std::end(r.fireflyJarFound), uint8_t(1));
    LevelOutcome bonus;
    bonus.kind = LevelOutcome::bonusLevel;
    bonus.level = 21;
    EXPECT_EQ(trophyChain(r, bonus), (std::vector<int32_t>{1, 11}));
    // The jars count only from a bonus level.
    ProgressRecord jars = r;
    // The copy carries the marks trophyChain() left. With 11 open again, the -1 below comes from
    // the level number 2 and not from an earlier award.
    jars.trophies[11] = 0;
    bonus.level = 2;
    EXPECT_EQ(TrophyRules::nextTrophy(jars, bonus), -1);

    struct Case {
        int32_t best;
        int32_t served;
        std::vector<int32_t> earned;
    };
    // A time of 1799 earns 2 beside 5, while 1800 earns 5 alone. With 17 of 18 served even the
    // fast time earns nothing.
    for (const Case& c : {Case{1799, 18, {5, 2}}, Case{1800, 18, {5}}, Case{1799, 17, {}}}) {
        ProgressRecord timed;
        for (auto& shop : timed.blitzTimes)
            shop[0] = 2500;
        timed.blitzTimes[9][0] = c.best;
        LevelOutcome blitz;
        blitz.kind = LevelOutcome::blitz;
        blitz.served = c.served;
        blitz.total = 18;
        EXPECT_EQ(trophyChain(timed, blitz), c.earned) << c.best << " " << c.served;
    }
}

TEST(ThermometerReadingTest, DistanceBands)
{
    struct Case {
        double distance;
        int32_t reading;
    };
    // The cast drops the fraction before the bands are tried: 26.17 becomes 26 and reads 6, 25.46
    // becomes 25 and reads 7. At the far end 250 still reads 1 and 251 reads 0.
    for (const Case& c : {Case{251, 0}, Case{250, 1}, Case{200, 2}, Case{150, 3}, Case{100, 4}, Case{75, 5},
                          Case{50, 6}, Case{26.17, 6}, Case{25.46, 7}, Case{0, 7}})
        EXPECT_EQ(ThermometerReading::forDistance(int32_t(c.distance)), c.reading) << c.distance;
}

TEST(MagnetRulesTest, BandsByDistance)
{
    struct Case {
        int32_t distance;
        int32_t sound;
        int32_t rate;
        bool red;
    };
    // The pairs 170/169, 50/49, 20/19 and 6/5 stand on both sides of a limit. Between 6 and 5 the
    // sound and the rate stay and red alone changes.
    for (const Case& c : {Case{170, -1, 0, false}, Case{169, 20, 7, false}, Case{50, 20, 7, false},
                          Case{49, 22, 3, false}, Case{20, 22, 3, false}, Case{19, 23, 1, false}, Case{6, 23, 1, false},
                          Case{5, 23, 1, true}, Case{0, 23, 1, true}}) {
        const MagnetRules::Band b = MagnetRules::band(c.distance);
        EXPECT_EQ(b.sound, c.sound) << c.distance;
        EXPECT_EQ(b.frameRate, c.rate) << c.distance;
        EXPECT_EQ(b.red, c.red) << c.distance;
    }
}

TEST(MagnetRulesTest, TheTargetChangesOnlyForAClearlyCloserItem)
{
    const int a = 0, b = 0;
    struct Case {
        int32_t toB;
        int32_t toA;
        const void* target;
        int32_t distance;
    };
    // Target A at 40; the walk meets B, then A.
    for (const Case& c : {Case{29, 45, &b, 29}, Case{30, 45, &a, 45}, Case{18, 25, &b, 18}}) {
        // B at 29 is more than 10 closer than the 40 held for A and takes over; at 30 it is not.
        // A, met next as the kept target, then has its distance updated from 40 to 45. In the last
        // case B holds 18, and A's 25 cannot win it back.
        MagnetRules::Choice choice{&a, 40};
        choice.consider(&b, c.toB);
        choice.consider(&a, c.toA);
        EXPECT_EQ(choice.target, c.target) << c.toB;
        EXPECT_EQ(choice.distance, c.distance) << c.toB;
    }
    MagnetRules::Choice none;
    none.consider(&a, 300);
    EXPECT_EQ(none.target, &a);
    EXPECT_EQ(none.distance, 300);
}

TEST(MagnetRulesTest, TheMagnetTurnsTheShorterWayPastThirtyDegrees)
{
    struct Case {
        double tx, ty;
        double angle;
        int32_t steps;
    };
    for (const Case& c : {Case{100, 200, 40, 5}, Case{120, 200, 28.7, 0}, Case{200, 100, 310, -5}}) {
        // A target straight below gives 40 degrees, and the angle falls as the target moves right.
        // For 120,200 the slant is 11.3 degrees, leaving 28.7; for 200,100 it is 90, and 40 - 90
        // wraps to 310. That is 50 degrees backwards from 0, hence -5.
        const double angle = MagnetRules::aimAngle(100, 100, c.tx, c.ty);
        EXPECT_NEAR(angle, c.angle, 0.05) << c.tx << "," << c.ty;
        EXPECT_EQ(MagnetRules::turnSteps(angle, 0, 0), c.steps) << c.tx << "," << c.ty;
    }
    // From a rotation of 300 a target at 40 is reached forwards.
    EXPECT_EQ(MagnetRules::turnSteps(40, 310, 300), 5);
    // The aim of 40 is only 20 degrees short of 60, yet the magnet turns: the thirty degrees are
    // measured from the second value, 300, and the direction from the third.
    EXPECT_EQ(MagnetRules::turnSteps(40, 300, 60), -5);
}

TEST(PieceDropTest, PressAndReleaseCompareTheirPrefixes)
{
    struct Case {
        const char* target;
        const char* carried;
        bool press;
        bool release;
    };
    // The two checks differ in both directions, so neither can stand in for the other: item_3_m
    // takes item_3_piece on release alone, item_10 takes item_1_piece on press alone. A piece is
    // no target for itself.
    for (const Case& c : {Case{"item_3", "item_3_piece", true, true}, Case{"item_3", "item_4_piece", false, false},
                          Case{"item_3_m", "item_3_piece", false, true}, Case{"item_10", "item_1_piece", true, false},
                          Case{"item_3_piece", "item_3_piece", false, false}}) {
        EXPECT_EQ(PieceDrop::onPress(c.target, c.carried), c.press) << c.target << " " << c.carried;
        EXPECT_EQ(PieceDrop::onRelease(c.target, c.carried), c.release) << c.target << " " << c.carried;
    }
}

TEST(SceneryClockTest, EventsComeAtTheirLevelsPace)
{
    util::Random random;
    random.setSeed(7);
    // Level 1's first shower comes at the next clock second, then every 65
    // to 85 seconds.
    EXPECT_GT(SceneryClock::first(1, 300, random), 300);
    for (int32_t i = 0; i < 50; ++i) {
        const int32_t next = SceneryClock::next(1, 299, 0, random);
        EXPECT_GE(next, 299 - 85);
        EXPECT_LE(next, 299 - 65);
    }
    // Level 12 and bonus levels keep their value; levels 7, 10 and 15 run
    // every second.
    EXPECT_EQ(SceneryClock::next(12, 200, 77, random), 77);
    EXPECT_EQ(SceneryClock::next(21, 200, 77, random), 77);
    EXPECT_GT(SceneryClock::next(7, 200, 0, random), 200);
    EXPECT_EQ(SceneryClock::first(6, 300, random), 297);

    // Every level's first event and the gaps after it, as offsets from the
    // clock, lowest and highest; levels 2 and 12 keep the value (77 here).
    struct Pace {
        int32_t level;
        int32_t firstLow, firstHigh;
        int32_t nextLow, nextHigh;
    };
    // The clock counts down, so a positive offset lies above it and the event is due at once,
    // while a negative one is a wait in seconds. Level 6 has -3: from 300 its first event comes at
    // 297.
    const Pace paces[] = {
        {1, 1000, 2000, -85, -65}, {2, 1, 21, 77 - 300, 77 - 300}, {3, 125, 125, -11, -1},
        {4, 100, 200, -50, -30},   {5, 1, 21, -35, -15},           {6, -3, -3, -50, -30},
        {7, 1, 21, 1, 5},          {8, 1, 21, -100, -96},          {9, 1125, 1125, -50, -30},
        {10, 1, 21, 1, 5},         {11, -4, -4, -15, -15},         {12, 1, 21, 77 - 300, 77 - 300},
        {13, -5, -5, -50, -30},    {14, 1, 21, -44, -20},          {15, 1, 21, 1, 5},
        {16, 1, 21, -25, -9},
    };
    for (const Pace& p : paces) {
        int32_t firstMin = INT32_MAX, firstMax = INT32_MIN, nextMin = INT32_MAX, nextMax = INT32_MIN;
        for (int32_t i = 0; i < 400; ++i) {
            const int32_t first = SceneryClock::first(p.level, 300, random) - 300;
            const int32_t next = SceneryClock::next(p.level, 300, 77, random) - 300;
            firstMin = std::min(firstMin, first);
            firstMax = std::max(firstMax, first);
            nextMin = std::min(nextMin, next);
            nextMax = std::max(nextMax, next);
        }
        // Within the range; 400 draws reach both ends of one of at most 41
        // values.
        auto within = [&](int32_t low, int32_t high, int32_t seenMin, int32_t seenMax) {
            EXPECT_GE(seenMin, low) << p.level;
            EXPECT_LE(seenMax, high) << p.level;
            // With even draws, 400 of them miss a given end of 41 values about once in 20000
            // tries, and the fixed seed keeps the outcome the same. Wider ranges are checked for
            // their limits alone.
            if (high - low <= 40) {
                EXPECT_EQ(seenMin, low) << p.level;
                EXPECT_EQ(seenMax, high) << p.level;
            }
        };
        within(p.firstLow, p.firstHigh, firstMin, firstMax);
        within(p.nextLow, p.nextHigh, nextMin, nextMax);
    }
}
