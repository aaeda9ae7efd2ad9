/*
 * Checks the generator against fixed sequences, its ranges at the extremes, its use from several
 * threads, and its tie to the C run-time generator. Exact values are compared after an explicit
 * seed or under a fake clock, since a new generator otherwise starts from the current time.
 */
#include "oldengine/util/Random.h"
#include "platform/system/MsvcRand.h"
#include "testing/FakeClock.h"

#include <cmath>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using util::Random;

TEST(Random, FixedSeedGivesTheKnownSequence)
{
    // Worked out separately from the generator's definition; saved games and
    // layouts depend on this sequence.
    Random random;
    random.setSeed(12345);
    std::vector<int32_t> drawn;
    for (int i = 0; i < 10; ++i)
        drawn.push_back(random.nextInt(1000));
    EXPECT_EQ(drawn, (std::vector<int32_t>{432, 673, 500, 525, 382, 988, 881, 822, 867, 704}));

    // Past the first block of 256 results, and with the widest range.
    random.setSeed(1);
    std::vector<int32_t> later;
    // Each draw uses at least one result, so 300 draws are sure to go past the first 256 and into
    // a refill.
    for (int i = 0; i < 300; ++i)
        later.push_back(random.nextInt(100));
    EXPECT_EQ(std::vector<int32_t>(later.end() - 5, later.end()), (std::vector<int32_t>{95, 25, 74, 25, 66}));
    // INT32_MAX takes 31 bits and accepts every 31-bit value, so exactly one result is used.
    EXPECT_EQ(random.nextInt(INT32_MAX), 995437273);
}

TEST(Random, Ranges)
{
    Random random;
    random.setSeed(7);
    for (int i = 0; i < 200; ++i) {
        const int32_t bit = random.nextInt(1);
        EXPECT_TRUE(bit == 0 || bit == 1);
        const int32_t between = random.nextInt(7, 3);
        EXPECT_GE(between, 3);
        EXPECT_LE(between, 7);
    }
    EXPECT_EQ(random.nextInt(0), 0);
    EXPECT_EQ(random.nextInt(-5), 0);
    EXPECT_EQ(random.nextInt(5, 5), 5);
    // The distance, 4294967295, does not fit in 32 bits and is cut before the draw.
    const int32_t wide = random.nextInt(INT32_MIN, INT32_MAX);
    (void)wide; // any value; it must not overflow on the way
}

TEST(Random, SeedingReseedsTheThreadsRuntimeGenerator)
{
    Random random;
    random.setSeed(99);
    // Seeding itself uses up run-time values, but their number depends on the seed alone, so the
    // next value is the same both times.
    const int afterSeed = platform::msvcRand();
    random.setSeed(99);
    EXPECT_EQ(platform::msvcRand(), afterSeed);
}

TEST(Random, DrawsFromManyThreadsStayInRange)
{
    auto* random = new Random;
    std::vector<std::thread> threads;
    std::atomic<int> outOfRange{0};
    // 80000 draws in all force hundreds of refills while other threads are drawing.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                const int32_t v = random->nextInt(9);
                if (v < 0 || v > 9)
                    ++outOfRange;
            }
        });
    }
    // The threads use the plain pointer without a reference of their own, so they must end before
    // the release.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(outOfRange, 0);
    random->release();
}

TEST(Random, RandomUnitSeedsEachThreadFromTheClockOnce)
{
    testing_support::FakeClock clock(0);
    auto draws = [] {
        std::vector<double> values;
        for (int i = 0; i < 1000; ++i)
            values.push_back(util::randomUnit());
        return values;
    };
    std::vector<double> first, second;
    // New threads are used because the seeded flag is per thread; the test's own thread may have
    // set its flag already.
    std::thread([&] { first = draws(); }).join();
    std::thread([&] { second = draws(); }).join();
    // The run-time generator seeded with the tick count 0, then left to run.
    EXPECT_EQ(std::vector<double>(first.begin(), first.begin() + 3),
              (std::vector<double>{38 / 32768.0, 7719 / 32768.0, 21238 / 32768.0}));
    EXPECT_EQ(second, first);
    for (double value : first) {
        EXPECT_GE(value, 0.0);
        EXPECT_LT(value, 1.0);
        // Dividing by a power of two is exact in a double, so multiplying back must give a whole
        // number.
        EXPECT_EQ(value * 32768, std::floor(value * 32768));
    }
}
