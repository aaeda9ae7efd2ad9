/*
 * Pins the contract of lang::String: how buffers are sized, grown and reused, when borrowed text
 * is copied, and what searching, hashing and number formatting return at their edges. Several
 * cases compare capacity() or the c_str() pointer as well as the text, because keeping or
 * replacing a buffer is part of what is checked.
 */
#include "oldengine/lang/String.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

using lang::String;

// The buffer holds the text and its terminator, rounded up to a multiple of 16: 15 characters need
// 16 bytes and fit, 16 need 17 and get 32.
TEST(String, BuffersComeInSteps16BytesAboveTheText)
{
    struct Case {
        size_t length;
        int32_t capacity;
    } cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {65519, 65520}, {65520, 65536}, {100000, 100016}};
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        String copy(text.c_str());
        EXPECT_EQ(copy.capacity(), c.capacity) << c.length;
        EXPECT_EQ(copy.length(), static_cast<int32_t>(c.length));
        EXPECT_EQ(std::string(copy.c_str()), text);
    }
}

TEST(String, MinimumCapacityRaisesTheBuffer)
{
    // A requested minimum is rounded up the same way, 40 to 48, and a small one such as 4 leaves
    // the usual 16.
    EXPECT_EQ(String("abc", 40).capacity(), 48);
    EXPECT_EQ(String("abc", 4).capacity(), 16);
    EXPECT_EQ(String(String("abc"), 17).capacity(), 32);
}

TEST(String, AppendingGrowsPastTheBuffer)
{
    String text("123456789012345");
    ASSERT_EQ(text.capacity(), 16);
    text.append('6');
    EXPECT_EQ(text.capacity(), 32);
    EXPECT_STREQ(text.c_str(), "1234567890123456");
    text.append(String("-")).append(-42).append("!").append(static_cast<const char*>(nullptr));
    EXPECT_STREQ(text.c_str(), "1234567890123456--42!");
}

TEST(String, BorrowedTextIsCopiedBeforeAnyChange)
{
    char borrowed[] = "abc";
    String appended(borrowed, true);
    // Capacity 0 goes with borrowed text: c_str() is still the caller's array, so a change made in
    // place would write into it.
    EXPECT_EQ(appended.capacity(), 0);
    EXPECT_EQ(appended.c_str(), borrowed);
    appended.append("d");
    EXPECT_STREQ(appended.c_str(), "abcd");

    String changed(borrowed, true);
    changed.setCharAt(0, 'X');
    String shortened(borrowed, true);
    shortened.setLength(1);
    EXPECT_STREQ(changed.c_str(), "Xbc");
    EXPECT_STREQ(shortened.c_str(), "a");
    EXPECT_STREQ(borrowed, "abc");
}

TEST(String, AppendingItsOwnTextWhileGrowing)
{
    String text("0123456789abcde");
    // The argument points into the buffer being replaced. 15 characters fill the 16 bytes, so the
    // append must grow, and the ten characters from index 5 must be read before the old buffer
    // goes.
    text.append(text.c_str() + 5);
    EXPECT_STREQ(text.c_str(), "0123456789abcde56789abcde");
}

TEST(String, AssignmentReusesABufferThatIsBigEnough)
{
    String text("a long enough text to need 48");
    const char* buffer = text.c_str();
    text = "short";
    EXPECT_EQ(text.c_str(), buffer);
    EXPECT_STREQ(text.c_str(), "short");
    text = static_cast<const char*>(nullptr);
    EXPECT_TRUE(text.isEmpty());
    text = String("x") + String("y") + "z" + 7 + '!';
    EXPECT_STREQ(text.c_str(), "xyz7!");
}

TEST(String, HashesSignExtendEachByte)
{
    // Bytes are ORed in from the lowest position up, so "AB" is 0x4241. The fifth wraps round to
    // the lowest again: 0x41 | 0x45 is 0x45, giving 0x44434245. 0xE9 counts as a signed char,
    // hence -23.
    struct Case {
        const char* text;
        int32_t hash;
    } cases[] = {{"", 0}, {"A", 65}, {"AB", 16961}, {"\xE9", -23}, {"ABCDE", 0x44434241 | 0x45}};
    for (const Case& c : cases)
        EXPECT_EQ(String(c.text).hashCode(), c.hash) << c.text;
}

TEST(String, Comparisons)
{
    String empty;
    String text("Hello");
    String same("Hello");
    lang::Object other;
    EXPECT_TRUE(empty.equals(String("")));
    EXPECT_TRUE(text.equals(static_cast<const lang::Object*>(&same)));
    EXPECT_FALSE(text.equals(&other));
    EXPECT_TRUE(text.equalsIgnoreCase("hELLO"));
    EXPECT_TRUE(String("\xC9t\xE9").equalsIgnoreCase("\xE9T\xC9"));
    EXPECT_FALSE(text.equalsIgnoreCase("Hell"));
    EXPECT_TRUE(text.startsWith(""));
    EXPECT_TRUE(text.startsWith("He"));
    EXPECT_FALSE(text.startsWith("Hello!"));
    EXPECT_TRUE(text.endsWith("llo"));
    EXPECT_TRUE(text.endsWith(""));
    EXPECT_FALSE(text.endsWith("xHello"));
}

