// The stored form of the progress record: offsets, widths, doubled fields,
// the ignored bytes, short and foreign blocks, and range checks on load.
#include "games/larder4/ProgressRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using larder4::ProgressRecord;

namespace {

// Reads four bytes with the lowest first, the order of the stored record, so the offset checks do
// not depend on the machine's own byte order. The caller must keep at + 3 inside the block.
int32_t int32At(const std::vector<uint8_t>& bytes, size_t at)
{
    // Each byte is widened to uint32_t before its shift; left as a promoted int, a top byte of 128
    // or more shifted by 24 would not fit.
    return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16
                   | uint32_t(bytes[at + 3]) << 24);
}

// Counterpart of int32At, overwriting four bytes in place. 40000, which is 0x9C40, becomes the hex
// bytes 40 9C 00 00, and the cast to uint32_t gives -1 as four FF bytes.
void putInt32(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(uint32_t(value) >> (8 * i));
}

TEST(ProgressRecordTest, InitialValues)
{
    const ProgressRecord r;
    EXPECT_EQ(r.version, 64);
    EXPECT_EQ(r.visit, 1);
    EXPECT_EQ(r.hintsHeld, 3);
    EXPECT_EQ(r.currentShop, 2);
    EXPECT_EQ(r.bonusShop, -1);
    EXPECT_EQ(r.reserved3, 1);
    // For the larger tables the last entry is the one checked, because a fill that stopped early
    // would show there.
    EXPECT_EQ(r.levelSeconds[31], -1);
    EXPECT_EQ(r.visitRequests[31][4][14], -1);
    EXPECT_EQ(r.blitzTimes[0][0], -1);
    EXPECT_EQ(r.bonusBestSeconds[5], 1000);
    EXPECT_EQ(r.shopReached[0] + r.shopReached[1] + r.shopReached[16], 2);
    EXPECT_EQ(r.shopCompleted[1], 1);
    EXPECT_EQ(r.fireflyJarFound[16], 1);
    EXPECT_EQ(r.fireflyJarFound[17], 0);
    // Four hints for most shop levels, five for 13, 16 and the bonus rounds.
    EXPECT_EQ(r.hintFound[0][4], 1);
    EXPECT_EQ(r.hintFound[0][3], 0);
    EXPECT_EQ(r.hintFound[12][4], 0);
    EXPECT_EQ(r.hintFound[15][4], 0);
    EXPECT_EQ(r.hintFound[16][0], 1);
}

TEST(ProgressRecordTest, StoredOffsetsOfDistinctValues)
{
    // Differing values make a swapped pair of fields visible. Those that decode checks for range
    // stay within it, such as currentShop 17 and stopIndex 6; otherwise the round trip at the end
    // would replace them and fail.
    ProgressRecord r;
    r.odometerMiles = 0x01020304;
    r.gameCompleted = 7;
    r.stopDone[0][0] = 11;
    r.stopDone[0][1] = 12;
    r.stopDone[0][2] = 13;
    r.reservedTable4[0] = 21;
    r.gameStarted = 31;
    r.howToPlayShown = 32;
    r.magnetTutorialShown = 33;
    r.hintsHeld = -2;
    r.currentShop = 17;
    r.visit = 4;
    r.stopIndex = 6;
    r.itemTagsA[0][0] = 0x0405;
    r.itemTagsB[31][199] = 3;
    r.visitRequests[0][0][0] = 198;
    r.blitzTimes[0][0] = 345;
    r.blitzTimes[31][9] = 0x0A0B0C0D;
    r.blitzHelpShown = 1;
    r.endCongratsShown = 1;
    r.completionShown = 9;
    r.trophies[15] = 5;
    const std::vector<uint8_t> b = r.encode();
    ASSERT_EQ(b.size(), ProgressRecord::kStoredSize);

    EXPECT_EQ(int32At(b, 0), 64);
    EXPECT_EQ(int32At(b, 4), 0x01020304);
    EXPECT_EQ(b[8], 7);
    EXPECT_EQ(b[9], 11); // the head of stopDone, repeated
    EXPECT_EQ(b[11], 13);
    EXPECT_EQ(b[12], 21);
    // The real stopDone table starts here, after its three-byte repeated head at 9 and
    // reservedTable4 at 12.
    EXPECT_EQ(b[28], 11);
    EXPECT_EQ(b[300], 31);
    EXPECT_EQ(b[302], 33);
    EXPECT_EQ(b[303], 32);
    // hintsHeld takes two bytes: -2 is 0xFFFE, stored as FE and then FF. currentShop follows
    // directly at 306.
    EXPECT_EQ(b[304], 0xFE);
    EXPECT_EQ(b[305], 0xFF);
    EXPECT_EQ(int32At(b, 306), 17);
    EXPECT_EQ(int32At(b, 322), 4);
    EXPECT_EQ(int32At(b, 326), 6);
    EXPECT_EQ(b[330], 0x05);
    EXPECT_EQ(b[331], 0x04);
    // Pins the size of both tag tables. From 330, itemTagsA takes 32 * 200 entries of two bytes
    // and ends at 13130; entry 31 * 200 + 199 = 6399 of itemTagsB then lies at 13130 + 12798 =
    // 25928.
    EXPECT_EQ(b[25928], 3);
    EXPECT_EQ(b[26250], 198);
    EXPECT_EQ(int32At(b, 31597), 345);
    // Entry 31 * 10 + 9 = 319 of four bytes each: 31597 + 1276 = 32873. The bonus times start
    // right behind it.
    EXPECT_EQ(int32At(b, 32873), 0x0A0B0C0D);
    EXPECT_EQ(int32At(b, 32877), 1000);
    // Two flags are stored twice: blitzHelpShown at 33005 and 33007, endCongratsShown at 33008 and
    // 33465. encode must write both copies alike.
    EXPECT_EQ(b[33005], 1);
    EXPECT_EQ(b[33007], 1);
    EXPECT_EQ(b[33008], 1);
    EXPECT_EQ(b[33009], 9);
    EXPECT_EQ(b[33010], 1); // reserved3
    EXPECT_EQ(b[33398 + 16], 1);
    EXPECT_EQ(b[33445], 5);
    EXPECT_EQ(b[33465], 1);

    ProgressRecord back;
    ASSERT_TRUE(back.decode(b.data(), b.size()));
    // Encoding the decoded record again compares the whole block at once, including fields without
    // an offset check above.
    EXPECT_EQ(back.encode(), b);
}

