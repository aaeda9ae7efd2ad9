/*
 * Shows a text, either from a picture it renders glyph by glyph or, lacking one, through the font
 * drawing in paint. setFont and setText measure first and render after, because the picture takes
 * its size from width and height. The text, font and colour stay stored, so reloadImage can build
 * the picture again after unloadImage.
 */
#include "games/larder/engine/TextSprite.h"
#include "platform/system/FrameReport.h"

#include "games/larder/engine/Font.h"
#include "games/larder/engine/FontMetrics.h"
#include "games/larder/engine/Graphics.h"
#include "platform/gdi/Font.h"

#include <algorithm>

namespace larder {

TextSprite::TextSpriteClass textSpriteClass;

TextSprite::TextSprite() : smoothing(Font::isFontSmoothing()) {}

TextSprite::~TextSprite()
{
    lang::release(font);
    lang::release(fontMetrics);
}

bool TextSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "TextSprite") || Sprite::isInstanceOf(className);
}

bool TextSprite::init(ImageArray&, lang::IntArray& numbers)
{
    if (numbers.length() < 2)
        return false;
    setPosition(numbers[0], numbers[1]);
    if (numbers.length() > 2)
        justification = numbers[2];
    return true;
}

void TextSprite::setFont(Font* newFont)
{
    // Called before and after the change, so that both the old and the new text area get
    // repainted.
    invalidate();
    // The new font gains its reference before the old one is let go, so setting the same font
    // again can't destroy it.
    if (newFont)
        newFont->addRef();
    lang::release(font);
    lang::release(fontMetrics);
    font = newFont;
    fontMetrics = font ? font->getFontMetrics() : nullptr;
    remeasure();
    render();
    invalidate();
}

void TextSprite::setText(const lang::String& newText)
{
    invalidate();
    text = newText;
    remeasure();
    render();
    invalidate();
}

void TextSprite::setColors(uint32_t textValue, uint32_t second)
{
    textColour = textValue;
    secondColour = second;
    render();
}

void TextSprite::remeasure()
{
    if (!fontMetrics)
        return;
    // render starts its pen at 2, so the 4 extra pixels leave 2 at either side: a 50 pixel text
    // gives a width of 54.
    width = fontMetrics->stringWidth(text) + 4;
    height = fontMetrics->getHeight() + 2;
}

void TextSprite::render()
{
    if (smoothing || !font || !font->handle() || width <= 0 || height <= 0)
        return;
    // The picture shows this text or none: an earlier text's never stands in.
    if (text.isEmpty()) {
        Sprite::setImage(nullptr);
        return;
    }
    const bool reuse = image && image->width == width && image->height == height && image->hasPixels();
    Image* target = reuse ? image : new Image(width, height, 1, false);
    uint32_t* pixels = target->pixels();
    if (!pixels) {
        // Larger than any picture may be: the font draws the text itself.
        target->release();
        Sprite::setImage(nullptr);
        return;
    }
    // Each pixel gets the text colour with alpha 0, and the glyph loop then only ORs alpha in:
    // with 0xFF204060 the fill is 0x00204060, and coverage 16 makes it 0x3F204060.
    std::fill_n(pixels, size_t(width) * size_t(height), textColour & 0x00FFFFFFu);
    target->setAlphaFlag(true);
    const platform::gdi::Font& face = *font->handle();
    const int32_t ascent = face.metrics().ascent;
    int32_t pen = 2;
    for (int32_t i = 0; i < text.length(); ++i) {
        const auto c = static_cast<unsigned char>(text.c_str()[i]);
        const platform::gdi::GrayGlyph* glyph = face.grayGlyph(c);
        if (!glyph) {
            // The system gave no glyph: the earlier picture stays.
            if (!reuse)
                target->release();
            return;
        }
        if (c > 32 && !glyph->levels.empty()) {
            for (int32_t row = 0; row < glyph->blackBoxY; ++row) {
                const int32_t py = ascent - glyph->originY + row;
                // Rows outside the image are cut, like columns.
                if (py < 0 || py >= height)
                    continue;
                for (int32_t col = 0; col < glyph->blackBoxX; ++col) {
                    // Only the glyph's start is clamped: with pen 2 and originX -3 it moves to
                    // column 0 whole, rather than losing its first column.
                    const int32_t px = std::max(pen + glyph->originX, 0) + col;
                    if (px >= width)
                        break;
                    const int v = glyph->levels[size_t(row) * size_t(glyph->pitch) + size_t(col)];
                    if (v > 0)
                        pixels[size_t(py) * size_t(width) + size_t(px)] |= uint32_t(std::min(4 * v - 1, 255)) << 24;
                }
            }
        }
        pen += glyph->cellIncX;
    }
    // render's own reference is dropped once setImage has the new picture; a reused image was
    // never given an extra one.
    if (!reuse) {
        Sprite::setImage(target);
        target->release();
        remeasure();
    }
}

// With x 100 and width 54 the left edge is 73 for 1, 46 for 2 and 100 for any other value.
int32_t TextSprite::leftEdge() const { return justification == 1 ? x - width / 2 : justification == 2 ? x - width : x; }

void TextSprite::paint(Graphics* g)
{
    if (!showing || !font)
        return;
    const int32_t left = leftEdge();
    g->setFont(font);
    if (image && image->hasPixels()) {
        g->drawImage(image, left, y - (fontMetrics ? fontMetrics->getHeight() : 0));
        return;
    }
    g->setColor(Color(textColour));
    g->drawString(text, left + 1, y - (fontMetrics ? fontMetrics->getDescent() : 0) + 1);
}

util::RectangleNM& TextSprite::getBounds()
{
    // The top matches paint's picture: a line height of 16 gives height 18, and y - 18 + 2 is the
    // y - 16 drawn at.
    bounds = util::RectangleNM(leftEdge(), y - height + 2, width, height);
    return bounds;
}

void TextSprite::unloadImage()
{
    invalidate();
    lang::release(image);
}

void TextSprite::reloadImage()
{
    if (!image)
        render();
}

void TextSprite::reportDrawn(platform::FrameReport& report, const ReportPlace& place)
{
    if (isShowing())
        reportAsText(report, place, text, nullptr, &textColour);
}

} // namespace larder
