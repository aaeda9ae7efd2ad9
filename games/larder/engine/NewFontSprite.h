#pragma once
#include "games/larder/engine/AnimateSprite.h"
#include "oldengine/lang/Class.h"

namespace larder {

class Event;

// A text drawn from a bitmap font: a strip of glyphs (the sprite's image)
// and a metrics table, a second image whose pixels read in memory order are
// six signed values per character code from 32 up: the glyph's cell x and y
// in the strip, its width and height, its bearing and its advance (code
// 32's height is the line height). Bytes of 32 and above are glyphs, 10
// breaks the line, other bytes below 32 and codes past the table are
// skipped. Justified left, centre or right about x, with kerning, leading,
// word wrapping, truncation with an ellipsis and a blinking caret for line
// editing.
class NewFontSprite : public AnimateSprite {
public:
    // The record the data loader makes the class by.
    class NewFontSpriteClass : public lang::ClassOf<NewFontSprite> {
    public:
        NewFontSpriteClass() : ClassOf("NewFontSprite") {}
    };

    enum Justification { left = 0, centre = 1, right = 2 };
    static constexpr unsigned char kEllipsis = 133;

    NewFontSprite() = default;
    ~NewFontSprite() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "NewFontSprite"; }

    bool init(ImageArray& images, lang::IntArray& numbers) override;
    void paint(Graphics* g) override;
    // A text never set is the sprite's name, shown as it stands: that name
    // is reported as its key.
    void reportDrawn(platform::FrameReport& report, const ReportPlace& place) override;
    bool update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region) override;
    util::RectangleNM& getBounds() override;
    Sprite* clone() override;
    void setColorBalance(int32_t alpha, int32_t red, int32_t green, int32_t blue) override;

    virtual void keyTyped(Event* event, int32_t maxLength, bool namesOnly);
    virtual void truncateToWidth(int32_t maxWidth);
    virtual void wrapToWidth(int32_t maxWidth);

    void setText(const lang::String& newText);
    const lang::String& getText() const { return text; }
    void setMetrics(Image* table);
    void setKerning(int32_t n);
    void setLeading(int32_t n);
    void setCaretBlink(bool on);
    void measure();
    // The width of the line that starts at the index, without overhang.
    int32_t lineWidth(int32_t startIndex);
    int32_t textWidth() const { return width; }
    int32_t textHeight() const { return height; }
    int32_t getCaretIndex() const { return caretIndex; }

    int32_t justification = left;
    int32_t wrapWidth = 0;
    bool perLineJustify = true;

private:
    struct Glyph {
        int32_t x, y, width, height, bearing, advance;
    };
    // The record of a code, or false for codes below 32 and past the table.
    bool glyph(unsigned char code, Glyph& out);
    int32_t lineHeight();
    int32_t glyphOverhang(const Glyph& g) const { return std::max(g.width + g.bearing - g.advance, 0); }
    int32_t penStart(int32_t lineStart, int32_t startIndex);

    lang::String text;
    Image* metrics = nullptr;
    int32_t caretWidth = 4;
    int32_t overhang = 0;
    int32_t kerning = 0;
    int32_t leading = 0;
    bool caretOn = false;
    bool textSet = false;
    // The text is the sprite's name.
    bool textByName = false;
    bool blinking = false;
    int32_t caretIndex = 0;
    uint32_t colourWord = 0x80808080u;
};

} // namespace larder
