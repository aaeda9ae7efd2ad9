/*
 * Pins down the text form of a registry tree. Each test hands a text, written out, generated or
 * produced by formatRegistryText, to parseRegistryText and checks the form it reports along with
 * the tree it returns. For damaged input that tree holds only the keys known to be complete. Trees
 * are compared directly or by formatting them again, which gives the current form whichever form
 * was read. The cases run from escapes and line ends through cuts and malformed lines to the
 * nesting limit and very large texts.
 */
#include "platform/registry/RegistryText.h"

#include <gtest/gtest.h>

using platform::formatRegistryText;
using platform::parseRegistryText;
using platform::RegistryNode;
using platform::RegistryText;
using platform::RegistryValue;
using Form = platform::RegistryText::Form;

TEST(RegistryText, EveryTextSurvivesTheRoundTrip)
{
    RegistryNode root;
    root.setValue("top", RegistryValue::fromNumber(0));
    RegistryNode& key = root.ensureChild("Spiel \xc3\xa4").ensureChild("empty key");
    // Quotes, backslashes, line breaks, a tab, control bytes and a multi-byte UTF-8 character
    // together: anything the writer leaves unescaped that would end the line or the quoted string
    // early shows up as a different tree.
    key.setValue("quote \" and \\ slash", RegistryValue::string("line\nfeed\r\ttab \x01\x7f \"q\" \\ \xe2\x82\xac"));
    // The largest number the text form takes; one more is rejected in
    // AMalformedLineDropsTheKeyItIsIn.
    key.setValue("max", RegistryValue::fromNumber(4294967295u));
    key.setValue("bytes", RegistryValue::binary({0, 1, 0xfe, 0xff}));
    // This key has neither values nor children, so it survives only if the writer gives it a key
    // line of its own.
    root.ensureChild("Spiel \xc3\xa4").ensureChild("another");

    RegistryText parsed = parseRegistryText(formatRegistryText(root));
    EXPECT_EQ(parsed.form, Form::Current);
    EXPECT_TRUE(parsed.tree == root);
}

TEST(RegistryText, CommentsBlankLinesAndWindowsLineEndsAreAccepted)
{
    RegistryText parsed = parseRegistryText("QMREG 2\r\n# settings\r\n\r\nkey A\\B\r\n\"v\" number 12\r\nend\r\n");
    EXPECT_EQ(parsed.form, Form::Current);
    // The text says A\B and "v" while the lookups use a, b and V, so this also checks that names
    // are found regardless of case. The ASSERT stops the test before the next line dereferences a
    // null node.
    ASSERT_TRUE(parsed.tree.find({"a", "b"}));
    EXPECT_EQ(parsed.tree.find({"a", "b"})->value("V")->number, 12u);
}

