/*
 * Draws text as glyph pictures cut from one strip image, placed by numbers that a second image
 * holds in its pixels. Changes to text, spacing or images end in a new measurement, which turns
 * those numbers into the sprite's size. Painting aligns each line against that size, so it must be
 * current before a paint. Text that was never set is fetched by the sprite's name when the bounds
 * are first asked for. Wrapping writes newlines into the text itself, and the caret is an index
 * into that same text.
 */
#include "oldengine/sprite/NewFontSprite.h"

#include "oldengine/lang/Array.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/lang/TextFunctions.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/Graphics.h"
#include "oldengine/window/ImageArray.h"
#include "oldengine/window/ImageBase.h"

#include <algorithm>

namespace sprite {

namespace {
NewFontSprite::NewFontSpriteClass newFontSpriteClass;

// The glyph table is data: its numbers are kept to a range in which sums of
// a whole text cannot overflow.
constexpr int32_t glyphNumberLimit = 1 << 15;

// The new image gains its reference before the old one loses its own, so storing the image a slot
// already holds cannot destroy it in between.
void keep(window::ImageBase*& slot, window::ImageBase* image)
{
    if (image)
        image->addRef();
    lang::release(slot);
    slot = image;
}
} // namespace

// How far the glyph's picture reaches past its advance: bearing 1, width 10 and advance 9 give 2.
// It matters at a line's end, where no further advance covers it.
int32_t NewFontSprite::Glyph::overhang() const { return std::max(0, leftBearing + width - advance); }

NewFontSprite::NewFontSprite()
{
    anchor = anchorLeft | anchorTop;
    bindLuaClass(luaClass);
}

NewFontSprite::~NewFontSprite()
{
    lang::release(glyphTable);
    lang::release(glyphStrip);
}

bool NewFontSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "NewFontSprite") || BoundsSprite::isInstanceOf(className);
}

// False, with out untouched, when there is no table or no record for the character; callers then
// skip the character or use a fallback.
bool NewFontSprite::glyph(char c, Glyph& out)
{
    const uint32_t* data = glyphTable ? glyphTable->getData() : nullptr;
    if (!data)
        return false;
    // Six pixels make one record, so a table of 6 x 95 pixels covers the codes 32 to 126.
    const int64_t records = int64_t(glyphTable->width) * glyphTable->height / 6;
    // The cast to unsigned keeps codes from 128 on positive. 'A' is 65, so its index is 33 and its
    // record starts at pixel 198.
    const int32_t index = int32_t(static_cast<unsigned char>(c)) - 32;
    if (index < 0 || index >= records)
        return false;
    int32_t values[6];
    for (int32_t i = 0; i < 6; ++i)
        values[i] = std::clamp(int32_t(data[index * 6 + i]), -glyphNumberLimit, glyphNumberLimit);
    out = {values[0], values[1], values[2], values[3], values[4], values[5]};
    return true;
}

// The space glyph's height stands for every line; without that glyph lines have no height.
int32_t NewFontSprite::lineHeight()
{
    Glyph space;
    return glyph(' ', space) ? std::max(0, space.height) : 0;
}

// Measures from begin to the next newline or the end of the text. The last glyph's overhang is
// handed back separately, because measure adds the largest one only once.
int32_t NewFontSprite::lineWidth(int32_t begin, int32_t& lastOverhang)
{
    // Summed in 64 bits: a long text of wide glyphs is wider than 32 bits
    // hold; the result is kept on the plane.
    int64_t width = 0;
    lastOverhang = 0;
    Glyph g;
    for (int32_t i = begin; i < text.length() && text.c_str()[i] != '\n'; ++i) {
        if (!glyph(text.c_str()[i], g))
            continue;
        // The first glyph's left bearing is taken off, as paint draws that glyph flush with the
        // line's start.
        if (width == 0)
            width -= g.leftBearing;
        width += g.advance - kerning;
        lastOverhang = g.overhang();
    }
    return util::keptOnPlane(width);
}

