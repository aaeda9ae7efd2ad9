/*
 * Checks how a registry path is divided into key and value name, and how numbers and text are
 * stored under the current user.
 */
#include "games/nookery5/engine/RegistryInt.h"
#include "games/nookery5/engine/RegistryString.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

TEST(RegistryBaseTest, ThePathSplitsIntoKeyAndValueName)
{
    struct Case {
        const char* path;
        const char* key;
        const char* value;
    };
    for (const Case c : {
             // Both kinds of slash separate, a trailing one is ignored, and the key comes out with
             // backslashes; a path without any separator has an empty key.
             Case{"a/b/c\\", "a\\b", "c"},
             Case{"a\\b/c", "a\\b", "c"},
             Case{"c", "", "c"},
             Case{"Software\\Quillmarch\\Game\\fullscreen", "Software\\Quillmarch\\Game", "fullscreen"},
         }) {
        RegistryString value(c.path, "x");
        EXPECT_EQ(value.keyPath(), c.key) << c.path;
        EXPECT_EQ(value.valueName(), c.value) << c.path;
    }
}

TEST(RegistryBaseTest, ValuesAreWrittenAsNumberOrTextUnderTheUsersKey)
{
    // Made before the first write, so that the values go to a temporary home.
    testing_support::TempHome home;
    RegistryInt number("Software/Test/count", -2);
    RegistryString text("Software/Test/name", "Ada");
    EXPECT_TRUE(number.write());
    EXPECT_TRUE(text.write());
    EXPECT_TRUE(number.written() && text.written());
    platform::RegistryKey key = platform::RegistryKey::open(platform::RegistryHive::CurrentUser, "Software\\Test");
    // The registry number is unsigned, so -2 is stored as its 32-bit two's complement, 0xFFFFFFFE.
    EXPECT_EQ(key.value("count"), platform::RegistryValue::fromNumber(0xFFFFFFFEu));
    EXPECT_EQ(key.value("name"), platform::RegistryValue::string("Ada"));
}

} // namespace
} // namespace Vantor
