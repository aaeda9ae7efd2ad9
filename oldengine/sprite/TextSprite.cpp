/*
 * Keeps a text, its font's metrics and a rendered image of it in step. A new text or font goes
 * through measure, which sets the sprite's size, and then renderGlyphs, which derives the image's
 * size from it, so that order matters; new colours need only the render. A render that is not
 * possible yet is noted in m_glyphsOwed and made up for in setVisible. drawText uses the image
 * when there is one and the graphics' string calls otherwise.
 */
#include "oldengine/sprite/TextSprite.h"

#include "oldengine/lang/Array.h"
#include "oldengine/window/Font.h"
#include "oldengine/window/FontMetrics.h"
#include "oldengine/window/Graphics.h"
#include "oldengine/window/ImageDecoding.h"
#include "oldengine/window/ImageWinDX.h"

#include <algorithm>
#include <cmath>

namespace sprite {

namespace {
TextSprite::TextSpriteClass textSpriteClass;
} // namespace

TextSprite::TextSprite() { anchor = anchorLeft | anchorBottom; }

TextSprite::TextSprite(window::Font* newFont, const window::ColorWin32& text, const window::ColorWin32& shadow,
                       bool isOutlined, bool isBoxed)
    : textColor(text.argb), shadowColor(shadow.argb), outlined(isOutlined), boxed(isBoxed)
{
    anchor = anchorLeft | anchorBottom;
    // The colour parameter hides the member called text, which is still empty here, so setFont
    // measures a size of 0 by 0.
    setFont(newFont);
}

TextSprite::~TextSprite()
{
    lang::release(glyphImage);
    lang::release(metrics);
    lang::release(font);
}

bool TextSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "TextSprite") || BoundsSprite::isInstanceOf(className);
}

bool TextSprite::init(window::ImageArray*, lang::IntArray* numbers)
{
    // A null or short list is no failure: fewer than two numbers set nothing, two set the
    // position, and a third the justification.
    const int32_t count = numbers ? numbers->length() : 0;
    if (count >= 2)
        setPosition((*numbers)[0], (*numbers)[1]);
    if (count > 2)
        setJustification((*numbers)[2]);
    return true;
}

int32_t TextSprite::y()
{
    const int32_t base = SpriteBase::y();
    return height() > 0 ? base - 2 : base;
}

// No metrics means no font, so code that has passed this test may use both without a null check.
bool TextSprite::isShowing() { return metrics && SpriteBase::isShowing(); }

void TextSprite::setVisible(bool flag)
{
    // The base must change first: renderGlyphs asks isShowing, which would otherwise still see a
    // hidden sprite.
    SpriteBase::setVisible(flag);
    if (flag && m_glyphsOwed)
        renderGlyphs();
}

void TextSprite::setFont(window::Font* newFont)
{
    if (newFont == font)
        return;
    lang::release(metrics);
    // The new font is held before the old one is let go. The metrics belong to this sprite as well
    // and are released along with their font.
    if (newFont)
        newFont->addRef();
    lang::release(font);
    font = newFont;
    metrics = font ? font->getFontMetrics() : nullptr;
    measure();
    renderGlyphs();
    markDirty();
}

void TextSprite::setColors(const window::ColorWin32& text, const window::ColorWin32& shadow)
{
    if (text.argb == textColor.argb && shadow.argb == shadowColor.argb)
        return;
    textColor.argb = text.argb;
    shadowColor.argb = shadow.argb;
    renderGlyphs();
    markDirty();
}

void TextSprite::setText(const lang::String& newText)
{
    text = newText;
    measure();
    renderGlyphs();
    markDirty();
}

void TextSprite::setJustification(int32_t j)
{
    justification = j;
    anchorByJustification(j, anchorBottom);
}

void TextSprite::measure()
{
    if (metrics && !text.isEmpty())
        setSize(metrics->stringWidth(text) + 4, metrics->getHeight() + 2);
    else
        setSize(0, 0);
}

bool TextSprite::imageSize(int32_t& w, int32_t& h)
{
    if (scaleX == 0.0 || scaleY == 0.0)
        return false;
    // A tiny scale (a script's, say) asks for a picture larger than any
    // image may be: none is made, as for a scale of 0.
    const double wide = std::trunc(width() / scaleX), high = std::trunc(height() / scaleY);
    // Compared as doubles, since converting one that is out of range to int32_t is undefined. The
    // negated test also refuses NaN and the negative sizes a negative scale gives. A width of 44
    // at scale 0.5 passes as 88.
    const double most = double(window::maxImagePixels);
    if (!(wide >= 1.0 && wide <= most && high >= 1.0 && high <= most)
        || !window::isImageSizeAccepted(size_t(wide), size_t(high)))
        return false;
    w = int32_t(wide);
    h = int32_t(high);
    return true;
}

