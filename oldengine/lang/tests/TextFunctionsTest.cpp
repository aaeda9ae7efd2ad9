/*
 * Covers the conversion from UTF-8 to the ANSI code page and the small text helpers for times,
 * name characters and numbers. The tables concentrate on input that is malformed, null or out of
 * range, where each function must still return a defined result.
 */
#include "oldengine/lang/TextFunctions.h"
#include "oldengine/lang/AnsiCodePage.h"

#include <climits>
#include <cstring>
#include <gtest/gtest.h>

#include <cmath>

TEST(AnsiCodePage, Utf8BecomesWestern1252WithDotsForTheRest)
{
    // A valid character without a counterpart becomes one dot, whereas malformed sequences give
    // one dot per byte here: two for the overlong form, three for the surrogate.
    struct Case {
        const char* utf8;
        const char* ansi;
    } cases[] = {
        {"Hello", "Hello"},
        {"Caf\xC3\xA9", "Caf\xE9"},
        {"\xE2\x82\xAC 5", "\x80 5"}, // euro sign
        {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"}, // curly quotes
        {"\xC5\xB8", "\x9F"}, // Y diaeresis
        {"\xE6\x97\xA5!", ".!"}, // no such character
        {"\xF0\x9F\x98\x80", "."}, // beyond 16 bits
        {"a\xFF"
         "b",
         "a.b"}, // never valid in UTF-8
        {"\xC3", "."}, // cut short
        {"\xC0\xAF", ".."}, // overlong
        {"\xED\xA0\x80", "..."}, // surrogate
        {"ab\0cd", "ab"}, // ends at the terminator
    };
    for (const Case& c : cases) {
        // The count reaches beyond the terminator, 5 for "ab\0cd", so the conversion has to stop
        // at the zero by itself.
        const auto count = static_cast<int32_t>(std::strlen(c.utf8) + 3);
        EXPECT_STREQ(lang::utf8ToAnsi(c.utf8, count).c_str(), c.ansi) << c.utf8;
    }
    EXPECT_STREQ(lang::utf8ToAnsi("abc", 2).c_str(), "ab");
    EXPECT_STREQ(lang::utf8ToAnsi(nullptr, 4).c_str(), "");
}

TEST(TextFunctions, FormatTime)
{
    // The sign is dropped. From an hour on, the hours stand directly before two-digit minutes:
    // 37234 tenths are 3723.4 seconds, or 1 hour, 2 minutes and 3.4 seconds, written "102:03.4".
    struct Case {
        int32_t tenths;
        const char* text;
    } cases[] = {
        {0, "0:00.0"},     {34, "0:03.4"},      {599, "0:59.9"},
        {600, "1:00.0"},   {-600, "1:00.0"},    {1234, "2:03.4"},
        {7214, "12:01.4"}, {37234, "102:03.4"}, {INT32_MIN, "5965219:24.8"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(lang::formatTime(c.tenths).c_str(), c.text) << c.tenths;
}

TEST(TextFunctions, NameCharacters)
{
    // The prompts' flag changes nothing.
    for (int32_t flag : {0, 1}) {
        for (int code : std::initializer_list<int>{'a', 'Z', '5', ' ', '-', '.', 0xC0, 0xE9, 0xFF})
            EXPECT_TRUE(lang::isNameChar(code, flag)) << code;
        // -23 is 0xE9 read as a signed char, so callers must pass the unsigned value for accented
        // letters to be accepted.
        for (int code : std::initializer_list<int>{'_', '!', '/', 0x9F, 0xBF, 0x100, -23, 0})
            EXPECT_FALSE(lang::isNameChar(code, flag)) << code;
    }
}

TEST(TextFunctions, ParseLongReadsTheLeadingNumber)
{
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"42", 42},
        {"  -17xyz", -17},
        {"+8", 8},
        {"abc", 0},
        {"", 0},
        {nullptr, 0},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lang::parseLong(c.text), c.value) << (c.text ? c.text : "null");
}

TEST(TextFunctions, NumbersFromDataTruncateAndSaturate)
{
    // Casting a double outside the int32 range, or a NaN, is undefined in C++, so these values
    // need defined answers.
    struct Case {
        double value;
        int32_t expected;
    } cases[] = {
        {3.9, 3}, {-3.9, -3}, {1.5e34, INT32_MAX}, {-1.5e34, INT32_MIN}, {std::nan(""), 0}, {2147483647.5, INT32_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lang::truncateToInt32(c.value), c.expected) << c.value;
}
