/*
 * Checks the free text helpers: number parsing and formatting, time layout, splitting, replacing,
 * UTF-8 encoding and bounded character access, along with the log functions. Most tests are tables
 * or short calls on plain strings. Where logging matters, a LogCapture is created before the calls
 * and its lines are read afterwards.
 */
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/core/Log.h"

#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>

namespace Vantor {
namespace {

TEST(StringToInt, ReadsEachNotation)
{
    struct Case {
        const char* text;
        int value;
    };
    // Hexadecimal and decimal limits differ: eight f digits fill 32 bits and read as -1 in a
    // signed int, while oversized decimals stop at INT_MAX or INT_MIN.
    const Case cases[] = {
        {"", 0},
        {"42", 42},
        {"-17", -17},
        {"  8", 8},
        {"07", 7},
        {"012", 12}, // a leading zero is still decimal
        {"#ff", 255},
        {"0x1A", 26},
        {"0X1A", 26},
        {"0x", 0}, // too short to be hexadecimal
        {"#ffffffff", -1}, // colour values use all 32 bits
        {"#123456789", -1}, // more than 32 bits saturate
        {"12abc", 12},
        {"abc", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stringToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(StringToDouble, ReadsOrGivesZero)
{
    EXPECT_DOUBLE_EQ(stringToDouble("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(stringToDouble("-1e3"), -1000.0);
    EXPECT_DOUBLE_EQ(stringToDouble(""), 0.0);
    EXPECT_DOUBLE_EQ(stringToDouble("x"), 0.0);
}

TEST(FormatTime, HoursOnlyWhenPresentAndMinutesUnpadded)
{
    struct Case {
        int64_t ms;
        const char* text;
    };
    // Partial seconds are dropped, so 59999 ms is 0:59. Seconds are padded to two digits but
    // minutes are not, even after an hour: 3600000 + 300000 + 7000 gives 1:5:07. Negative times
    // show as zero.
    const Case cases[] = {
        {0, "0:00"},     {59999, "0:59"}, {65000, "1:05"}, {3600000, "1:0:00"}, {3600000 + 5 * 60000 + 7000, "1:5:07"},
        {-5000, "0:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatTime(c.ms), c.text) << c.ms;
}

TEST(NumberFormatting, UsesTheNamedLayouts)
{
    EXPECT_EQ(intToHexString(0, 0xabc), "ABC");
    EXPECT_EQ(intToHexString(6, 0xabc), "000ABC");
    // 1.25 is exact in binary, so this is a true tie and rounds to the even digit, 1.2 rather than
    // 1.3.
    EXPECT_EQ(doubleToString(1.25, 1), "1.2");
    // A negative precision falls back to printf's default of six decimals.
    EXPECT_EQ(doubleToString(1.5, -1), "1.500000");
    EXPECT_EQ(doubleToStringShort(0.5), "0.5");
    EXPECT_EQ(pointerToString(reinterpret_cast<const void*>(0xbeef)), "0x0000BEEF");
}

TEST(FormatString, GrowsPastAnyBuffer)
{
    std::string long_text(300, 'x');
    EXPECT_EQ(formatString("<%s>", long_text.c_str()), "<" + long_text + ">");
    EXPECT_EQ(formatString("%s", ""), "");
}

TEST(SplitString, SkipsEmptyPieces)
{
    VtVector<std::string> pieces;
    splitString(";a;;bc;", pieces, ";");
    EXPECT_EQ(pieces, (VtVector<std::string>{"a", "bc"}));

    VtVector<std::string> multi;
    splitString("a--b", multi, "--");
    EXPECT_EQ(multi, (VtVector<std::string>{"a", "b"}));
}

TEST(ReplaceAll, RestartsFromTheBeginningAndAlwaysEnds)
{
    std::string text = "aaaa";
    // The result of one replacement can take part in the next: aaaa, aaa, aa, a. A single
    // left-to-right pass would stop at aa.
    EXPECT_TRUE(replaceAll("aa", text, "a"));
    EXPECT_EQ(text, "a");

    std::string unchanged = "abc";
    // An empty search text would match everywhere, so it counts as not found and the text stays as
    // it was.
    EXPECT_FALSE(replaceAll("", unchanged, "x"));
    EXPECT_FALSE(replaceAll("z", unchanged, "x"));
    EXPECT_EQ(unchanged, "abc");

    // A replacement holding the searched text must not feed itself.
    std::string growing = "a.b";
    EXPECT_TRUE(replaceAll(".", growing, ".."));
    EXPECT_EQ(growing, "a..b");

    // New occurrences formed with the text before a replacement are found.
    std::string nested = "aabb";
    // Removing the inner ab leaves a new ab made of the outer letters, which is removed as well.
    EXPECT_TRUE(replaceAll("ab", nested, ""));
    EXPECT_EQ(nested, "");
    std::string moving = "aaab";
    // Steps through aaab, aaba, abaa and baaa as the b moves to the front.
    EXPECT_TRUE(replaceAll("ab", moving, "ba"));
    EXPECT_EQ(moving, "baaa");
}

TEST(ReplaceAll, AReplyOfManyOccurrencesTakesOnePass)
{
    // A server can send a megabyte of tags; each replacement used to search
    // and shift the whole text again.
    std::string reply;
    // Makes 80000 tags of 12 bytes, 960000 bytes in all, enough for quadratic work to show as a
    // very slow test.
    for (int i = 0; i < 80000; ++i)
        reply += "<highscores>";
    EXPECT_TRUE(replaceAll("<highscores>", reply, "<root>"));
    EXPECT_EQ(reply.size(), 80000u * 6u);
    EXPECT_EQ(reply.compare(0, 12, "<root><root>"), 0);
}

TEST(EncodeUTF8, UsesTheStandardLayout)
{
    EXPECT_EQ(encodeUTF8('A'), "A");
    EXPECT_EQ(encodeUTF8(0xE9), "\xC3\xA9");
    EXPECT_EQ(encodeUTF8(0x20AC), "\xE2\x82\xAC");
    EXPECT_EQ(encodeUTF8(0x1F600), "\xF0\x9F\x98\x80");
    // Four bytes carry 21 bits, up to 0x1FFFFF, so this value is the first that cannot be encoded
    // and gives an empty string.
    EXPECT_EQ(encodeUTF8(0x200000), "");
}

TEST(IsDashCharacter, KnowsTheDashes)
{
    // 0x2010 and 0x2015 are the ends of a run of dashes; 0x2016 below is the first value past it.
    for (uint32_t c : {0x2Du, 0x2010u, 0x2015u, 0xFF0Du})
        EXPECT_TRUE(isDashCharacter(c)) << c;
    for (uint32_t c : {0x2Bu, 0x2016u, 0x5Fu})
        EXPECT_FALSE(isDashCharacter(c)) << c;
}

TEST(CharAt, RefusesPositionsPastTheText)
{
    testing_support::LogCapture captured;
    EXPECT_EQ(charAt("ab", 1), 'b');
    // The position just past the last character is allowed and quiet, like a terminating zero. One
    // further still returns zero but is logged.
    EXPECT_EQ(charAt("ab", 2), '\0');
    EXPECT_TRUE(captured.lines().empty());
    EXPECT_EQ(charAt("ab", 3), '\0');
    EXPECT_TRUE(captured.contains("charAt"));
}

TEST(Log, WritesOneMessageCutAtTheBufferSize)
{
    testing_support::LogCapture captured;
    log("%d items", 3);
    std::string huge(5000, 'y');
    log("%s", huge.c_str());
    logWithContext("Loader", "missing file");
    logWithContext("", "plain");
    auto lines = captured.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "3 items");
    // One place of the limit is not available for text, so 5000 characters are cut to kLogLimit -
    // 1.
    EXPECT_EQ(lines[1], std::string(kLogLimit - 1, 'y'));
    EXPECT_EQ(lines[2], "Loader\n\tmissing file");
    EXPECT_EQ(lines[3], "plain");
}

} // namespace
} // namespace Vantor
