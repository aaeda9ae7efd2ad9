// The rules the older games share: where a blitz time goes in its row, which
// texts enter a shop, how a cut stored record is read, and which sound
// greets a served customer.
#include "games/larder_shared/BlitzMenu.h"
#include "games/larder_shared/BlitzRow.h"
#include "games/larder_shared/rules/CommandMatcher.h"
#include "games/larder_shared/rules/RecordCodec.h"
#include "games/larder_shared/rules/ShopCommand.h"
#include "games/larder_shared/rules/ShopCompletion.h"
#include "games/larder_shared/rules/ShopDayRules.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using larder_shared::BlitzRow;
using larder_shared::ShopCommand;

// Places are in rising order and -1 marks an empty one. insert() returns the place taken and moves
// the later times back by one: 150 passes 100, stops before 200 and takes place 1, so 200 moves to
// place 2 and one empty place is used up.
TEST(BlitzRowTest, ATimeGoesBeforeTheFirstEmptyOrLargerPlace)
{
    struct Case {
        int32_t time;
        int32_t place;
        std::array<int32_t, 4> after;
    };
    const Case cases[] = {
        {150, 1, {100, 150, 200, -1}},
        {50, 0, {50, 100, 200, -1}},
        {100, 1, {100, 100, 200, -1}}, // an equal time stays behind
        {300, 2, {100, 200, 300, -1}},
    };
    for (const Case& c : cases) {
        // insert() changes the row it is given, so each case starts from a new one.
        std::array<int32_t, 4> row{100, 200, -1, -1};
        EXPECT_EQ(BlitzRow::insert(row, c.time), c.place) << c.time;
        EXPECT_EQ(row, c.after) << c.time;
    }
}

TEST(BlitzRowTest, AFullRowDropsItsLastAndRefusesAWorseTime)
{
    std::array<int32_t, 3> row{10, 20, 30};
    // An equal time goes behind those already there, and behind the last 30 there is no place
    // left. The result is -1 and the row stays untouched.
    EXPECT_EQ(BlitzRow::insert(row, 30), -1);
    EXPECT_EQ(row, (std::array<int32_t, 3>{10, 20, 30}));
    // 15 takes place 1, 20 moves to the last place and 30 falls out.
    EXPECT_EQ(BlitzRow::insert(row, 15), 1);
    EXPECT_EQ(row, (std::array<int32_t, 3>{10, 15, 20}));
}

// The shop has one or two digits and the day exactly one, with nothing after it; the word before
// them matches in any letter case. Day 0 is a valid day, so a failed parse has to be told by the
// empty optional and not by a zero.
TEST(ShopCommandTest, OnlyShopDigitsUnderscoreAndOneDigitParse)
{
    struct Case {
        const char* text;
        bool parses;
        int32_t shop;
        int32_t day;
    };
    const Case cases[] = {
        {"EnterShop3_2", true, 3, 2},   {"entershop14_4", true, 14, 4},  {"EnterShop7_0", true, 7, 0},
        {"EnterShop15_1", true, 15, 1}, {"EnterShop_1", false, 0, 0},    {"EnterShop3_", false, 0, 0},
        {"EnterShop3_12", false, 0, 0}, {"EnterShop123_1", false, 0, 0}, {"EnterShopx_1", false, 0, 0},
        {"EnterShop-1_1", false, 0, 0}, {"EnterShop3-2", false, 0, 0},   {"Enter3_2", false, 0, 0},
        {"EnterShop", false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = ShopCommand::parse(c.text);
        // A parse that fails against expectation ends the test here. The shop and day of the cases
        // that must not parse are never compared.
        ASSERT_EQ(parsed.has_value(), c.parses) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->shop, c.shop) << c.text;
            EXPECT_EQ(parsed->day, c.day) << c.text;
        }
    }
}

// is() and startsWith() ignore letter case, isExactly() and startsExactly() do not. A start longer
// than the command itself must not match, nor be read past the command's end.
TEST(CommandMatcherTest, ExactRowsTellLetterCaseApart)
{
    const lang::String command("BChangeProfile");
    const larder_shared::CommandMatcher match(command);
    EXPECT_TRUE(match.is("bchangeprofile"));
    EXPECT_FALSE(match.isExactly("bchangeprofile"));
    EXPECT_TRUE(match.startsWith("bchange"));
    EXPECT_FALSE(match.startsExactly("bchange"));
    EXPECT_FALSE(match.startsWith("BChangeProfileAndMore"));
}

// A single byte ahead of wider fields, and an array among them: a compiler normally pads this
// struct, so storing its memory as it lies would show up as a wrong size or shifted bytes.
struct Sample {
    uint8_t flag = 0;
    int16_t pair[2] = {0, 0};
    int32_t wide = 0;
};
using Codec = larder_shared::RecordCodec<Sample>;
// The order of this table is the order of the stored bytes. Encoding, decoding and the size all go
// by it, so moving a row changes the format.
constexpr std::array kSampleFields = {Codec::field<&Sample::flag>(), Codec::field<&Sample::pair>(),
                                      Codec::field<&Sample::wide>()};

