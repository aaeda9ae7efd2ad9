#include "engine/gui/LineBreaker.h"

#include "engine/frame/core/TextUtils.h"
#include "engine/media/font/BitmapFont.h"
#include "engine/media/font/Font.h"
#include "engine/media/font/UTF8Iterator.h"

#include <algorithm>

namespace Vantor {
namespace {

// Where word wrap may break: a new piece begins with one of these.
bool isBreakBlank(std::uint32_t c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029 || c == ' ' || (c >= 0x2000 && c <= 0x200B)
        || c == 0x205F || c == 0x3000;
}

// What the text trim removes at the ends of a piece.
bool isTrimBlank(std::uint32_t c) { return c == ' ' || c == '\t' || c == 0x2002 || c == 0xA0; }

// What a truncated line never ends on.
bool isTruncationBlank(std::uint32_t c)
{
    return c == ' ' || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool isDigit(std::uint32_t c) { return c >= '0' && c <= '9'; }

} // namespace

void LineBreaker::layOut(const std::string& piece)
{
    m_piece = &piece;
    m_codes.clear();
    m_offsets.clear();
    UTF8Iterator it(piece);
    for (; !it.atEnd(); it.next()) {
        m_codes.push_back(it.codePoint());
        m_offsets.push_back(it.byteOffset());
    }
    m_offsets.push_back(piece.size());
    m_positions.reset();
    m_font.charPositions(UTF8String(piece), m_positions, m_spacing, 0, -1);
    // Every character has its place; a font that placed fewer leaves the
    // rest at the start rather than reading past the list.
    m_positions.resize(m_codes.size());
    m_padding = m_font.padding();
}

std::string LineBreaker::bytes(std::size_t start, std::size_t end) const
{
    return m_piece->substr(m_offsets[start], m_offsets[end] - m_offsets[start]);
}

float LineBreaker::rightFrom(std::size_t start, std::size_t k) const
{
    // A piece laid out on its own starts its first glyph at the padding; the
    // places of the characters after it keep their distances.
    return m_positions[k].right - m_positions[start].x + m_padding;
}

float LineBreaker::firstRight(std::size_t k)
{
    // A space character reaches back to the ink before it, which a piece
    // laid out on its own does not have: measure it alone.
    if (k > 0 && BitmapFont::isSpaceCharacter(m_codes[k]))
        return m_font.textWidth(UTF8String(bytes(k, k + 1)), m_spacing, Font::kCellRight, 0, -1);
    return rightFrom(k, k);
}

float LineBreaker::ellipsisRight(std::size_t count, const std::string& ellipsis)
{
    // The last character kept and the ellipsis laid out together give the
    // kerning between them; the places are then moved to where that
    // character stands in the line.
    m_scratch.reset();
    m_font.charPositions(UTF8String(bytes(count - 1, count) + ellipsis), m_scratch, m_spacing, 0, -1);
    float right = 0.0f;
    for (std::size_t k = 1; k < m_scratch.size(); ++k)
        right = std::max(right, m_scratch[k].right);
    return right + m_positions[count - 1].x - m_padding;
}

void LineBreaker::wrapWords(const std::string& piece, float maxWidth, const Emit& emit)
{
    layOut(piece);
    const std::size_t n = m_codes.size();
    if (n == 0 || m_positions.right <= maxWidth) {
        emit(piece);
        return;
    }
    std::size_t trimmedEnd = n;
    while (trimmedEnd > 0 && isTrimBlank(m_codes[trimmedEnd - 1]))
        --trimmedEnd;
    // The largest right edge from k to the trimmed end, for measuring a rest.
    std::vector<float> suffix(trimmedEnd + 1, 0.0f);
    for (std::size_t k = trimmedEnd; k-- > 0;)
        suffix[k] = std::max(suffix[k + 1], m_positions[k].right);
    std::size_t start = 0;
    std::size_t end = n;
    auto restWidth = [&] {
        if (start == 0 && end == n)
            return m_positions.right;
        float width = firstRight(start);
        if (start + 1 < end)
            width = std::max(width, suffix[start + 1] - m_positions[start].x + m_padding);
        return width;
    };
    while (start < end && restWidth() > maxWidth) {
        const std::size_t length = end - start;
        std::size_t breakAt = 1;
        bool found = false;
        float width = firstRight(start);
        for (std::size_t i = 1; i <= length; ++i) {
            if (width > maxWidth) {
                if (!found)
                    breakAt = std::max<std::size_t>(1, i - 1);
                break;
            }
            if (i == length)
                break;
            const std::uint32_t c = m_codes[start + i];
            if (isBreakBlank(c)) {
                breakAt = i;
                found = true;
            } else if (isDashCharacter(c) && (i + 1 == length || !isDigit(m_codes[start + i + 1]))) {
                breakAt = i + 1;
                found = true;
            }
            width = std::max(width, rightFrom(start, start + i));
        }
        emit(bytes(start, start + breakAt));
        start += breakAt;
        end = trimmedEnd;
        while (start < end && isTrimBlank(m_codes[start]))
            ++start;
    }
    if (start < end)
        emit(bytes(start, end));
}

void LineBreaker::truncate(const std::string& piece, float maxWidth, const Emit& emit)
{
    layOut(piece);
    const std::size_t n = m_codes.size();
    if (n == 0 || m_positions.right <= maxWidth) {
        emit(piece);
        return;
    }
    const std::string ellipsis = m_font.hasChar(0x2026) ? "\xE2\x80\xA6" : "...";
    std::size_t candidate = 0;
    std::size_t measured = 0;
    float prefixRight = 0.0f;
    for (std::size_t i = 1; i <= n; ++i) {
        while (isTruncationBlank(m_codes[i - 1]) && i < n)
            ++i;
        for (; measured < i; ++measured)
            prefixRight = std::max(prefixRight, m_positions[measured].right);
        if (std::max(prefixRight, ellipsisRight(i, ellipsis)) > maxWidth)
            break;
        candidate = i;
    }
    emit(candidate > 0 ? bytes(0, candidate) + ellipsis : std::string());
}

} // namespace Vantor