TEST(ProgressRecordTest, TheLaterCopyWinsAndTheRepeatedHeadIsIgnored)
{
    std::vector<uint8_t> b = ProgressRecord().encode();
    // The two copies of each flag are made to disagree in opposite directions, so neither a fixed
    // result nor combining the copies could pass both checks.
    b[33005] = 1;
    b[33007] = 0;
    b[33008] = 0;
    b[33465] = 1;
    b[9] = 99;
    b[10] = 98;
    b[11] = 97;
    ProgressRecord r;
    ASSERT_TRUE(r.decode(b.data(), b.size()));
    EXPECT_EQ(r.blitzHelpShown, 0);
    EXPECT_EQ(r.endCongratsShown, 1);
    EXPECT_EQ(r.stopDone[0][0], 0);
    EXPECT_EQ(r.stopDone[0][2], 0);
}

TEST(ProgressRecordTest, AnotherVersionOrTooShortABlockLeavesTheRecordUntouched)
{
    std::vector<uint8_t> b = ProgressRecord().encode();
    b[300] = 1; // gameStarted
    // The version is the first number, and 63 is not the expected 64. The changed gameStarted byte
    // and the 42 miles below would reveal a decode that copied anything before refusing.
    putInt32(b, 0, 63);
    ProgressRecord r;
    r.odometerMiles = 42;
    EXPECT_FALSE(r.decode(b.data(), b.size()));
    EXPECT_EQ(r.odometerMiles, 42);
    EXPECT_EQ(r.gameStarted, 0);
    EXPECT_FALSE(r.decode(b.data(), 1));
    EXPECT_FALSE(r.decode(b.data(), 0));
}

TEST(ProgressRecordTest, AShortBlockFillsOnlyTheFieldsItHolds)
{
    ProgressRecord full;
    full.visitRequests[0][0][0] = 5;
    full.visitRequests[31][4][14] = 7; // beyond the cut
    full.blitzTimes[0][0] = 10;
    std::vector<uint8_t> b = full.encode();
    // The cut falls inside visitRequests: 31000 - 26250 leaves room for 2375 two-byte entries,
    // while the last entry sits at 31048. Everything from there on must keep its initial value.
    b.resize(31000);
    ProgressRecord r;
    ASSERT_TRUE(r.decode(b.data(), b.size()));
    EXPECT_EQ(r.visitRequests[0][0][0], 5);
    EXPECT_EQ(r.visitRequests[31][4][14], -1);
    EXPECT_EQ(r.blitzTimes[0][0], -1);
    EXPECT_EQ(r.bonusBestSeconds[0], 1000);
    EXPECT_EQ(r.fireflyJarFound[0], 1);
}

TEST(ProgressRecordTest, FieldsThatIndexTablesTakeTheirInitialValueWhenOutOfRange)
{
    struct Case {
        size_t offset;
        int32_t stored;
        int32_t ProgressRecord::*field;
        int32_t expected;
    };
    // Values just past a limit are paired with values on it. A rejected number falls back to the
    // field's initial value, not to the nearest limit: position 33 gives 1, while 32 is kept. A
    // visit of 0 is in range even though its initial value is 1.
    const Case cases[] = {
        {322, 6, &ProgressRecord::visit, 1},
        {322, 0, &ProgressRecord::visit, 0},
        {314, 33, &ProgressRecord::position, 1},
        {314, 32, &ProgressRecord::position, 32},
        {318, -1, &ProgressRecord::tripStartPosition, 0},
        {310, 17, &ProgressRecord::furthestPosition, 1},
        {310, 16, &ProgressRecord::furthestPosition, 16},
        {306, 0, &ProgressRecord::currentShop, 2},
        {306, 40000, &ProgressRecord::currentShop, 2},
        {326, 8, &ProgressRecord::stopIndex, 0},
        {326, 7, &ProgressRecord::stopIndex, 7},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = ProgressRecord().encode();
        putInt32(b, c.offset, c.stored);
        ProgressRecord r;
        ASSERT_TRUE(r.decode(b.data(), b.size()));
        EXPECT_EQ(r.*c.field, c.expected) << c.offset << " " << c.stored;
    }

    std::vector<uint8_t> b = ProgressRecord().encode();
    // Three neighbouring two-byte entries, low byte first: 200 is one too high and -2 is below the
    // empty mark -1, so both load as -1; 199 is the highest accepted.
    b[26250] = 200;
    b[26251] = 0;
    b[26252] = 0xFE;
    b[26253] = 0xFF;
    b[26254] = 199;
    b[26255] = 0;
    ProgressRecord r;
    ASSERT_TRUE(r.decode(b.data(), b.size()));
    EXPECT_EQ(r.visitRequests[0][0][0], -1);
    EXPECT_EQ(r.visitRequests[0][0][1], -1);
    EXPECT_EQ(r.visitRequests[0][0][2], 199);
}

} // namespace
