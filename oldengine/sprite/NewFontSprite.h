#pragma once
#include "oldengine/lang/Class.h"
#include "oldengine/sprite/BoundsSprite.h"

namespace window {
class Event;
class ImageBase;
} // namespace window

namespace sprite {

// Text drawn glyph by glyph from a bitmap font: a strip of glyphs and a glyph
// table, an image whose pixels, read as 32-bit integers, hold six numbers for
// every character from code 32 upward (x, y, width and height in the strip,
// left bearing, advance). The line height is the height of the space's
// record. Justified per line, with kerning, leading, word wrap, truncation
// with an ellipsis and a caret with key input for text fields. A text never
// set is the resource string named like the sprite, taken when the bounds
// are first asked for. Characters without a record in the table are neither
// measured nor drawn. Manifest images: strip, table; numbers x, y, then
// optionally justification, colour balance (packed ARGB), leading, wrap
// width, kerning.
class NewFontSprite : public BoundsSprite {
public:
    class NewFontSpriteClass : public lang::ClassOf<NewFontSprite> {
    public:
        NewFontSpriteClass() : ClassOf("NewFontSprite") {}
    };

    // Key codes that keyInput edits with rather than inserts.
    enum : int32_t { keyBackspace = 8, keyLeft = 1037, keyRight = 1039, keyDelete = 1046 };
    // The character truncateToWidth appends.
    static constexpr char ellipsis = char(0x85);

    NewFontSprite();
    ~NewFontSprite() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "NewFontSprite"; }
    // Its Lua class, which the constructor gives the sprite's table.
    static const LuaClassBinding luaClass;
    bool init(window::ImageArray* images, lang::IntArray* numbers) override;
    SpriteBase* clone() override;
    void paint(window::Graphics* g) override;
    // A text item; the glyphs carry their colours. A text taken by the
    // sprite's name names that as its key.
    void reportDrawn(platform::FrameReport& report, window::Graphics& g) override;
    // Blinks the caret every 20 frames while it is shown.
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;
    bool isShowing() override;
    const util::RectangleNM& getBounds() override;
    void unloadImage() override;
    void reloadImage() override;

    // Edits the text at the caret: backspace, delete, caret left and right;
    // any other key with a glyph is inserted unless maxLength (0: none) is
    // reached or, when filtered, it may not stand in a name. Key codes from
    // 1000 on (keys without a character) insert nothing.
    virtual void keyInput(window::Event* event, int32_t maxLength, bool filtered);
    // When wider than the limit, cuts characters off the end and shows the
    // ellipsis after what remains, until it fits or only the ellipsis is
    // left.
    virtual void truncateToWidth(int32_t limit);
    // Breaks lines at spaces so that each fits the limit where it can; a
    // text without spaces stays as it is.
    virtual void setWrapToWidth(int32_t limit);

    void setText(const lang::String& newText);
    const lang::String& getText() const { return text; }
    // 0 left, 1 centre, 2 right; the anchor's x stays in place.
    void setJustification(int32_t j);
    void setKerning(int32_t pixels);
    void setLeading(int32_t pixels);
    void showCaret(bool on);
    // Takes references on both images and measures.
    void setImages(window::ImageBase* strip, window::ImageBase* table);
    // Sets the size from the text and the glyphs.
    void measure();
    void copyStateTo(NewFontSprite* other);

    lang::String text;
    int32_t justification = 0;
    window::ImageBase* glyphTable = nullptr;
    int32_t caretExtra = 4;
    int32_t overhang = 0;
    int32_t kerning = 0;
    int32_t leading = 0;
    int32_t wrapWidth = 0;
    uint32_t caretColor = 0xFFFFFFFFu;
    bool caretPhase = false;
    bool textSet = false;
    // The text is the resource string named like the sprite.
    bool textByName = false;
    bool caretShown = false;
    int32_t caretPos = 0;
    int32_t caretWidth = 1;
    window::ImageBase* glyphStrip = nullptr;

private:
    struct Glyph {
        int32_t x, y, width, height, leftBearing, advance;
        // How far the glyph reaches past its advance, when it does.
        int32_t overhang() const;
    };
    // The record of the character; false when the table has none.
    bool glyph(char c, Glyph& out);
    int32_t lineHeight();
    // The width of the line starting at index begin (up to a line feed or
    // the end), without overhang; the overhang of its last glyph goes to
    // lastOverhang.
    int32_t lineWidth(int32_t begin, int32_t& lastOverhang);
    int32_t lineOffset(int32_t begin);
};

} // namespace sprite