// A text is read up to its damage, in whole keys; what was read is shown in
// the current form.
TEST(RegistryText, ADamagedOrCutTextIsReadAsFarAsItIsWhole)
{
    const std::string whole = "QMREG 2\n"
                              "\"top\" number 1\n"
                              "key A\n"
                              "\"a\" number 12\n"
                              "key A\\B\n"
                              "\"b\" string \"bee\"\n"
                              "\"c\" binary 00ff\n"
                              "end\n";
    // What is left of whole once key A\B is dropped. Key A stays because the line that opens A\B
    // proves A was finished.
    const std::string topAndA = "QMREG 2\n\"top\" number 1\nkey A\n\"a\" number 12\nend\n";
    const std::string topOnly = "QMREG 2\n\"top\" number 1\nend\n";
    struct Case {
        const char* what;
        std::string text;
        Form form;
        std::string read;
    };
    // A key counts as whole once something after it shows that it ended: the start of another key
    // line, or the end line. So a lone "k" after key A keeps A, while a cut exactly at a line's
    // end drops it, since more values could have followed. The same rule drops A when "number 12"
    // is cut to "number 1", which would otherwise be read as a valid but wrong number. The first
    // form has no end line, so there the closing line feed is enough.
    const Case cases[] = {
        {"whole", whole, Form::Current, whole},
        {"the end's line feed lost", whole.substr(0, whole.size() - 1), Form::Current, whole},
        {"cut in a key-name line", "QMREG 2\n\"top\" number 1\nkey A\n\"a\" number 12\nkey A\\", Form::Damaged, topAndA},
        {"cut after a key line's first letter", "QMREG 2\n\"top\" number 1\nkey A\n\"a\" number 12\nk", Form::Damaged,
         topAndA},
        {"cut in a value", whole.substr(0, whole.find("bee") + 1), Form::Damaged, topAndA},
        {"cut in a number that still parses", "QMREG 2\n\"top\" number 1\nkey A\n\"a\" number 1", Form::Damaged,
         topOnly},
        {"cut at a line's end inside a key", "QMREG 2\n\"top\" number 1\nkey A\n\"a\" number 12\n", Form::Damaged,
         topOnly},
        {"end missing", whole.substr(0, whole.size() - 4), Form::Damaged, topAndA},
        {"cut in the end", whole.substr(0, whole.size() - 3), Form::Damaged, whole},
        {"blank lines after the end", whole + "\r\n\n", Form::Current, whole},
        {"lines after the end", whole + "key C\n", Form::Damaged, whole},
        {"a malformed value line", "QMREG 2\nkey A\n\"a\" number 12\nkey B\n\"b\" numbr 2\nkey C\nend\n", Form::Damaged,
         "QMREG 2\nkey A\n\"a\" number 12\nend\n"},
        {"a malformed key line", "QMREG 2\nkey A\n\"a\" number 12\nkey A\\\\B\nend\n", Form::Damaged,
         "QMREG 2\nkey A\n\"a\" number 12\nend\n"},
        {"the first form", "QMREG 1\n\"top\" number 1\nkey A\n\"a\" number 12\n", Form::First, topAndA},
        {"the first form cut in a key-name line", "QMREG 1\n\"top\" number 1\nkey A\n\"a\" number 12\nkey Sof",
         Form::Damaged, topAndA},
        {"the first form cut in a value", "QMREG 1\n\"top\" number 1\nkey A\n\"a\" number 1", Form::Damaged, topOnly},
        {"an end in the first form", "QMREG 1\nkey A\n\"a\" number 12\nend\n", Form::Damaged, "QMREG 2\nend\n"},
        {"an unknown version", "QMREG 3\nkey A\nend\n", Form::Damaged, "QMREG 2\nend\n"},
        {"no version line", "key A\nend\n", Form::Damaged, "QMREG 2\nend\n"},
        {"cut in the version line", "QMREG 2", Form::Damaged, "QMREG 2\nend\n"},
        {"empty", "", Form::Damaged, "QMREG 2\nend\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegistryText parsed = parseRegistryText(c.text);
        EXPECT_EQ(parsed.form, c.form);
        // Comparing formatted text rather than trees lets each case state its result as a readable
        // text, and a mismatch prints both.
        EXPECT_EQ(formatRegistryText(parsed.tree), c.read);
    }
}

TEST(RegistryText, AMalformedLineDropsTheKeyItIsIn)
{
    // Each line is placed inside key B, after a good value. The two key lines fail on an empty
    // name, and the value lines on range, digits, escapes, quoting, trailing text or an unknown
    // type.
    const char* lines[] = {
        "key ",
        "key A\\\\B",
        "\"v\" number 4294967296",
        "\"v\" number -1",
        "\"v\" number 1.5",
        "\"v\" number ",
        "\"v\" binary 0",
        "\"v\" binary zz",
        "\"v\" string \"unterminated",
        "\"v\" string \"bad \\q escape\"",
        "\"v\" string \"short \\x4\"",
        "\"v\" string \"zero \\x00 byte\"",
        "\"v\" string \"text\" trailing",
        "\"v\" float 1",
        "v number 1",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        RegistryText parsed =
            parseRegistryText(std::string("QMREG 2\nkey A\n\"a\" number 1\nkey B\n\"b\" number 2\n") + line + "\nend\n");
        EXPECT_EQ(parsed.form, Form::Damaged);
        EXPECT_TRUE(parsed.tree.find({"A"}));
        // A key line, even a malformed one, ends B and so keeps it; a malformed value line leaves
        // B unfinished, and B is dropped with the good value it already had. A is kept either way,
        // because "key B" closed it.
        EXPECT_EQ(parsed.tree.find({"B"}) != nullptr, std::string(line).starts_with("key ")) << "B is whole only when the key line began";
    }
}

TEST(RegistryText, KeysNestAsDeepAsTheLimitAndNoDeeper)
{
    // Builds a text with one key nested depth levels down: a depth of 3 gives the line "key
    // k\k\k".
    auto pathOf = [](std::size_t depth) {
        std::string path = "k";
        for (std::size_t i = 1; i < depth; ++i)
            path += "\\k";
        return "QMREG 2\nkey " + path + "\nend\n";
    };
    RegistryText deepest = parseRegistryText(pathOf(platform::kMaxRegistryKeyDepth));
    // Has to be an ASSERT: the next check calls front() on the children, which needs at least one
    // child.
    ASSERT_EQ(deepest.form, Form::Current);
    EXPECT_TRUE(*RegistryNode(deepest.tree).children().front() == *deepest.tree.children().front())
        << "copies stay whole";
    EXPECT_EQ(parseRegistryText(pathOf(platform::kMaxRegistryKeyDepth + 1)).form, Form::Damaged);
    // A file made to exhaust the stack by its nesting is refused, not walked.
    RegistryText deep = parseRegistryText(pathOf(100000));
    EXPECT_EQ(deep.form, Form::Damaged);
    EXPECT_TRUE(deep.tree.children().empty());
}

// A settings file is outside data: a damaged or hostile one may name very
// many keys and values (bench/frame times reading one). What is read from
// a large one is what a small one gives: keys in name order, a key's
// values in the order the file first gives them, a name given again
// keeping its place with the later value.
TEST(RegistryText, AFileOfVeryManyKeysAndValuesKeepsTheirOrderAndMergesARepeatedName)
{
    std::string text = "QMREG 2\n";
    // Keys are written from k140000 down to k100001, so name order can't come from file order.
    // Starting at 100001 gives all the numbers six digits, which makes text order and numeric
    // order agree.
    for (int i = 40000; i > 0; --i)
        text += "key k" + std::to_string(100000 + i) + "\n";
    text += "key many\n";
    for (int i = 0; i < 40000; ++i)
        text += "\"v" + std::to_string(i) + "\" number " + std::to_string(i) + "\n";
    // Differs from the earlier key and value only in case. "V0" must overwrite v0 in first place
    // with 7, and "last" is new, which makes 40001 values.
    text += "key MANY\n\"V0\" number 7\n\"last\" number 8\nend\n";

    RegistryText parsed = parseRegistryText(text);

    ASSERT_EQ(parsed.form, Form::Current);
    const auto& keys = parsed.tree.children();
    // 40000 numbered keys plus "many", with MANY merged into it. The size is asserted first
    // because the indexing below relies on it.
    ASSERT_EQ(keys.size(), 40001u);
    EXPECT_EQ(keys.front()->name(), "k100001");
    EXPECT_EQ(keys[39999]->name(), "k140000");
    EXPECT_EQ(keys.back()->name(), "many");
    const auto& values = keys.back()->values();
    ASSERT_EQ(values.size(), 40001u);
    EXPECT_EQ(values.front().first, "v0");
    EXPECT_EQ(values.front().second.number, 7u);
    EXPECT_EQ(values[39999].second.number, 39999u);
    EXPECT_EQ(values.back().first, "last");
}