// Splits the room beside a line: in a sprite 100 wide, a line of 60 starts at 20 for justification
// 1 and at 40 for 2. Any other value starts at 0.
int32_t NewFontSprite::lineOffset(int32_t begin)
{
    if (justification != 1 && justification != 2)
        return 0;
    int32_t unused;
    const int32_t free = width() - lineWidth(begin, unused);
    return justification == 1 ? free / 2 : free;
}

// Must run after any change to text, images, kerning or leading. Empty text still counts as one
// line, and leading is added only between lines: three lines of height 20 with leading 4 are 68
// high.
void NewFontSprite::measure()
{
    overhang = 0;
    int64_t w = 0, h = 0;
    if (glyphTable && glyphTable->getData()) {
        int32_t widest = 0, lines = 0;
        for (int32_t begin = 0;;) {
            int32_t lastOverhang;
            widest = std::max(widest, lineWidth(begin, lastOverhang));
            overhang = std::max(overhang, lastOverhang);
            ++lines;
            const int32_t end = text.indexOf('\n', begin);
            if (end < 0)
                break;
            begin = end + 1;
        }
        w = int64_t(widest) + overhang;
        h = int64_t(lines) * lineHeight() + int64_t(lines - 1) * leading;
    }
    if (caretShown)
        w += caretExtra;
    setSize(util::keptOnPlane(w), util::keptOnPlane(h));
}

void NewFontSprite::setImages(window::ImageBase* strip, window::ImageBase* table)
{
    keep(glyphStrip, strip);
    keep(glyphTable, table);
    if (glyphStrip)
        glyphStrip->getData();
    // The caret is already on, so this call only takes the caret's extra width from the new table
    // before measuring.
    if (caretShown)
        showCaret(true);
    measure();
}

// The numbers are read by position, and a shorter array leaves the remaining settings as they
// were. The wrap width is only stored here; setText applies it.
bool NewFontSprite::init(window::ImageArray* images, lang::IntArray* numbers)
{
    const int32_t imageCount = images ? images->length() : 0;
    setImages(imageCount > 0 ? images->get(0) : nullptr, imageCount > 1 ? images->get(1) : nullptr);
    const int32_t count = numbers ? numbers->length() : 0;
    if (count >= 2)
        setPosition((*numbers)[0], (*numbers)[1]);
    if (count > 2)
        setJustification((*numbers)[2]);
    if (count > 3)
        setColorBalance(window::ColorWin32(uint32_t((*numbers)[3])));
    if (count > 4)
        setLeading((*numbers)[4]);
    if (count > 5)
        wrapWidth = (*numbers)[5];
    if (count > 6)
        setKerning((*numbers)[6]);
    measure();
    return true;
}

void NewFontSprite::setText(const lang::String& newText)
{
    textSet = true;
    textByName = false;
    text = newText;
    caretPos = text.length();
    // Wrapping compares the current width with its limit, so the new text has to be measured
    // first.
    measure();
    if (wrapWidth > 0)
        setWrapToWidth(wrapWidth);
    markDirty();
}

const util::RectangleNM& NewFontSprite::getBounds()
{
    if (!textSet) {
        setText(lang::getResourceString(name));
        // Set after setText, which clears it. setText also marks the text as set, so the lookup is
        // not repeated.
        textByName = true;
    }
    return SpriteBase::getBounds();
}

void NewFontSprite::reportDrawn(platform::FrameReport& report, window::Graphics& g)
{
    // A missing resource shows nothing (the game may set the text later):
    // no raw key is shown.
    reportAsText(report, g, text, textByName ? &name : nullptr, false, nullptr);
}

void NewFontSprite::setJustification(int32_t j)
{
    justification = j;
    anchorByJustification(j, anchorTop);
}

// Kerning is subtracted from every advance, so positive values pull glyphs together: advance 10
// with kerning 2 moves the pen by 8.
void NewFontSprite::setKerning(int32_t pixels)
{
    // Within the range of the glyph numbers it is summed with.
    pixels = std::clamp(pixels, -glyphNumberLimit, glyphNumberLimit);
    if (pixels == kerning)
        return;
    kerning = pixels;
    measure();
}

void NewFontSprite::setLeading(int32_t pixels)
{
    pixels = std::clamp(pixels, -glyphNumberLimit, glyphNumberLimit);
    if (pixels == leading)
        return;
    leading = pixels;
    measure();
}

