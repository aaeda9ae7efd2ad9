/*
 * Checks the first eight numbers after seeding with 1, and that seeding and drawing on one thread
 * leave a new thread's sequence at its start, 41.
 */
#include "platform/system/MsvcRand.h"

#include <gtest/gtest.h>
#include <thread>

// The generator's well-known output for its default seed of 1.
TEST(MsvcRand, MatchesTheReferenceSequence)
{
    platform::msvcSrand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected)
        EXPECT_EQ(platform::msvcRand(), value);
}

TEST(MsvcRand, EachThreadStartsFromSeedOne)
{
    platform::msvcSrand(12345);
    platform::msvcRand();
    int first = -1;
    std::thread([&] { first = platform::msvcRand(); }).join();
    EXPECT_EQ(first, 41);
}
