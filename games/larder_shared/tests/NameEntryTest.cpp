// The name prompt's rules: what a key does to the typed name.
#include "games/larder_shared/rules/NameEntry.h"

#include <gtest/gtest.h>

namespace {

using larder_shared::NameEntry;

// applyKey edits the text in place and returns true for Enter alone, which leaves the name as it
// was. Backspace and Delete both take the last character, and on an empty name they do nothing.
TEST(NameEntry, KeysEditTheNameUpToNineNameCharacters)
{
    struct Case {
        const char* before;
        int32_t key;
        const char* after;
        bool enter;
    };
    // "Annabella" already has nine characters, so 'x' is refused, while "Anna bel" has eight and
    // still takes a space. The key 300 is no character and changes nothing.
    const Case cases[] = {
        {"Ann", 'e', "Anne", false},
        {"Ann", NameEntry::kBackspace, "An", false},
        {"Ann", NameEntry::kDelete, "An", false},
        {"", NameEntry::kBackspace, "", false},
        {"Ann", NameEntry::kEnter, "Ann", true},
        {"Ann", '*', "Ann", false},
        {"Ann", 300, "Ann", false},
        {"Annabella", 'x', "Annabella", false},
        {"Anna bel", ' ', "Anna bel ", false},
    };
    for (const Case& c : cases) {
        lang::String text = c.before;
        EXPECT_EQ(NameEntry::applyKey(text, c.key), c.enter) << c.before << " " << c.key;
        EXPECT_STREQ(text.c_str(), c.after) << c.before << " " << c.key;
    }
    // Spaces can be typed, but a name made only of them cannot be submitted.
    EXPECT_FALSE(NameEntry::canSubmit("   "));
    EXPECT_TRUE(NameEntry::canSubmit(" Bo "));
}

} // namespace
