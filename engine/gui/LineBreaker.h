#pragma once
#include "engine/media/font/FontCharPositions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vantor {

class Font;

// Breaks one line of text (no line feeds) into the lines of a label, by
// word wrap or truncation, measuring as the font does: the width of a
// piece is the right edge of its last padded glyph cell when the piece is
// laid out on its own. The line is laid out once and every piece is
// measured from that layout, so the work grows with the text's length, not
// with its square.
class LineBreaker {
public:
    using Emit = std::function<void(const std::string&)>;

    LineBreaker(const Font& font, float extraSpacing) : m_font(font), m_spacing(extraSpacing) {}

    // Breaks after the last blank or dash (not one before a digit) that
    // fits, else inside the word; at least one character per line. Blanks
    // at the start and end of the following lines are dropped.
    void wrapWords(const std::string& piece, float maxWidth, const Emit& emit);
    // The longest start of the piece that fits with the ellipsis after it
    // (never one ending on a blank); empty when not even one character fits.
    void truncate(const std::string& piece, float maxWidth, const Emit& emit);

private:
    void layOut(const std::string& piece);
    // The right edge of character k when a piece starting there is laid
    // out on its own, relative to that piece.
    float firstRight(std::size_t k);
    // The right edge of character k in a piece laid out from start.
    float rightFrom(std::size_t start, std::size_t k) const;
    // The largest right edge of the ellipsis put after the first count characters.
    float ellipsisRight(std::size_t count, const std::string& ellipsis);
    std::string bytes(std::size_t start, std::size_t end) const;

    const Font& m_font;
    float m_spacing;
    const std::string* m_piece = nullptr;
    std::vector<std::uint32_t> m_codes;
    // Byte offset of every character, and the end of the text.
    std::vector<std::size_t> m_offsets;
    FontCharPositions m_positions;
    FontCharPositions m_scratch;
    float m_padding = 0.0f;
};

} // namespace Vantor
