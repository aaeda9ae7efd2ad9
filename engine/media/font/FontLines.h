#pragma once
#include "engine/frame/core/UTF8String.h"
#include "engine/frame/core/VtVector.h"
#include "engine/media/Color.h"
#include "engine/media/font/FontCharPositions.h"

namespace Vantor {

class Font;

// One laid-out line of a text block.
struct FontLine {
    UTF8String text;
    // Width in the block's font with the block's character spacing.
    float width = 0.0f;
    // Offset of the line inside the block (alignment) and of its top.
    float x = 0.0f;
    float y = 0.0f;
    // The characters' places, kept by the font that drew the line last.
    FontCharPositions positions;
};

// What a font draws: lines, a tint per font layer and the spacing added
// after every character. The character places of the lines are computed on
// the first draw and kept until the block changes (invalidate), so a text
// that stays the same is not laid out again on every frame.
class FontLines {
public:
    VtVector<FontLine>& lines() { return m_lines; }
    const VtVector<FontLine>& lines() const { return m_lines; }
    VtVector<Color>& colors() { return m_colors; }
    const VtVector<Color>& colors() const { return m_colors; }
    float charSpacing() const { return m_charSpacing; }
    void setCharSpacing(float spacing) { m_charSpacing = spacing; }

    // Forgets the kept character places; call after changing the lines.
    void invalidate() { m_laidOutBy = nullptr; }
    // Whether the kept places are those of this font at the current spacing.
    bool isLaidOutBy(const Font* font) const { return m_laidOutBy == font && m_laidOutSpacing == m_charSpacing; }
    void markLaidOutBy(const Font* font)
    {
        m_laidOutBy = font;
        m_laidOutSpacing = m_charSpacing;
    }

private:
    VtVector<FontLine> m_lines;
    VtVector<Color> m_colors;
    float m_charSpacing = 0.0f;
    const Font* m_laidOutBy = nullptr;
    float m_laidOutSpacing = 0.0f;
};

} // namespace Vantor
