#pragma once
#include "oldengine/lang/Class.h"
#include "oldengine/sprite/BoundsSprite.h"

namespace lang {
class IntArray;
}
namespace util {
class Vector;
}
namespace window {
class Font;
class FontMetrics;
} // namespace window

namespace sprite {

// A text console: rows of character cells in "Verdana" (plain, bold,
// italic, bold italic) with 12-bit colours, filled by appendText with a
// back-tick mark-up, wrapped at word boundaries and scrolled by whole rows.
// A cell holds the character in bits 0-7, bold in bit 16, italic in bit 17
// and the top four bits of blue, green and red in bits 18-21, 22-25 and
// 26-29; a cell 0 ends its row. Manifest numbers: x, y, width, height, font
// size, text colour (packed ARGB) and optionally a background colour.
class RichTTYSprite : public BoundsSprite {
public:
    class RichTTYSpriteClass : public lang::ClassOf<RichTTYSprite> {
    public:
        RichTTYSpriteClass() : ClassOf("RichTTYSprite") {}
    };

    enum : uint32_t { styleBold = 1u << 16, styleItalic = 1u << 17, colourBits = 0xFFFu << 18 };
    static constexpr int32_t rowCells = 1024;
    // Rows kept with the history on before the oldest is dropped.
    static constexpr int32_t historyRows = 251;

    RichTTYSprite();
    ~RichTTYSprite() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "RichTTYSprite"; }
    // False with fewer than six numbers.
    bool init(window::ImageArray* images, lang::IntArray* numbers) override;
    SpriteBase* clone() override;
    void draw(window::Graphics* g) override;

    // New size, each side kept to 0..maxSide; every row is dropped and the
    // view starts anew.
    virtual void resize(int32_t w, int32_t h);
    // Larger than any screen: a manifest's bigger console would only cost
    // memory, a row of cells for each pixel of height.
    static constexpr int32_t maxSide = 2048;

    // Fonts of the size (made smaller until a line fits it), the size, the
    // default colour and an empty console.
    void setUp(int32_t w, int32_t h, int32_t fontSize, uint32_t textColour);
    void setBackground(uint32_t colour);
    // Mark-up after a back-tick: C and six hex digits RRGGBB, c and three
    // RGB: the colour; b, /b, i, /i: bold and italic on and off; l a line
    // feed, r a carriage return; n the default colour and style; a second
    // back-tick a back-tick. Anything else after a back-tick is dropped.
    void appendText(const lang::String& markedUp);
    // One character into the console at the cursor.
    void putChar(int32_t c);
    // The row r of the visible rows (0 at the top of the writing area); null
    // while it was never written.
    lang::IntArray* rowAt(int32_t r);
    int32_t lineCount() const;

    window::Font* fonts[4] = {};
    // The metrics of each style's font, so that runs in any style are
    // placed by their own widths.
    window::FontMetrics* metrics[4] = {};
    bool hasBackground = false;
    uint32_t backgroundColor = 0;
    util::Vector* lines;
    lang::String lineText;
    int32_t row = 0;
    int32_t column = 0;
    bool wrapPending = false;
    bool keepHistory = false;
    uint32_t defaultColor = 0;
    uint32_t defaultStyle = 0;
    uint32_t currentColor = 0;
    uint32_t currentStyle = 0;
    int32_t wrapWidth = 0;
    int32_t rowCount = 1;
    int32_t lineHeight = 0;
    int32_t baseline = 0;
    int32_t viewOffset = 0;

private:
    lang::IntArray* line(int32_t index);
    // Starts with rowCount empty rows. An empty row is held as null, with no
    // storage: a console from the manifest may have a thousand rows that are
    // never written.
    void clearRows();
    // The row at that index of lines with room for rowCells cells, made when
    // it was empty; null for an index outside lines.
    lang::IntArray* writableLine(int32_t index);
    void newLine();
    // Moves the last word of the row above to the start of the current row.
    void moveWrappedWord();
    // Gives back the storage of a row that leaves more than ten cells unused.
    static void shorten(lang::IntArray* cells);
    static int32_t usedCells(const lang::IntArray* cells);
    void releaseFonts();
};

} // namespace sprite