void NewFontSprite::showCaret(bool on)
{
    Glyph underscore;
    // Worked out before the early return, so that a call that changes nothing else still refreshes
    // it.
    caretExtra = glyph('_', underscore) ? underscore.advance : 4;
    if (on == caretShown)
        return;
    caretShown = on;
    measure();
    markDirty();
}

// Breaks lines greedily by turning spaces into newlines. The text keeps its length, so the caret
// index stays valid. With words 40 wide, spaces of 10 and limit 100, three words reach 140, so the
// second space becomes a newline. A word wider than the limit is left whole.
void NewFontSprite::setWrapToWidth(int32_t limit)
{
    if (width() < limit)
        return;
    int64_t lineW = 0;
    int32_t lastSpace = -1, previousOverhang = 0;
    bool previousPrintable = false;
    Glyph g;
    for (int32_t i = 0; i <= text.length(); ++i) {
        // The end of the text is treated as a newline, so that the last word is tested too.
        const char c = i < text.length() ? text.c_str()[i] : '\n';
        const bool atEnd = i == text.length();
        if (c == ' ' || c == '\n') {
            const int64_t reach = lineW + (previousPrintable ? previousOverhang : 0);
            if (reach > limit && lastSpace >= 0) {
                text.setCharAt(lastSpace, '\n');
                // Goes back to the new break and measures the words after it again as a new line.
                // Each return uses up one space, so the loop ends.
                i = lastSpace;
                lineW = -kerning;
                lastSpace = -1;
                previousPrintable = false;
                continue;
            }
            if (atEnd)
                break;
            if (c == ' ') {
                if (glyph(c, g))
                    lineW += g.advance - kerning;
                lastSpace = i;
            } else {
                lineW = -kerning;
                lastSpace = -1;
            }
            previousPrintable = false;
        } else if (glyph(c, g)) {
            lineW += g.advance - kerning;
            previousOverhang = g.overhang();
            previousPrintable = true;
        }
    }
    measure();
}

// The ellipsis counts towards the width, so text that only just exceeds the limit loses characters
// to make room for it.
void NewFontSprite::truncateToWidth(int32_t limit)
{
    if (width() <= limit)
        return;
    text.append(ellipsis);
    measure();
    // Each round drops the ellipsis and the character before it and puts the
    // ellipsis back; it ends when the text fits or nothing precedes it.
    while (width() > limit && text.length() > 1) {
        text.setLength(text.length() - 2);
        text.append(ellipsis);
        measure();
    }
    caretPos = std::min(caretPos, text.length());
    markDirty();
}

void NewFontSprite::keyInput(window::Event* event, int32_t maxLength, bool filtered)
{
    if (!event)
        return;
    const int32_t key = event->key;
    // The index is used to cut substrings below, so it is first brought inside the current text.
    caretPos = std::clamp(caretPos, 0, text.length());
    Glyph g;
    switch (key) {
    case keyBackspace:
        if (caretPos == 0)
            return;
        text = text.substring(0, caretPos - 1) + text.substring(caretPos);
        --caretPos;
        break;
    case keyDelete:
        if (caretPos >= text.length())
            return;
        text = text.substring(0, caretPos) + text.substring(caretPos + 1);
        break;
    case keyLeft:
        if (caretPos == 0)
            return;
        --caretPos;
        break;
    case keyRight:
        if (caretPos >= text.length())
            return;
        ++caretPos;
        break;
    default:
        // Codes from 1000 on are keys without a character.
        if (key < 32 || key > 255 || !glyph(char(key), g))
            return;
        // A maximum length of 0 means no limit.
        if (maxLength != 0 && text.length() >= maxLength)
            return;
        if (filtered && !lang::isNameChar(key))
            return;
        text = text.substring(0, caretPos) + char(key) + text.substring(caretPos);
        ++caretPos;
        break;
    }
    // Keeps getBounds from replacing typed text with the resource named by the sprite.
    textSet = true;
    measure();
    dirty = true;
}

