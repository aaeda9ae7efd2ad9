#pragma once
#include "platform/gdi/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gdi {

// The desktop's font-smoothing setting: whether text is drawn with smooth
// edges unless a font asks otherwise. On unless turned off.
bool fontSmoothing();
void setFontSmoothing(bool on);

struct FontSpec {
    std::string face = "Arial";
    // Negative: the character height (the em, internal leading left out) in
    // pixels; positive: the cell height (ascent + descent); 0: a 16-pixel em.
    int height = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Smooth edges (coverage blended into the surface) or hard 1-bit edges.
    bool antialiased = fontSmoothing();
};

struct TextMetrics {
    int height = 0; // ascent + descent: the height of a line
    int ascent = 0; // from the top of the cell down to the baseline
    int descent = 0; // from the baseline down to the bottom of the cell
};

// One character as drawn: a coverage mask (0 = none, 255 = full; only the two
// extremes when the font is not antialiased) placed relative to the pen.
struct Glyph {
    int left = 0; // from the pen to the mask's left column
    int top = 0; // from the baseline up to the mask's top row
    int width = 0;
    int rows = 0;
    int advance = 0; // how far the pen moves on
    std::vector<uint8_t> coverage; // width x rows, top row first
};

// One character's shape in 65 grey levels (0-64), rows padded to 4 bytes,
// for callers that compose their own text images.
struct GrayGlyph {
    int blackBoxX = 0; // width and height of the shape; 0 for a blank character
    int blackBoxY = 0;
    int originX = 0; // from the pen to the shape's left column
    int originY = 0; // from the baseline up to the shape's top row
    int cellIncX = 0; // how far the pen moves on
    int pitch = 0; // bytes per row of levels
    std::vector<uint8_t> levels;
};

// A face at one size and style, drawn through FreeType. Text is 8-bit, in the
// Western Windows code page. A font may be measured and drawn from several
// threads.
class Font {
public:
    // The largest height either way: a size from data beyond it is taken as
    // it, so that the metrics stay well within int.
    static constexpr int kMaxHeight = 2048;

    // Null when not even the stand-in face's file can be opened.
    static std::shared_ptr<Font> create(const FontSpec& spec);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontSpec& spec() const;
    // The family of the free face actually used, e.g. "Liberation Sans".
    const std::string& family() const;
    const TextMetrics& metrics() const;

    // The sum of the characters' advances.
    int textWidth(std::string_view text) const;
    // Width as textWidth, height the line height; (0, 0) for an empty text.
    Size textExtent(std::string_view text) const;

    const Glyph& glyph(unsigned char ch) const;
    // Null when the face cannot render the character. Made once per
    // character and kept with the font.
    const GrayGlyph* grayGlyph(unsigned char ch) const;

    // Where an underline goes: its first row below the baseline and its rows.
    int underlineOffset() const;
    int underlineThickness() const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The font a device context holds until another is selected, and the one text
// is measured in when the font asked for could not be made: the Arial
// stand-in with a 16-pixel em, made once. Null only when no face at all can be
// opened.
const std::shared_ptr<const Font>& defaultFont();

} // namespace platform::gdi
