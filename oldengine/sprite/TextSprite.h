#pragma once
#include "oldengine/lang/Class.h"
#include "oldengine/sprite/BoundsSprite.h"

namespace window {
class Font;
class FontMetrics;
class ImageBase;
} // namespace window

namespace sprite {

// Text in a platform font. Unless outlined, the text is rendered once into
// an image of the text colour whose alpha is the glyphs' grey shapes (an
// image the Direct3D screen can draw), and drawn as that image, scaled and
// turned with the sprite; outlined text is
// drawn through the graphics' string calls, in the shadow colour at four
// offsets under the text. A boxed sprite fills its bounds with the shadow
// colour first. The size is the text's width + 4 by the font's height + 2;
// the anchor is the bottom-left corner. Manifest numbers: x, y and
// optionally the justification; font and colours come from game code.
class TextSprite : public BoundsSprite {
public:
    class TextSpriteClass : public lang::ClassOf<TextSprite> {
    public:
        TextSpriteClass() : ClassOf("TextSprite") {}
    };

    // No font, opaque black text, opaque white shadow, neither outlined nor
    // boxed.
    TextSprite();
    // Takes a reference on the font.
    TextSprite(window::Font* font, const window::ColorWin32& text, const window::ColorWin32& shadow, bool outlined,
               bool boxed);
    ~TextSprite() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "TextSprite"; }
    bool init(window::ImageArray* images, lang::IntArray* numbers) override;
    SpriteBase* clone() override;
    void paint(window::Graphics* g) override { drawText(g, text); }
    void reportDrawn(platform::FrameReport& report, window::Graphics& g) override
    {
        reportAsText(report, g, text, nullptr, false, &textColor);
    }
    // The anchor's y, 2 pixels up while the sprite has a height.
    int32_t y() override;
    // Shown, it renders the image a change made while it was hidden could
    // not: a graphics without string calls draws text only from the image.
    void setVisible(bool flag) override;
    bool isShowing() override;
    // Drops the rendered image.
    void unloadImage() override;
    // Renders the image when it is missing.
    void reloadImage() override;

    // Draws the given text the way the sprite draws its own.
    virtual void drawText(window::Graphics* g, const lang::String& shown);

    void setFont(window::Font* newFont);
    void setColors(const window::ColorWin32& text, const window::ColorWin32& shadow);
    void setText(const lang::String& newText);
    const lang::String& getText() const { return text; }
    // 0 left, 1 centre, 2 right; the anchor's x stays in place.
    void setJustification(int32_t j);
    void measure();
    void copyStateTo(TextSprite* other);

    lang::String text;
    window::Font* font = nullptr;
    window::FontMetrics* metrics = nullptr;
    window::ColorWin32 textColor{0xFF000000u};
    window::ColorWin32 shadowColor{0xFFFFFFFFu};
    bool outlined = false;
    bool boxed = false;
    int32_t justification = 0;
    window::ImageBase* glyphImage = nullptr;

private:
    bool m_glyphsOwed = false;

    // Makes glyphImage from the text when the sprite is not outlined and
    // shows; keeps the old image when a glyph cannot be rendered. A render
    // that cannot be done while the sprite does not show is owed until it
    // shows.
    void renderGlyphs();
    // The rendered image's size: the sprite's size undone by its scale;
    // false while a scale is 0.
    bool imageSize(int32_t& w, int32_t& h);
};

} // namespace sprite