void TextSprite::renderGlyphs()
{
    int32_t w, h;
    if (outlined)
        return;
    if (!isShowing() || !imageSize(w, h)) {
        m_glyphsOwed = true;
        return;
    }
    const platform::gdi::Font* face = font->handle ? font->handle.get() : platform::gdi::defaultFont().get();
    if (!face)
        return;
    window::ImageBase* image = glyphImage;
    const bool reused = image && image->width == w && image->height == h && image->getData();
    if (!reused)
        image = new window::ImageWinDX(w, h, 1, false);
    uint32_t* pixels = image->getData();
    // Each pixel starts as the text colour with alpha 0. The glyphs then write alpha alone, so
    // their soft edges carry no foreign colour.
    std::fill_n(pixels, size_t(w) * size_t(h), textColor.argb & 0x00FFFFFFu);

    const int32_t baseline = metrics->getAscent();
    // Half of the 4 pixels measure adds to the width, which leaves the other 2 at the right.
    int32_t pen = 2;
    for (int32_t i = 0; i < text.length(); ++i) {
        const platform::gdi::GrayGlyph* shape = face->grayGlyph(static_cast<unsigned char>(text.c_str()[i]));
        if (!shape) {
            if (!reused)
                image->release();
            return;
        }
        // The shape is cut to the image on both axes.
        const int32_t left = pen + shape->originX, top = baseline - shape->originY;
        // A glyph reaching above the image starts further down in its shape: with top at -3 its
        // first 3 rows are skipped.
        for (int32_t row = std::max(0, -top); row < shape->blackBoxY && top + row < h; ++row) {
            const uint8_t* levels = shape->levels.data() + size_t(row) * size_t(shape->pitch);
            uint32_t* target = pixels + size_t(top + row) * size_t(w);
            // A level of 1 becomes alpha 3 and one of 64 becomes 255. Level 0 must be skipped: 0 *
            // 4 - 1 is -1, which would come out as fully opaque.
            for (int32_t column = std::max(0, -left); column < shape->blackBoxX && left + column < w; ++column)
                if (levels[column] != 0)
                    target[left + column] =
                        (target[left + column] & 0x00FFFFFFu) | uint32_t(levels[column] * 4 - 1) << 24;
        }
        pen += shape->cellIncX;
    }
    image->hasAlpha = true;
    image->markChanged();
    m_glyphsOwed = false;
    // A new image takes the old one's place only here, after the last glyph has been drawn.
    if (!reused) {
        lang::release(glyphImage);
        glyphImage = image;
    }
}

// Until reloadImage runs, drawText falls back on the string calls.
void TextSprite::unloadImage() { lang::release(glyphImage); }

void TextSprite::reloadImage()
{
    if (!glyphImage)
        renderGlyphs();
}

void TextSprite::drawText(window::Graphics* g, const lang::String& shown)
{
    if (!isShowing())
        return;
    const int32_t w = width(), h = height();
    // The box is the sprite's bounds in the space it is drawn in: filled
    // before the graphics moves to the sprite's centre.
    const bool withText = !shown.isEmpty();
    if (withText && boxed && (glyphImage || !outlined)) {
        const util::RectangleNM& area = getBounds();
        g->fillRect(area.x, area.y, area.width, area.height, shadowColor.argb);
    }
    // Moves the origin to the sprite's centre, so that turning and scaling happen about it and
    // everything below is placed relative to it.
    g->translate(centerX, centerY);
    g->rotate(rotation);
    g->scale(scaleX, scaleY);
    g->colorBalance.argb = colorBalance.argb;
    g->setFont(font);
    if (!withText)
        return;
    int32_t imageW, imageH;
    if (glyphImage) {
        // The image has the size before scaling, which the graphics' scale undoes: 88 wide at
        // scale 0.5, it starts at -44 and lands at -22, half of the sprite's 44.
        if (imageSize(imageW, imageH))
            g->drawImageTopLeft(glyphImage, -(imageW / 2), -(imageH / 2),
                                util::RectangleNM(0, 0, glyphImage->width, glyphImage->height), 1.0, 1.0, 0.0, 0);
        return;
    }
    // The baseline of a text whose cell fills the sprite but a pixel all
    // round, so that the outline drawn two pixels apart fills it exactly.
    const int32_t left = -(w / 2), top = h - h / 2 - 2 - metrics->getDescent();
    if (outlined) {
        g->color.argb = shadowColor.argb;
        // The text itself is drawn at offset (1, 1), the middle of these four, so each shadow copy
        // shows one pixel out at a corner.
        for (const auto& [dx, dy] : {std::pair{2, 2}, {0, 2}, {2, 0}, {0, 0}})
            g->drawString(shown, left + dx, top + dy);
    }
    g->color.argb = textColor.argb;
    g->drawString(shown, left + 1, top + 1);
}

void TextSprite::copyStateTo(TextSprite* other)
{
    BoundsSprite::copyStateTo(other);
    other->text = text;
    other->textColor.argb = textColor.argb;
    other->shadowColor.argb = shadowColor.argb;
    other->outlined = outlined;
    other->boxed = boxed;
    other->justification = justification;
    // Comes last because it measures and renders from the fields copied above. It also takes the
    // other sprite's own reference on the font; the image is not shared.
    other->setFont(font);
}

SpriteBase* TextSprite::clone()
{
    auto* copy = new TextSprite;
    copyStateTo(copy);
    return copy;
}

} // namespace sprite
