#include "engine/gui/MarkupScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vantor;

namespace {

// The tokens as "t:text", "b", "n" (line break) and "g:name=value".
std::vector<std::string> tokensOf(const std::string& text)
{
    std::vector<std::string> tokens;
    MarkupScanner scanner(text);
    for (MarkupScanner::Token token = scanner.next(); token.kind != MarkupScanner::Kind::kEnd; token = scanner.next()) {
        switch (token.kind) {
        case MarkupScanner::Kind::kText: tokens.push_back("t:" + std::string(token.text)); break;
        case MarkupScanner::Kind::kBlank: tokens.push_back("b"); break;
        case MarkupScanner::Kind::kLineBreak: tokens.push_back("n"); break;
        default: tokens.push_back("g:" + std::string(token.name) + "=" + std::string(token.value)); break;
        }
    }
    return tokens;
}

using Tokens = std::vector<std::string>;

} // namespace

TEST(MarkupScannerTest, Grammar)
{
    struct Case {
        const char* text;
        Tokens tokens;
    };
    const Case cases[] = {
        {"a[b]c", {"t:a", "g:b=", "t:c"}},
        {"[color=#00ff00]go[/color]", {"g:color=#00ff00", "t:go", "g:/color="}},
        // A value may hold "=", a name neither "=" nor "]".
        {"[a=b=c]", {"g:a=b=c"}},
        {"[]x", {"g:=", "t:x"}},
        // Blanks are part of the name, and the name is taken as it stands.
        {"[color =x][ Color]", {"g:color =x", "g: Color="}},
        // A tag without its "]" takes the rest of the text.
        {"ab [unclosed tag", {"t:ab", "b", "g:unclosed tag="}},
        {"[v=to the end", {"g:v=to the end"}},
        {"[", {"g:="}},
        {"a]b[c", {"t:a]b", "g:c="}},
        {"[a][b", {"g:a=", "g:b="}},
        // The one escape: a backslash before "[", which it leaves out.
        {"a\\[b]c", {"t:a", "t:[b]c"}},
        {"\\[b]", {"t:[b]"}},
        {"\\\\[b]", {"t:\\", "t:[b]"}},
        {"\\[[b]", {"t:[", "g:b="}},
        {"a\\b]c\\", {"t:a\\b]c\\"}},
        // Blanks and line breaks, one token each.
        {"a b\tc", {"t:a", "b", "t:b", "b", "t:c"}},
        {"a\r\nb", {"t:a", "n", "n", "t:b"}},
        {"a\xE2\x80\xA8"
         "b\xE2\x80\xA9",
         {"t:a", "n", "t:b", "n"}},
        {"\xC2\xA0\xE2\x80\x8B\xE2\x80\xAF\xE3\x80\x80", {"b", "b", "b", "b"}},
        {"x\xE2\x80\x8Cy", {"t:x\xE2\x80\x8Cy"}},
        // A broken sequence is cut where the engine's strings cut it.
        {"\xE2[b]\xE2\x80", {"t:\xE2", "g:b=", "t:\xE2\x80"}},
        {"\xE2\x80 x", {"t:\xE2\x80", "b", "t:x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tokensOf(c.text), c.tokens);
    }
}

TEST(MarkupScannerTest, EscapingKeepsOutsideTextLiteral)
{
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"plain name", "plain name"},
        {"[br]", "\\[br]"},
        {"a[b[c", "a\\[b\\[c"},
        {"back\\", "back\\\xE2\x80\x8B"},
        {"new\\nline", "new\\\xE2\x80\x8Bnline"},
        {"\\[x]", "\\\\[x]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(escapeMarkup(c.text), c.escaped);
    }
}
