// The stored form of Larder's progress record: its layout, how the settings
// store splits it, and what short or damaged values do.
#include "games/larder/ProgressRecord.h"
#include "oldengine/lang/Array.h"
#include "oldengine/lang/String.h"
#include "oldengine/sprite/User.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <vector>

using larder::ProgressRecord;

namespace {

// Joins two bytes low byte first; the cast turns 0xFF 0xFF into -1. It checks no bounds, so `at +
// 1` must lie inside the vector.
int16_t int16At(const std::vector<uint8_t>& bytes, size_t at) { return int16_t(bytes[at] | bytes[at + 1] << 8); }

TEST(LarderProgressRecord, ANewRecordIsStoredAtItsFieldsPlaces)
{
    const std::vector<uint8_t> bytes = ProgressRecord().encode();
    // An assertion that stops the test, since the reads below index up to byte 9655 unchecked.
    ASSERT_EQ(bytes.size(), 9658u);
    EXPECT_EQ(int16At(bytes, 1), 3); // hints
    EXPECT_EQ(int16At(bytes, 3), 1); // page reached
    for (size_t at = 7351; at < 9511; ++at)
        ASSERT_EQ(bytes[at], 0xFF) << "planned names at " << at;
    for (size_t at = 9608; at < 9656; ++at)
        ASSERT_EQ(bytes[at], 0xFF) << "blitz times at " << at;
    // Gathers the offsets of nonzero bytes, so a failure prints where the stray values are.
    std::vector<size_t> set;
    for (size_t at = 9511; at < 9608; ++at)
        if (bytes[at])
            set.push_back(at);
    EXPECT_EQ(set, (std::vector<size_t>{9583})); // shop 1 open, nothing else

    ProgressRecord back;
    // Moved off the new record's 3, so the comparison below passes only if decode writes the field
    // back.
    back.hintsOwned = 0;
    ASSERT_TRUE(back.decode(bytes.data(), bytes.size()));
    EXPECT_EQ(back.encode(), bytes);
}

TEST(LarderProgressRecord, ShortAndOutOfRangeValues)
{
    ProgressRecord changed;
    changed.storySeen = 1;
    changed.bestServed[11][4] = 12;
    changed.plannedNames[0][0][0] = 7;
    const std::vector<uint8_t> bytes = changed.encode();

    ProgressRecord record;
    // One byte is refused, and storySeen stays 0 although the encoded record had 1.
    EXPECT_FALSE(record.decode(bytes.data(), 1));
    EXPECT_EQ(record.storySeen, 0);
    // Up to the best-served table: the planned names keep their -1.
    ASSERT_TRUE(record.decode(bytes.data(), 7351));
    // won counts from 1 where the table counts from 0: bestServed[11][4] is page 12, slot 5.
    EXPECT_TRUE(record.won(12, 5));
    // The source held 7 here, so -1 shows that nothing past the given length was taken.
    EXPECT_EQ(record.plannedNames[0][0][0], -1);

    struct Case {
        int16_t page, slot, pageTaken, slotTaken;
    };
    // Page 11 with slot 6 is kept; the other two pairs come back as page 1, slot 0.
    for (const Case& c : {Case{11, 6, 11, 6}, Case{0, 7, 1, 0}, Case{12, -1, 1, 0}}) {
        ProgressRecord stored;
        stored.pageReached = c.page;
        stored.slotReached = c.slot;
        const std::vector<uint8_t> raw = stored.encode();
        ProgressRecord loaded;
        ASSERT_TRUE(loaded.decode(raw.data(), raw.size()));
        EXPECT_EQ(loaded.pageReached, c.pageTaken) << c.page;
        EXPECT_EQ(loaded.slotReached, c.slotTaken) << c.slot;
    }
    // Lookups outside the table answer 0.
    EXPECT_EQ(record.best(13, 1), 0);
    EXPECT_EQ(record.best(1, 7), 0);
}

TEST(LarderProgressRecord, TheStoreKeepsItInThreeParts)
{
    testing_support::TempHome home;
    auto* store = new sprite::User();
    store->open("Larder");
    const std::vector<uint8_t> bytes = ProgressRecord().encode();
    lang::ByteArray value(int32_t(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), value.data());
    ASSERT_TRUE(store->setLargeBinary("Player\\userdata", value));
    std::vector<int32_t> parts;
    // Asks for one part more than expected; the missing fourth reads as length 0.
    for (int part = 0; part < 4; ++part) {
        lang::ByteArray stored;
        store->getBinary(("Player\\userdata\\" + std::to_string(part)).c_str(), stored);
        parts.push_back(stored.length());
    }
    lang::ByteArray joined;
    ASSERT_TRUE(store->getLargeBinary("Player\\userdata", joined));
    EXPECT_EQ(std::vector<uint8_t>(joined.data(), joined.data() + joined.length()), bytes);
    // 4096 + 4096 + 1466 = 9658, the whole record: two equal parts and the remainder.
    EXPECT_EQ(parts, (std::vector<int32_t>{4096, 4096, 1466, 0}));
    store->release();
}

} // namespace