bool NewFontSprite::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    // The caret changes phase every 20 frames, so a full blink takes 40.
    if (caretShown && frame % 20 == 0) {
        caretPhase = !caretPhase;
        markDirty();
    }
    return SpriteBase::update(frame, dirtyRect, screenArea);
}

bool NewFontSprite::isShowing()
{
    return glyphStrip && glyphStrip->getData() && glyphTable && glyphTable->getData() && SpriteBase::isShowing();
}

void NewFontSprite::unloadImage()
{
    // Images without a name are left as they are.
    for (window::ImageBase* image : {glyphStrip, glyphTable})
        if (image && !image->name.isEmpty())
            image->unload();
}

void NewFontSprite::reloadImage()
{
    for (window::ImageBase* image : {glyphStrip, glyphTable})
        if (image)
            image->load();
}

void NewFontSprite::paint(window::Graphics* g)
{
    if (!isShowing())
        return;
    const int32_t w = width(), h = height();
    // Rotation and scaling happen about the centre; the last shift then puts the origin at the
    // text's top left corner, where the pen starts.
    g->translate(centerX, centerY);
    g->rotate(rotation);
    g->scale(scaleX, scaleY);
    g->translate(-(w / 2), -(h / 2));
    g->colorBalance.argb = colorBalance.argb;

    const util::RectangleNM stripArea(0, 0, glyphStrip->width, glyphStrip->height);
    // The pen moves in 64 bits over a long text and is kept on the plane
    // where it draws.
    const int64_t lineStep = int64_t(lineHeight()) + leading;
    int64_t penX = lineOffset(0), penY = 0;
    int64_t caretX = penX;
    bool first = true;
    Glyph glyphRecord;
    for (int32_t i = 0; i < text.length(); ++i) {
        const char c = text.c_str()[i];
        if (c == '\n') {
            penY += lineStep;
            penX = lineOffset(i + 1);
            first = true;
        } else if (glyph(c, glyphRecord)) {
            // Together with the step after drawing, this moves the pen by advance minus kerning
            // per glyph, which matches lineWidth.
            if (!first)
                penX += glyphRecord.leftBearing;
            // A rectangle reaching outside the strip is cut to it.
            const util::RectangleNM source = stripArea.intersection(
                util::RectangleNM(glyphRecord.x, glyphRecord.y, glyphRecord.width, glyphRecord.height));
            // When the cut removes the left or top edge, the target moves equally: a record at x
            // -2 is cut to 0 and drawn 2 pixels further right.
            if (c != ' ' && source.width > 0 && source.height > 0)
                g->drawImageTopLeft(glyphStrip, util::keptOnPlane(penX + source.x - glyphRecord.x),
                                    util::keptOnPlane(penY + source.y - glyphRecord.y), source, 1.0, 1.0, 0.0, 0);
            penX += glyphRecord.advance - glyphRecord.leftBearing - kerning;
            first = false;
        }
        // Taken after the character before the caret, newline included; with the caret at 0 the
        // first line's start stays in use.
        if (i == caretPos - 1)
            caretX = penX;
    }
    if (caretShown && caretPhase) {
        Glyph space;
        const int32_t bearing = glyph(' ', space) ? space.leftBearing : 0;
        g->fillRect(util::keptOnPlane(caretX + bearing - kerning), util::keptOnPlane(penY), caretWidth, lineHeight(),
                    caretColor);
    }
}

void NewFontSprite::copyStateTo(NewFontSprite* other)
{
    BoundsSprite::copyStateTo(other);
    other->text = text;
    other->justification = justification;
    // Both sprites share the images, each with its own reference, which its destructor releases.
    keep(other->glyphTable, glyphTable);
    keep(other->glyphStrip, glyphStrip);
    other->caretExtra = caretExtra;
    other->overhang = overhang;
    other->kerning = kerning;
    other->leading = leading;
    other->wrapWidth = wrapWidth;
    other->caretColor = caretColor;
    other->caretPhase = caretPhase;
    other->textSet = textSet;
    other->caretShown = caretShown;
    other->caretPos = caretPos;
    other->caretWidth = caretWidth;
}

SpriteBase* NewFontSprite::clone()
{
    auto* copy = new NewFontSprite;
    copyStateTo(copy);
    return copy;
}

} // namespace sprite
