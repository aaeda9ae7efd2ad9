/*
 * Exercises UTF8String, whose positions are mostly counted in characters while its storage is
 * bytes. The tests use text with characters of one to four bytes, so that mixing up the two units
 * gives a wrong number. They also probe positions before the start and past the end, and check
 * that the length stays right after edits.
 */
#include "engine/frame/core/UTF8String.h"

#include "testing/LogCapture.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

// "a", "é" (2 bytes), "€" (3 bytes), "b": 4 characters in 7 bytes.
const char* const kMixed = "a\xC3\xA9\xE2\x82\xAC"
                           "b";

TEST(UTF8String, CountsAndLocatesCharacters)
{
    UTF8String text(kMixed);
    EXPECT_EQ(text.length(), 4);
    // The characters start at bytes 0, 1, 3 and 6. The end has no byte offset, so index 4 gives
    // -1, whereas byte 7 does map back to index 4.
    EXPECT_EQ(text.byteOffset(0), 0);
    EXPECT_EQ(text.byteOffset(2), 3);
    EXPECT_EQ(text.byteOffset(3), 6);
    EXPECT_EQ(text.byteOffset(4), -1);
    EXPECT_EQ(text.charIndex(3), 2);
    EXPECT_EQ(text.charIndex(7), 4);
    EXPECT_EQ(text.charIndex(-1), -1);
    EXPECT_EQ(text.prevCharStart(7), 6);
    EXPECT_EQ(text.prevCharStart(6), 3);
    EXPECT_EQ(text.prevCharStart(3), 1);
    // A position past the end is treated as the end, so the answer is the start of the last
    // character, as for 7.
    EXPECT_EQ(text.prevCharStart(100), 6);
    EXPECT_EQ(text.prevCharStart(0), -1);
}

TEST(UTF8String, LengthFollowsEveryChange)
{
    UTF8String text("a\xC3\xA9");
    EXPECT_EQ(text.length(), 2);
    text.append(0x20AC);
    EXPECT_EQ(text.length(), 3);
    text.append(std::string("xy"));
    EXPECT_EQ(text.length(), 5);
    // Counts characters, not bytes: the two removed are the accented letter and the euro sign,
    // five bytes together.
    text.erase(1, 2);
    EXPECT_EQ(text.str(), "axy");
    EXPECT_EQ(text.length(), 3);
    UTF8String copy = text;
    // The length was already read on the source, so a copy that carried over an old count would
    // answer 3 here.
    copy = "\xC3\xA9";
    EXPECT_EQ(copy.length(), 1);
    EXPECT_EQ(UTF8String().length(), 0);
}

TEST(UTF8String, DecodesWithinTheText)
{
    testing_support::LogCapture captured;
    UTF8String text(kMixed);
    EXPECT_EQ(text.decodeAt(0), 'a');
    EXPECT_EQ(text.decodeAt(1), 0xE9u);
    EXPECT_EQ(text.decodeAt(3), 0x20ACu);
    EXPECT_EQ(text.decodeAt(2), 0xA9u); // a lone continuation byte is itself
    EXPECT_EQ(UTF8String("\xF0\x9F\x98\x80").decodeAt(0), 0x1F600u);
    EXPECT_TRUE(captured.lines().empty());

    // A three-byte lead with only one byte after it must not read past the end.
    UTF8String truncated("x\xE2\x82");
    EXPECT_EQ(truncated.decodeAt(1), 0xE2u);
    // The text is three bytes long, so this is the end position: it gives 0 and, unlike the
    // damaged sequence before it, leaves a log line.
    EXPECT_EQ(truncated.decodeAt(3), 0u);
    EXPECT_TRUE(captured.contains("decodeAt"));
}