TEST(String, SearchesAndPieces)
{
    const String abc("abc");
    // An empty search text matches at 0 even when the start lies past the end; a negative start
    // counts as 0.
    EXPECT_EQ(abc.indexOf("", 5), 0);
    EXPECT_EQ(abc.indexOf('a', 3), -1);
    EXPECT_EQ(abc.indexOf('c', -4), 2);
    EXPECT_EQ(String("abcabc").indexOf("bc", 2), 4);
    EXPECT_EQ(abc.indexOf("x"), -1);
    EXPECT_EQ(String("banana").lastIndexOf('a'), 5);
    EXPECT_EQ(abc.lastIndexOf('x'), -1);

    // Both ends are clamped to the text, so -2..2 reads as 0..2 and 2..9 as 2..3; a range that is
    // then empty or reversed gives "".
    struct Case {
        int32_t begin, end;
        const char* expected;
    } cases[] = {{0, 3, "abc"}, {1, 2, "b"}, {10, 12, ""}, {-2, 2, "ab"}, {2, 9, "c"}, {2, 1, ""}};
    for (const Case& c : cases)
        EXPECT_STREQ(abc.substring(c.begin, c.end).c_str(), c.expected) << c.begin << ".." << c.end;
    EXPECT_STREQ(abc.substring(10).c_str(), "");
    EXPECT_STREQ(abc.substring(1).c_str(), "bc");
    EXPECT_STREQ(abc.lastCharacter().c_str(), "c");
    EXPECT_STREQ(String().lastCharacter().c_str(), "");
}

TEST(String, InPlaceChanges)
{
    String text("abc");
    text.setLength(5);
    EXPECT_STREQ(text.c_str(), "abc");
    text.setLength(1);
    EXPECT_STREQ(text.c_str(), "a");
    // Index 1 is the terminator of "a"; overwriting it would leave the text without an end, so the
    // call changes nothing.
    text.setCharAt(1, 'x');
    EXPECT_STREQ(text.c_str(), "a");

    // Replacing goes left to right and does not search its own output: "aaaa" gives "aa", where a
    // second pass would give "a".
    struct Case {
        const char* text;
        const char* find;
        const char* with;
        const char* expected;
    } cases[] = {
        {"banana", "a", "bb", "bbbnbbnbb"}, {"banana", "", "x", "banana"}, {"banana", "q", "x", "banana"},
        {"aaaa", "aa", "a", "aa"},          {"item_1", "_", "", "item1"},
    };
    for (const Case& c : cases) {
        String replaced(c.text);
        replaced.replace(c.find, c.with);
        EXPECT_STREQ(replaced.c_str(), c.expected) << c.text << " " << c.find;
    }
}

TEST(String, TrimAndLowerCase)
{
    EXPECT_STREQ(String("  a b  ").trim().c_str(), "a b");
    EXPECT_STREQ(String("   ").trim().c_str(), "");
    EXPECT_STREQ(String("\t\xE9x\n").trim().c_str(), "\xE9x");
    // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
    EXPECT_STREQ(String("AbC\xC0\xD7\xDE\x8A\x9F").toLowerCase().c_str(), "abc\xE0\xD7\xFE\x9A\xFF");
}

TEST(String, NumbersAsText)
{
    EXPECT_STREQ(String(0).c_str(), "0");
    EXPECT_STREQ(String(-305).c_str(), "-305");
    EXPECT_STREQ(String(INT32_MIN).c_str(), "-2147483648");
    EXPECT_STREQ(String('q').c_str(), "q");
    EXPECT_EQ(String('q').capacity(), 16);
    EXPECT_STREQ(String("ab").concatChar('c').c_str(), "abc");

    String reused("item_name_that_is_long");
    const char* buffer = reused.c_str();
    reused.formatInt(-7);
    EXPECT_STREQ(reused.c_str(), "-7");
    EXPECT_EQ(reused.c_str(), buffer);
}

TEST(String, DoublesInTheRuntimeLibrarysShortForm)
{
    // Nine significant digits are kept and trailing zeros dropped, but not the point, hence "12.".
    // Values below 0.1, or needing more than nine digits before the point, take an exponent of at
    // least three digits: 999999999.7 rounds up to ten digits and becomes "1.e+009".
    struct Case {
        double value;
        const char* expected;
    } cases[] = {
        {12.0, "12."},
        {0.0, "0."},
        {0.5, "0.5"},
        {-2.25, "-2.25"},
        {3.14159265358979, "3.14159265"},
        {123456789.0, "123456789"},
        {0.05, "5.e-002"},
        {1.5e10, "1.5e+010"},
        {999999999.7, "1.e+009"},
        // Longer than the fixed space the text was once formatted into.
        {-1.23456789e-100, "-1.23456789e-100"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(String(c.value).c_str(), c.expected) << c.value;
}