TEST(RecordCodecTest, FieldsAreLittleEndianWithoutPadding)
{
    Sample s;
    s.flag = 1;
    s.pair[0] = -2;
    s.pair[1] = 0x0304;
    s.wide = 0x05060708;
    // One byte for flag, two for each element of pair and four for wide make 9. The lowest byte
    // comes first: -2 is 0xFFFE and is stored as FE FF.
    EXPECT_EQ(Codec::encode(s, kSampleFields),
              (std::vector<uint8_t>{1, 0xFE, 0xFF, 0x04, 0x03, 0x08, 0x07, 0x06, 0x05}));
    EXPECT_EQ(Codec::storedSize(kSampleFields), 9u);
}

TEST(RecordCodecTest, TheElementTheEndCutsKeepsItsValueOrTakesItsLeadingBytes)
{
    // Four bytes fill flag and pair[0] and leave a single byte, 0x33, for the two bytes of
    // pair[1]. Nothing is left for wide.
    const uint8_t bytes[] = {1, 0x11, 0x22, 0x33};
    Sample kept;
    kept.pair[1] = 0x7777;
    kept.wide = 9;
    // By default an element that is not wholly there keeps the value it had, as do the fields
    // behind it, so defaults set before decoding survive a short record.
    Codec::decode(kept, bytes, sizeof bytes, kSampleFields);
    EXPECT_EQ(kept.flag, 1);
    EXPECT_EQ(kept.pair[0], 0x2211);
    EXPECT_EQ(kept.pair[1], 0x7777);
    EXPECT_EQ(kept.wide, 9);

    Sample cut;
    cut.pair[1] = 0x7700;
    // With takeLeadingBytes the one byte present replaces the low byte of 0x7700 and the high byte
    // stays, which gives 0x7733.
    Codec::decode(cut, bytes, sizeof bytes, kSampleFields, Codec::CutElement::takeLeadingBytes);
    EXPECT_EQ(cut.pair[1], 0x7733);
    EXPECT_EQ(cut.wide, 0);
}

// The band depends on how many customers remain: at 13 of 20 seven do and it is still early, from
// 14 to 18 six down to two do, and at 19 the last one does. A count past the total, such as 25,
// stays in the last band.
TEST(ServeBandTest, EarlyUntilSixRemainThenRisingUntilTheLast)
{
    using larder_shared::ServeBand;
    struct Case {
        int32_t served;
        ServeBand band;
    };
    // Twenty customers in the day.
    const Case cases[] = {
        {0, ServeBand::early},   {13, ServeBand::early}, {14, ServeBand::rising},
        {18, ServeBand::rising}, {19, ServeBand::last},  {25, ServeBand::last},
    };
    for (const Case& c : cases)
        EXPECT_EQ(larder_shared::serveBand(c.served, 20), c.band) << c.served;
}

} // namespace

// Frame 0 holds below 10, frame 1 from 10, frame 2 from 13 and frame 3 at 15. A count of 16 gives
// -1, which is no frame, so a caller must check for it before drawing.
TEST(BlitzMenuStars, TiersOfAVisitsBest)
{
    for (const auto& [served, frame] : std::vector<std::pair<int32_t, int32_t>>{
             {0, 0}, {9, 0}, {10, 1}, {12, 1}, {13, 2}, {14, 2}, {15, 3}, {16, -1}})
        EXPECT_EQ(larder_shared::BlitzMenu::starFrame(served), frame) << served;
}

// A bad number is treated in two ways. A chosen item or a reached location keeps its kind and gets
// number -1, whereas a star outside 1 to 15 changes its kind to strayStar, so code that handles
// the two star kinds never sees a number out of range.
TEST(ShopCompletionTest, NumbersOutsideTheSlotsOrTheBarsStarsNameNone)
{
    using Kind = larder_shared::ShopCompletion::Kind;
    struct Case {
        const char* text;
        Kind kind;
        int32_t number;
    };
    const Case cases[] = {
        {"showchosenitem4", Kind::showChosenItem, 4},
        {"showchosenitem5", Kind::showChosenItem, -1},
        {"itemreachedlocationx", Kind::itemReachedLocation, -1},
        {"shootstar15", Kind::shootStar, 15},
        {"shootstar16", Kind::strayStar, -1},
        {"starreacheddest0", Kind::strayStar, -1},
        {"starreacheddest1", Kind::starReachedDest, 1},
        {"fadeOutLowtime", Kind::fadeOutLowTime, -1},
        {"ShowFalse", Kind::other, -1},
        {"foundHint2", Kind::other, -1},
    };
    for (const Case& c : cases) {
        const larder_shared::ShopCompletion done = larder_shared::ShopCompletion::read(c.text);
        EXPECT_EQ(done.kind, c.kind) << c.text;
        EXPECT_EQ(done.number, c.number) << c.text;
    }
}
