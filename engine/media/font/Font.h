#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/UTF8String.h"

#include <cstdint>

namespace Vantor {

class Color;
class FontCharPositions;
class FontLines;
class Graphics;

// The engine's text interface: measures and lays out UTF-8 text and draws
// laid-out lines. Held by shared pointer; main thread only.
class Font : public BaseObject {
public:
    // What textWidth reports: the right edge of the glyph cells with their
    // padding, the pen after the last character, or the right edge without
    // the trailing padding.
    enum Measure : int { kCellRight = 0, kPen = 1, kInkRight = 2 };

    ~Font() override = default;

    // Lays out every line (unless the block keeps its places from an
    // earlier draw by this font) and draws it in every layer.
    virtual void drawLines(Graphics& graphics, FontLines& lines) = 0;
    // Characters [start, start + count) of the text; a negative count or
    // one past the end means: to the end.
    virtual float textWidth(const UTF8String& text, float extraSpacing, int which, int start, int count) const = 0;
    // Appends the places of characters [start, start + count) to out.
    virtual void charPositions(const UTF8String& text, FontCharPositions& out, float extraSpacing, int start,
                               int count) const = 0;
    virtual bool hasChar(std::uint32_t codePoint) const = 0;
    virtual bool optionFlag() const = 0;
    virtual void setOptionFlag(bool on) = 0;
    virtual bool fixedFlag() const = 0;
    virtual float cellHeight() const = 0;
    virtual float baseline() const = 0;
    virtual float charSpacing() const = 0;
    virtual float lineHeight() const = 0;
    virtual const Color& defaultColor() const = 0;
    virtual bool hasFixedColors() const = 0;
    virtual int layerCount() const = 0;
    virtual float padding() const = 0;
};

} // namespace Vantor
