// The stored form of Larder2's progress record: its layout, and what short
// or damaged values do.
#include "games/larder2/ProgressRecord.h"

#include <gtest/gtest.h>

#include <vector>

using larder2::ProgressRecord;

namespace {

// Joins two bytes, low byte first. The cast makes the result signed, so FF FF reads as -1. The
// caller must keep at + 1 inside the vector, as nothing here checks it.
int16_t int16At(const std::vector<uint8_t>& bytes, size_t at) { return int16_t(bytes[at] | bytes[at + 1] << 8); }

TEST(ProgressRecordTest, ANewRecordIsStoredAtItsFieldsPlaces)
{
    const std::vector<uint8_t> bytes = ProgressRecord().encode();
    // An ASSERT, because the fixed offsets below index the vector unchecked.
    ASSERT_EQ(bytes.size(), 9734u);
    EXPECT_EQ(bytes[0], 0); // story seen
    EXPECT_EQ(int16At(bytes, 1), 3); // hints
    EXPECT_EQ(int16At(bytes, 3), 1); // page reached
    EXPECT_EQ(int16At(bytes, 5), 0); // slot reached
    for (size_t at = 7327; at < 9127; ++at)
        ASSERT_EQ(bytes[at], 0xFF) << "planned names at " << at;
    for (size_t at = 9226; at < 9706; ++at)
        ASSERT_EQ(bytes[at], 0xFF) << "blitz times at " << at;
    // Gathering the offsets of the nonzero bytes also proves that the rest of this range is zero.
    // Shop 11 is shopOpen[10] at 9209, so shop 13 lies two bytes on at 9211.
    std::vector<size_t> set;
    for (size_t at = 9127; at < 9226; ++at)
        if (bytes[at])
            set.push_back(at);
    // Shops 11 and 13 open, shop 11 finished.
    EXPECT_EQ(set, (std::vector<size_t>{9209, 9211, 9223}));
    EXPECT_EQ(int16At(bytes, 9708), 1); // marker page

    ProgressRecord back;
    // Moves the record off its initial 3 hints. Otherwise a decode that did nothing would still
    // give equal bytes.
    back.hintsOwned = 0;
    ASSERT_TRUE(back.decode(bytes.data(), bytes.size()));
    EXPECT_EQ(back.encode(), bytes);
}

TEST(ProgressRecordTest, AShortValueFillsOnlyItsLeadingFieldsAndOneByteIsNone)
{
    std::vector<uint8_t> bytes(100, 0);
    bytes[0] = 1;
    bytes[1] = 9;
    bytes[3] = 4; // page reached
    bytes[99] = 42; // the low byte of item planned day [0][46]
    ProgressRecord record;
    // Entry [0][46] starts at 7 + 2 * 46 = 99, so the 100 bytes hold only its low half. The high
    // byte set here must survive: 0x05 stays and 42 (0x2A) comes in, giving 0x052A.
    record.itemPlannedDay[0][46] = 0x0500;
    // One byte is refused, and the 1 in bytes[0] must not reach storySeen.
    EXPECT_FALSE(record.decode(bytes.data(), 1));
    EXPECT_EQ(record.storySeen, 0);
    ASSERT_TRUE(record.decode(bytes.data(), bytes.size()));
    EXPECT_EQ(record.storySeen, 1);
    EXPECT_EQ(record.hintsOwned, 9);
    EXPECT_EQ(record.pageReached, 4);
    EXPECT_EQ(record.itemPlannedDay[0][45], 0);
    EXPECT_EQ(record.itemPlannedDay[0][46], 0x052A);
    EXPECT_EQ(record.itemPlannedDay[0][47], 0);
    // These fields lie past byte 99 and keep the values the record was constructed with.
    EXPECT_EQ(record.markerPage, 1);
    EXPECT_EQ(record.blitzTimes[0][0], -1);
    EXPECT_EQ(record.shopOpen[10], 1);
}

TEST(ProgressRecordTest, CalendarPositionsOutOfRangeTakeTheirInitialValues)
{
    struct Case {
        size_t at;
        int16_t stored;
        int16_t ProgressRecord::*field;
        int16_t loaded;
    };
    const Case cases[] = {
        {3, 0, &ProgressRecord::pageReached, 1},   {3, 12, &ProgressRecord::pageReached, 1},
        {3, 11, &ProgressRecord::pageReached, 11}, {5, 7, &ProgressRecord::slotReached, 0},
        {5, -1, &ProgressRecord::slotReached, 0},  {5, 6, &ProgressRecord::slotReached, 6},
        {9708, 0, &ProgressRecord::markerPage, 1}, {9708, 99, &ProgressRecord::markerPage, 1},
        {9710, 7, &ProgressRecord::markerSlot, 0}, {9710, 3, &ProgressRecord::markerSlot, 3},
    };
    for (const Case& c : cases) {
        // A fresh encoding for each row, so that only the field under test is out of the ordinary.
        std::vector<uint8_t> bytes = ProgressRecord().encode();
        bytes[c.at] = uint8_t(c.stored);
        // Going through uint16_t stores -1 as FF FF.
        bytes[c.at + 1] = uint8_t(uint16_t(c.stored) >> 8);
        ProgressRecord record;
        // A bad position does not fail the load; only the field is replaced.
        ASSERT_TRUE(record.decode(bytes.data(), bytes.size()));
        EXPECT_EQ(record.*c.field, c.loaded) << "at " << c.at << " stored " << c.stored;
    }
}

} // namespace
