/*
 * Cuts marked-up text into tokens, one for each call to next(), and escapes plain text so that the
 * same cutting shows it as written. next() decodes the character at the read position, returns a
 * blank or line break itself, and leaves the rest to readTag() or readText(), which move the
 * position past what they took. The tokens are views into the scanned text, not copies.
 */
#include "engine/gui/MarkupScanner.h"

#include "engine/frame/core/TextUtils.h"

#include <algorithm>

namespace Vantor {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

const char kZeroWidthSpace[] = "\xE2\x80\x8B";

} // namespace

bool MarkupScanner::isLineBreak(std::uint32_t c) { return c == 0x0A || c == 0x0D || c == 0x2028 || c == 0x2029; }

bool MarkupScanner::isBlank(std::uint32_t c)
{
    return c == 0x09 || c == 0x20 || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F
        || c == 0x3000;
}

// The position must lie inside the text. When a text ends in the bytes E2 80, the third byte is
// missing, so E2 comes back alone with length 1.
std::uint32_t MarkupScanner::decode(std::size_t at, std::size_t& length) const
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_text.data());
    const int wanted = utf8SequenceLength(bytes[at]);
    std::size_t have = 1;
    while (have < static_cast<std::size_t>(wanted) && at + have < m_text.size() && isContinuation(bytes[at + have]))
        ++have;
    if (have != static_cast<std::size_t>(wanted)) {
        // A cut or broken sequence: its lead byte is a character of its own.
        length = 1;
        return bytes[at];
    }
    length = have;
    return utf8Combine(bytes + at, wanted);
}

bool MarkupScanner::opensTag(std::size_t at) const
{
    return m_text[at] == '[' && (at == 0 || m_text[at - 1] != '\\');
}

MarkupScanner::Token MarkupScanner::next()
{
    if (m_pos >= m_text.size())
        return {};
    std::size_t length = 0;
    const std::uint32_t c = decode(m_pos, length);
    if (isLineBreak(c) || isBlank(c)) {
        Token token;
        token.kind = isLineBreak(c) ? Kind::kLineBreak : Kind::kBlank;
        token.text = m_text.substr(m_pos, length);
        m_pos += length;
        return token;
    }
    if (opensTag(m_pos))
        return readTag();
    return readText();
}

MarkupScanner::Token MarkupScanner::readTag()
{
    Token token;
    token.kind = Kind::kTag;
    // Without its "]" the tag runs to the end of the text.
    const std::size_t nameStart = m_pos + 1;
    // For "[color=red]" the name ends at 6, the value spans 7 to 10 and reading resumes at 11. A
    // failed find gives npos, which min() turns into the end of the text.
    std::size_t end = std::min(m_text.find_first_of("=]", nameStart), m_text.size());
    token.name = m_text.substr(nameStart, end - nameStart);
    if (end < m_text.size() && m_text[end] == '=') {
        const std::size_t valueStart = end + 1;
        end = std::min(m_text.find(']', valueStart), m_text.size());
        token.value = m_text.substr(valueStart, end - valueStart);
    }
    m_pos = std::min(end + 1, m_text.size());
    return token;
}

MarkupScanner::Token MarkupScanner::readText()
{
    // The first character is taken unchecked, so the "[" of an escape, left at the read position
    // by the previous token, becomes text.
    std::size_t start = m_pos;
    std::size_t length = 0;
    decode(m_pos, length);
    m_pos += length;
    while (m_pos < m_text.size()) {
        // For "a\[b" the first call returns "a" and stops at the bracket; the next returns "[b".
        // With nothing before the backslash, the start just moves onto the bracket.
        if (m_text[m_pos] == '[' && m_text[m_pos - 1] == '\\') {
            // An escaped "[": the backslash before it is left out.
            if (m_pos - 1 > start) {
                Token token;
                token.kind = Kind::kText;
                token.text = m_text.substr(start, m_pos - 1 - start);
                return token;
            }
            start = m_pos;
        } else if (opensTag(m_pos)) {
            break;
        }
        const std::uint32_t c = decode(m_pos, length);
        if (isLineBreak(c) || isBlank(c))
            break;
        m_pos += length;
    }
    Token token;
    token.kind = Kind::kText;
    token.text = m_text.substr(start, m_pos - start);
    return token;
}

std::string escapeMarkup(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '[')
            escaped += '\\';
        escaped += c;
        // A backslash before "[" needs no space after it: the bracket gets its own backslash, and
        // the scanner drops just that one.
        if (c == '\\' && (i + 1 == text.size() || text[i + 1] == 'n'))
            escaped += kZeroWidthSpace;
    }
    return escaped;
}

} // namespace Vantor
