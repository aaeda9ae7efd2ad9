#include "platform/registry/RegistryText.h"

#include <gtest/gtest.h>

using platform::parseRegistryText;
using platform::RegistryNode;
using platform::RegistryValue;

TEST(RegistryText, EveryTextSurvivesTheRoundTrip)
{
    RegistryNode root;
    root.setValue("top", RegistryValue::fromNumber(0));
    RegistryNode& key = root.ensureChild("Spiel \xc3\xa4").ensureChild("empty key");
    key.setValue("quote \" and \\ slash", RegistryValue::string("line\nfeed\r\ttab \x01\x7f \"q\" \\ \xe2\x82\xac"));
    key.setValue("max", RegistryValue::fromNumber(4294967295u));
    key.setValue("bytes", RegistryValue::binary({0, 1, 0xfe, 0xff}));
    root.ensureChild("Spiel \xc3\xa4").ensureChild("another");

    auto parsed = parseRegistryText(platform::formatRegistryText(root));
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(*parsed == root);
}

TEST(RegistryText, CommentsBlankLinesAndWindowsLineEndsAreAccepted)
{
    auto parsed = parseRegistryText("QMREG 1\r\n# settings\r\n\r\nkey A\\B\r\n\"v\" number 12\r\n");
    ASSERT_TRUE(parsed);
    ASSERT_TRUE(parsed->find({"a", "b"}));
    EXPECT_EQ(parsed->find({"a", "b"})->value("V")->number, 12u);
}

TEST(RegistryText, ADamagedTextIsRefusedWhole)
{
    const char* cases[] = {
        "",
        "QMREG 2\n",
        "key A\n",
        "QMREG 1\nkey \n",
        "QMREG 1\nkey A\\\\B\n",
        "QMREG 1\n\"v\" number 4294967296\n",
        "QMREG 1\n\"v\" number -1\n",
        "QMREG 1\n\"v\" number 1.5\n",
        "QMREG 1\n\"v\" number \n",
        "QMREG 1\n\"v\" binary 0\n",
        "QMREG 1\n\"v\" binary zz\n",
        "QMREG 1\n\"v\" string \"unterminated\n",
        "QMREG 1\n\"v\" string \"bad \\q escape\"\n",
        "QMREG 1\n\"v\" string \"short \\x4\"\n",
        "QMREG 1\n\"v\" string \"zero \\x00 byte\"\n",
        "QMREG 1\n\"v\" string \"text\" trailing\n",
        "QMREG 1\n\"v\" float 1\n",
        "QMREG 1\nv number 1\n",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseRegistryText(text));
    }
}

TEST(RegistryText, KeysNestAsDeepAsTheLimitAndNoDeeper)
{
    auto pathOf = [](std::size_t depth) {
        std::string path = "k";
        for (std::size_t i = 1; i < depth; ++i)
            path += "\\k";
        return "QMREG 1\nkey " + path + "\n";
    };
    auto deepest = parseRegistryText(pathOf(platform::kMaxRegistryKeyDepth));
    ASSERT_TRUE(deepest);
    EXPECT_TRUE(*RegistryNode(*deepest).children().front() == *deepest->children().front()) << "copies stay whole";
    EXPECT_FALSE(parseRegistryText(pathOf(platform::kMaxRegistryKeyDepth + 1)));
    // A file made to exhaust the stack by its nesting is refused, not walked.
    EXPECT_FALSE(parseRegistryText(pathOf(100000)));
}