TEST(UTF8String, SearchesByCharacter)
{
    // Eight characters: the letter t stands at 1 and 6, the comma at 3 and the space at 4.
    UTF8String text("\xC3\xA9t\xC3\xA9, \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(text.indexOf("t"), 1);
    EXPECT_EQ(text.indexOf("t", 2), 6);
    EXPECT_EQ(text.indexOf("t", -3), 1);
    EXPECT_EQ(text.indexOf("t", 9), -1);
    EXPECT_EQ(text.indexOf("q"), -1);
    EXPECT_EQ(text.indexOfCodePoint(0xE9), 0);
    EXPECT_EQ(text.indexOfCodePoint(','), 3);
    EXPECT_EQ(text.indexOfCodePoint('z'), -1);
    // With no set given, the default one stops at the comma; from 5 on there are only letters.
    EXPECT_EQ(text.findFirstOf(0), 3);
    EXPECT_EQ(text.findFirstOf(5), -1);
    EXPECT_EQ(text.findLastOf(-1, "t"), 6);
    // Searches backwards from 5, so the t at 6 is out of reach and the comma at 3 is found. A
    // start of -1 means the end of the text.
    EXPECT_EQ(text.findLastOf(5, "t,"), 3);
    EXPECT_EQ(text.findLastOf(-1, "z"), -1);
}

TEST(UTF8String, CutsWithClampedRanges)
{
    struct Case {
        int start, count;
        const char* result;
    };
    // A negative start uses up part of the count: -1 with 2 covers positions -1 and 0, leaving
    // just the first letter, and -5 with 2 ends before the text begins.
    const Case cases[] = {
        {0, 2, "a\xC3\xA9"},
        {-1, 2, "a"},
        {2, 99,
         "\xE2\x82\xAC"
         "b"},
        {4, 1, ""},
        {1, 0, ""},
        {-5, 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UTF8String(kMixed).substr(c.start, c.count).str(), c.result) << c.start << "," << c.count;
    UTF8String erased(kMixed);
    erased.erase(-1, 2);
    EXPECT_EQ(erased.str(),
              "\xC3\xA9\xE2\x82\xAC"
              "b");
    erased.erase(1, 99);
    EXPECT_EQ(erased.str(), "\xC3\xA9");

    UTF8String inserted("ab");
    inserted.insertAt(1, "\xC3\xA9");
    // A position past the end appends.
    inserted.insertAt(9, "!");
    EXPECT_EQ(inserted.str(),
              "a\xC3\xA9"
              "b!");
    EXPECT_EQ(inserted.length(), 4);
}

TEST(UTF8String, TrimsBlanksIncludingWideSpaces)
{
    const std::string nbsp = "\xC2\xA0", enSpace = "\xE2\x80\x82";
    // The wide spaces take two and three bytes, so trimming has to remove whole characters from
    // both ends. The blank inside the text stays.
    UTF8String both(" \t" + nbsp + "x y" + enSpace + " ");
    both.trim();
    EXPECT_EQ(both.str(), "x y");

    UTF8String front("  x  ");
    // Passing false trims the front and leaves the trailing blanks.
    front.trim(false);
    EXPECT_EQ(front.str(), "x  ");

    UTF8String blank(nbsp + " ");
    blank.trim();
    EXPECT_TRUE(blank.empty());
    EXPECT_EQ(blank.length(), 0);

    UTF8String custom("--x-");
    custom.trimChars("-", true);
    EXPECT_EQ(custom.str(), "x");
}

TEST(UTF8String, SplitsWithOrWithoutEmptyPieces)
{
    VtVector<UTF8String> dropped;
    UTF8String("a,,b").split(dropped, ",", false);
    EXPECT_EQ(dropped, (VtVector<UTF8String>{"a", "b"}));

    VtVector<UTF8String> kept;
    // Keeping empty pieces applies between separators; the trailing comma does not add a last
    // empty piece.
    UTF8String("a,,b,").split(kept, ",", true);
    EXPECT_EQ(kept, (VtVector<UTF8String>{"a", "", "b"}));
}

TEST(UTF8String, ReplacesAndConcatenates)
{
    UTF8String text("caf\xC3\xA9 caf\xC3\xA9");
    EXPECT_TRUE(text.replaceAll("caf\xC3\xA9", "tea"));
    EXPECT_EQ(text.str(), "tea tea");
    EXPECT_EQ(text.length(), 7);
    EXPECT_FALSE(text.replaceAll("", "x"));

    // Three characters in four bytes, so the joined string must count afresh rather than add byte
    // sizes.
    EXPECT_EQ(("<" + UTF8String("\xC3\xA9") + std::string(">")).length(), 3);
}

} // namespace
} // namespace Vantor
