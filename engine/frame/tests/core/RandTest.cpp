/*
 * Checks Rand against the C library's drand48 generator, then checks its repeatability and bounds.
 * For a given seed, the raw bytes must match mrand48 and the floats must match drand48 cut to 24
 * bits. Both generators advance with use, so they are seeded afresh before a new comparison.
 */
#include "engine/frame/core/Rand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace Vantor {
namespace {

// glibc's drand48 family runs the same generator; seed48 sets its state
// directly, so it can stand as the reference once given our scrambled seed.
void seedReference(uint32_t low32, uint16_t high16)
{
    // Joins the two seed parts into 48 bits, then applies the same XOR scramble as the generator
    // under test.
    uint64_t state = (((uint64_t{high16} << 32) | low32) ^ 0x5DEECE66DULL) & 0xFFFFFFFFFFFFULL;
    // seed48 takes the lowest 16 bits first.
    unsigned short words[3] = {static_cast<unsigned short>(state), static_cast<unsigned short>(state >> 16),
                               static_cast<unsigned short>(state >> 32)};
    seed48(words);
}

TEST(Rand, FollowsTheDrand48Sequence)
{
    for (auto [low, high] : {std::pair<uint32_t, uint16_t>{0, 0}, {12345, 0}, {0xFFFFFFFF, 0xFFFF}}) {
        Rand rand(low, high);
        unsigned char bytes[256];
        rand.fillBytes(bytes);
        seedReference(low, high);
        for (int i = 0; i < 256; i += 4) {
            auto expected = static_cast<uint32_t>(mrand48());
            // Bytes are joined lowest first. The top byte is widened to unsigned before its shift,
            // since a value of 128 or more would not fit a signed int.
            uint32_t got = bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | uint32_t{bytes[i + 3]} << 24;
            ASSERT_EQ(got, expected) << "seed " << low << " step " << i / 4;
        }

        // A float holds 24 significant bits, so the reference drops the lower bits of drand48
        // before comparing for exact equality.
        Rand floats(low, high);
        seedReference(low, high);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(floats.nextFloat(0, 1), static_cast<float>(std::floor(drand48() * (1 << 24)) / (1 << 24)));
    }
}

TEST(Rand, SameSeedSameSequence)
{
    Rand a(77), b(77), c(78);
    bool differs = false;
    for (int i = 0; i < 20; ++i) {
        int va = a.nextInt(0, 1000);
        EXPECT_EQ(va, b.nextInt(0, 1000));
        differs |= va != c.nextInt(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Rand, IntegersStayWithinTheirBounds)
{
    Rand rand(2024);
    bool sawLow = false, sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        int up = rand.nextInt(0, 10);
        ASSERT_GE(up, 0);
        ASSERT_LE(up, 9);
        // With the bounds reversed, the first is still included and the second still excluded,
        // giving 1 to 10.
        int down = rand.nextInt(10, 0);
        ASSERT_GE(down, 1);
        ASSERT_LE(down, 10);
        sawLow |= up == 0;
        sawTop |= down == 10;
        float f = rand.nextFloat(0, 1);
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawTop);
    EXPECT_EQ(rand.nextInt(5, 5), 5);
    // The span of this range does not fit in an int, so a signed subtraction of the bounds would
    // overflow.
    int wide = rand.nextInt(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

} // namespace
} // namespace Vantor
