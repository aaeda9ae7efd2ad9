#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Vantor {

// Splits a styled text into what its layout acts on: stretches of ordinary
// characters, blanks, line breaks and "[name=value]" tags. A tag name runs
// up to the first "=" or "]", its value up to the first "]". A "[" right
// after a backslash is an ordinary character and the backslash is left out
// of the text; there is no other escape. A tag that no "]" closes runs to
// the end of the text. Every non-continuation byte starts a character, so
// damaged UTF-8 is cut the same way as the engine's strings cut it. The
// scanner only reads; the text must outlive it.
class MarkupScanner {
public:
    enum class Kind { kEnd, kText, kBlank, kLineBreak, kTag };
    struct Token {
        Kind kind = Kind::kEnd;
        // kText: the characters; consecutive kText tokens belong together
        // (an escape splits them).
        std::string_view text;
        // kTag: the name and the value (empty without "=").
        std::string_view name;
        std::string_view value;
    };

    explicit MarkupScanner(std::string_view text) : m_text(text) {}

    Token next();

    // U+000A, U+000D, U+2028, U+2029.
    static bool isLineBreak(std::uint32_t codePoint);
    // Tab, space, the no-break spaces and the typographic blanks.
    static bool isBlank(std::uint32_t codePoint);

private:
    // The code point at the byte position and its byte count.
    std::uint32_t decode(std::size_t at, std::size_t& length) const;
    bool opensTag(std::size_t at) const;
    Token readTag();
    Token readText();

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Text from outside the game (player names, server replies) made safe to put
// into styled text: it shows as written and cannot open tags, or escape a
// "[" that follows it, or turn into a line break. Every "[" gets its
// backslash; a backslash at the end, or before "n", is followed by a
// zero-width space.
std::string escapeMarkup(std::string_view text);

} // namespace Vantor
