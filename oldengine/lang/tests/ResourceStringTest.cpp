/*
 * Checks that UTF-8 archive items come back as text in the ANSI code page, and that a missing item
 * or a missing archive gives an empty text instead of a failure. It also pins how escapeUrl turns
 * bytes into percent codes.
 */
#include "oldengine/lang/ResourceString.h"

#include "testing/ArchiveFixture.h"

#include <gtest/gtest.h>

namespace {

using lang::getResourceString;

TEST(GetResourceString, AnswersTheItemsTextInTheAnsiCodePage)
{
    lang_test::ArchiveFixture archive;
    // The explicit lengths keep each item's terminator: three letters, two bytes for the accented
    // one and the zero make 6.
    archive.open(
        {{"HELLO", std::string("Hello", 6)}, {"CAFE", std::string("Caf\xC3\xA9", 6)}, {"EMPTY", std::string(1, '\0')}});
    struct Case {
        const char* key;
        const char* text;
    };
    for (Case c : {Case{"HELLO", "Hello"}, Case{"CAFE", "Caf\xE9"}, Case{"EMPTY", ""}, Case{"MISSING", ""}}) {
        SCOPED_TRACE(c.key);
        EXPECT_STREQ(getResourceString(c.key).c_str(), c.text);
        // The second lookup is served from the cached item.
        EXPECT_STREQ(getResourceString(c.key).c_str(), c.text);
    }
}

TEST(GetResourceString, IsEmptyWithoutAnArchive) { EXPECT_TRUE(getResourceString("HELLO").isEmpty()); }

TEST(EscapeUrl, EncodesEverythingThatCouldChangeTheQuery)
{
    EXPECT_STREQ(lang::String::escapeUrl("Anna").c_str(), "Anna");
    EXPECT_STREQ(lang::String::escapeUrl("Bo b&mode=9?x#y+z%").c_str(), "Bo%20b%26mode%3D9%3Fx%23y%2Bz%25");
    // The single code page byte is escaped, not its two-byte UTF-8 form.
    EXPECT_STREQ(lang::String::escapeUrl("Ren\xE9").c_str(), "Ren%E9");
    EXPECT_STREQ(lang::String::escapeUrl("").c_str(), "");
    // No fixed limit on the result.
    EXPECT_EQ(lang::String::escapeUrl(lang::String(std::string(1000, ' ').c_str())).length(), 3000);
}

} // namespace
