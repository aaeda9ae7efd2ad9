#pragma once
#include "games/larder/engine/Sprite.h"
#include "oldengine/lang/Class.h"

namespace larder {

class Font;
class FontMetrics;

// A text drawn with a system font, its y the bottom of the line. The
// system's smoothing reads off, so the sprite renders its own anti-aliased
// glyphs into its image (alpha 4v - 1 of the 65 coverage levels).
class TextSprite : public Sprite {
public:
    // The record the data loader makes the class by.
    class TextSpriteClass : public lang::ClassOf<TextSprite> {
    public:
        TextSpriteClass() : ClassOf("TextSprite") {}
    };

    TextSprite();
    ~TextSprite() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "TextSprite"; }

    bool init(ImageArray& images, lang::IntArray& numbers) override;
    void paint(Graphics* g) override;
    void reportDrawn(platform::FrameReport& report, const ReportPlace& place) override;
    util::RectangleNM& getBounds() override;
    void unloadImage() override;
    void reloadImage() override;

    void setFont(Font* newFont);
    void setColors(uint32_t text, uint32_t second);
    void setText(const lang::String& newText);
    const lang::String& getText() const { return text; }

    // The second colour a text starts with.
    static constexpr uint32_t kDefaultSecondColour = 0xFFFFFFFFu;

    int32_t justification = 0;

private:
    void remeasure();
    // Renders the glyphs; keeps the previous image when a glyph fails.
    void render();
    int32_t leftEdge() const;

    lang::String text;
    Font* font = nullptr;
    FontMetrics* fontMetrics = nullptr;
    uint32_t textColour = 0xFF000000u;
    uint32_t secondColour = kDefaultSecondColour;
    bool smoothing;
};

} // namespace larder
