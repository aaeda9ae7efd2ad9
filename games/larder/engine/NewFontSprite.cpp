/*
 * Measures, wraps, edits and draws text from a strip of glyphs and a table of their metrics. glyph
 * reads one record, and measure, lineWidth, wrapToWidth and paint add up advances, bearings and
 * kerning by a shared rule, so a change to it in one belongs in the others. Bounds and
 * justification use the stored width, height and overhang, so measure has to run after a change to
 * the text, metrics, kerning or leading. Setters that alter the size invalidate before and after
 * it, to cover both the old and the new box.
 */
#include "games/larder/engine/NewFontSprite.h"
#include "platform/system/FrameReport.h"

#include "games/larder/engine/Event.h"
#include "games/larder/engine/FancyHelper.h"
#include "games/larder/engine/Graphics.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace larder {

NewFontSprite::NewFontSpriteClass newFontSpriteClass;

namespace {

// Metrics beyond this are damaged data; sums are kept in 64 bits and the
// results cut to this range, so no table can overflow the layout.
constexpr int64_t kLimit = 1 << 20;

int32_t clampValue(int64_t v) { return int32_t(std::clamp<int64_t>(v, -kLimit, kLimit)); }

bool isNameCode(int32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-'
        || c == '.' || (c >= 192 && c <= 255);
}

} // namespace

NewFontSprite::~NewFontSprite() { lang::release(metrics); }

bool NewFontSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "NewFontSprite") || AnimateSprite::isInstanceOf(className);
}

bool NewFontSprite::glyph(unsigned char code, Glyph& out)
{
    const uint32_t* table = metrics ? metrics->pixels() : nullptr;
    if (!table || code < 32)
        return false;
    // Six values per code: 'A' is 65, so its record starts at (65 - 32) * 6 = 198 and the table
    // needs at least 204 pixels.
    const size_t index = size_t(code - 32) * 6;
    if (index + 6 > size_t(metrics->width) * size_t(metrics->height))
        return false;
    int32_t values[6];
    // Copied bit for bit into signed integers, so a bearing or an advance can be negative.
    std::memcpy(values, table + index, sizeof values);
    out = {clampValue(values[0]), clampValue(values[1]), clampValue(values[2]),
           clampValue(values[3]), clampValue(values[4]), clampValue(values[5])};
    return true;
}

int32_t NewFontSprite::lineHeight()
{
    Glyph space;
    // A table without a record for the space gives lines of height 0.
    return glyph(32, space) ? space.height : 0;
}

void NewFontSprite::setMetrics(Image* table)
{
    // Referenced before the old table is released, so setting the same table again cannot free it.
    // The caller measures afterwards, as init and clone do.
    if (table)
        table->addRef();
    lang::release(metrics);
    metrics = table;
}

bool NewFontSprite::init(ImageArray& images, lang::IntArray& numbers)
{
    if (images.length() < 2 || numbers.length() < 2)
        return false;
    // Held true while the fields are filled, so a getBounds call in between does not put the name
    // in as the text. It is cleared at the end, and the first getBounds after that does so unless
    // setText came first.
    textSet = true;
    setImage(images.get(0));
    setMetrics(images.get(1));
    setPosition(numbers[0], numbers[1]);
    // This number and the ones after it are optional; a shorter list leaves those settings as they
    // are.
    if (numbers.length() > 2)
        justification = numbers[2];
    if (numbers.length() > 3) {
        // The word holds alpha, red, green and blue from the top byte down: 0x80FF0040 is alpha
        // 128, red 255, green 0, blue 64.
        const auto word = uint32_t(numbers[3]);
        setColorBalance(int32_t(word >> 24), int32_t((word >> 16) & 0xFF), int32_t((word >> 8) & 0xFF),
                        int32_t(word & 0xFF));
        colourWord = word;
    }
    if (numbers.length() > 4)
        setLeading(numbers[4]);
    if (numbers.length() > 5)
        wrapWidth = numbers[5];
    if (numbers.length() > 6)
        setKerning(numbers[6]);
    measure();
    textSet = false;
    return true;
}

void NewFontSprite::setColorBalance(int32_t alpha, int32_t red, int32_t green, int32_t blue)
{
    AnimateSprite::setColorBalance(alpha, red, green, blue);
    // paint takes the text's colours from this word. Each part keeps its low 8 bits, so 256 turns
    // into 0.
    colourWord =
        uint32_t(alpha & 0xFF) << 24 | uint32_t(red & 0xFF) << 16 | uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF);
}

void NewFontSprite::setText(const lang::String& newText)
{
    textSet = true;
    textByName = false;
    invalidate();
    text = newText;
    caretIndex = text.length();
    measure();
    // wrapToWidth compares the measured width first, so it has to follow measure. It writes its
    // line breaks into the text itself, and getText returns them too.
    if (wrapWidth > 0)
        wrapToWidth(wrapWidth);
    invalidate();
}

void NewFontSprite::setKerning(int32_t n)
{
    invalidate();
    // Kerning is taken off after each glyph, so a positive value tightens the text: four glyphs of
    // advance 10 without bearings measure 36 at kerning 1.
    kerning = clampValue(n);
    measure();
    invalidate();
}

void NewFontSprite::setLeading(int32_t n)
{
    invalidate();
    leading = clampValue(n);
    measure();
    invalidate();
}

void NewFontSprite::setCaretBlink(bool on)
{
    invalidate();
    blinking = on;
    Glyph underscore;
    // getBounds adds this room on the right while the caret blinks; 4 stands in when the font has
    // no underscore.
    caretWidth = glyph('_', underscore) ? underscore.advance : 4;
    invalidate();
}

void NewFontSprite::measure()
{
    overhang = 0;
    // Without pixels there are no records to read, so the text has no size until measure runs
    // again with a loaded table.
    if (!metrics || !metrics->pixels()) {
        width = height = 0;
        return;
    }
    int64_t widest = 0, w = 0;
    int32_t lines = 1;
    bool first = true;
    Glyph last{};
    bool haveLast = false;
    // Only a line's last glyph can stick out past the measured width. A cell 12 wide with bearing
    // 1 and advance 10 overhangs by 3, and the largest overhang of the lines is kept.
    auto endLine = [&] {
        if (haveLast)
            overhang = std::max(overhang, glyphOverhang(last));
        widest = std::max(widest, w);
        w = 0;
        first = true;
        haveLast = false;
    };
    for (int32_t i = 0; i < text.length(); ++i) {
        const auto c = static_cast<unsigned char>(text.c_str()[i]);
        if (c == '\n') {
            endLine();
            ++lines;
            continue;
        }
        Glyph g;
        if (!glyph(c, g))
            continue;
        // The first glyph starts flush with the line, so its bearing is left out, as in paint.
        w += first ? g.advance - g.bearing : g.advance;
        w -= kerning;
        first = false;
        last = g;
        haveLast = true;
    }
    // The last line has no line break to close it.
    endLine();
    width = text.isEmpty() ? 0 : clampValue(widest);
    // Leading goes between lines only: three lines of 12 with leading 2 are 36 + 4 = 40 high.
    height = clampValue(int64_t(lines) * lineHeight() + int64_t(lines - 1) * leading);
}

int32_t NewFontSprite::lineWidth(int32_t startIndex)
{
    int64_t w = 0;
    bool first = true;
    for (int32_t i = std::max(startIndex, 0); i < text.length(); ++i) {
        const auto c = static_cast<unsigned char>(text.c_str()[i]);
        if (c == '\n')
            break;
        Glyph g;
        if (!glyph(c, g))
            continue;
        w += first ? g.advance - g.bearing : g.advance;
        w -= kerning;
        first = false;
    }
    return clampValue(w);
}

util::RectangleNM& NewFontSprite::getBounds()
{
    // setText raises textSet before it first invalidates, so a getBounds call from there does not
    // enter this branch again.
    if (!textSet) {
        setText(name);
        // Set after setText, which clears it.
        textByName = true;
    }
    int32_t w = width + 2;
    int32_t left = x;
    if (justification == centre) {
        if (kerning < 0)
            w += 2 * -kerning;
        left = x - w / 2;
    } else if (justification == right) {
        left = x - w;
    }
    // Added once the left edge is fixed, so overhang and caret widen the box to the right only.
    w += overhang + (blinking ? caretWidth : 0);
    bounds = util::RectangleNM(left, y, w, height);
    return bounds;
}

int32_t NewFontSprite::penStart(int32_t lineStart, int32_t startIndex)
{
    // Without per-line justification each line starts at the left edge of the whole block.
    if (!perLineJustify || justification == left)
        return lineStart;
    const int32_t lw = lineWidth(startIndex);
    return justification == centre ? (width - lw) / 2 + lineStart : x - lw;
}

void NewFontSprite::paint(Graphics* g)
{
    if (!showing || !metrics || !metrics->pixels() || !image)
        return;
    const int32_t lineStart = justification == centre ? x - width / 2 : justification == right ? x - width : x;
    int64_t pen = penStart(lineStart, 0);
    int64_t lineY = y;
    const int32_t step = lineHeight() + leading;
    FancyHelper* target = colorHelper ? g->getFancyHelper() : nullptr;
    if (target) {
        target->copy(*colorHelper);
        // The alpha comes from the sprite's helper, the three colours from the packed word.
        target->set(colorHelper->alpha, int32_t((colourWord >> 16) & 0xFF), int32_t((colourWord >> 8) & 0xFF),
                    int32_t(colourWord & 0xFF));
    }
    // Covers a caret before the first character; past that, the loop notes the pen after the
    // character in front of the caret.
    int64_t caretX = pen;
    bool first = true;
    for (int32_t i = 0; i < text.length(); ++i) {
        const auto c = static_cast<unsigned char>(text.c_str()[i]);
        if (c == '\n') {
            lineY += step;
            pen = penStart(lineStart, i + 1);
            first = true;
        } else if (Glyph gl; glyph(c, gl)) {
            if (!first)
                pen += gl.bearing;
            first = false;
            // A space draws nothing but still moves the pen.
            if (c != 32) {
                Graphics* sub = g->create();
                if (clipRect)
                    sub->clipRect(clipRect->x, clipRect->y, clipRect->width, clipRect->height);
                // The clip leaves just the glyph's cell open, then the whole strip is drawn
                // shifted so that the cell lands on the pen: a cell at 120 with the pen at 30
                // draws the strip at -90.
                sub->clipRect(clampValue(pen), clampValue(lineY), gl.width, gl.height);
                sub->drawImage(image, clampValue(pen - gl.x), clampValue(lineY - gl.y));
                sub->dispose();
                sub->release();
            }
            // Together with the bearing added above, a later glyph moves the pen by advance minus
            // kerning, and the first by its bearing less. This matches measure.
            pen += gl.advance - gl.bearing - kerning;
        }
        if (i == caretIndex - 1)
            caretX = pen;
    }
    if (target)
        target->reset();
    if (blinking && caretOn) {
        // Zeroed so that a font without a space still gives the caret a bearing of 0.
        Glyph space{};
        glyph(32, space);
        g->fillRect(clampValue(caretX + space.bearing - kerning), clampValue(lineY), 1, lineHeight(), 0xFFFFFFFFu);
    }
}

bool NewFontSprite::update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region)
{
    // The caret changes state every 20 frames, so a full blink takes 40.
    if (blinking && frameNumber % 20 == 0) {
        invalidate();
        caretOn = !caretOn;
        invalidate();
    }
    return AnimateSprite::update(frameNumber, dirtyOut, region);
}

Sprite* NewFontSprite::clone()
{
    auto* copy = new NewFontSprite();
    copyAnimationInto(copy);
    copy->setMetrics(metrics);
    copy->text = text;
    copy->textSet = textSet;
    copy->justification = justification;
    copy->kerning = kerning;
    copy->leading = leading;
    copy->wrapWidth = wrapWidth;
    copy->colourWord = colourWord;
    copy->perLineJustify = perLineJustify;
    // Runs last, when the text, metrics, kerning and leading it reads are in place.
    copy->measure();
    return copy;
}

void NewFontSprite::keyTyped(Event* event, int32_t maxLength, bool namesOnly)
{
    // Code 8 removes the byte before the caret and 1046 the one at it; 1037 and 1039 step the
    // caret back and forward. A key that can do nothing returns early, without a redraw.
    const int32_t code = event->key;
    std::string bytes(text.c_str(), size_t(text.length()));
    switch (code) {
    case 8:
        if (caretIndex <= 0)
            return;
        bytes.erase(size_t(caretIndex - 1), 1);
        --caretIndex;
        break;
    case 1037:
        if (caretIndex <= 0)
            return;
        --caretIndex;
        break;
    case 1039:
        if (caretIndex >= text.length())
            return;
        ++caretIndex;
        break;
    case 1046:
        if (caretIndex >= text.length())
            return;
        bytes.erase(size_t(caretIndex), 1);
        break;
    default:
        // The text is 8-bit: other codes (function keys) type nothing.
        if (code < 0 || code > 255)
            return;
        // A maxLength of 0 means no limit.
        if (maxLength != 0 && text.length() >= maxLength)
            return;
        if (namesOnly && !isNameCode(code))
            return;
        bytes.insert(size_t(caretIndex), 1, char(code));
        ++caretIndex;
        break;
    }
    invalidate();
    text = lang::String(bytes.c_str(), 0, int32_t(bytes.size()));
    // Typing measures the text but does not wrap it again.
    measure();
    invalidate();
}

void NewFontSprite::truncateToWidth(int32_t maxWidth)
{
    if (width <= maxWidth)
        return;
    std::string bytes(text.c_str(), size_t(text.length()));
    bytes.push_back(char(kEllipsis));
    text = lang::String(bytes.c_str(), 0, int32_t(bytes.size()));
    measure();
    // The ellipsis alone is as short as the text gets.
    while (width > maxWidth && bytes.size() > 1) {
        // The last byte is the ellipsis, so the one before it goes.
        bytes.erase(bytes.size() - 2, 1);
        text = lang::String(bytes.c_str(), 0, int32_t(bytes.size()));
        measure();
    }
    // The text may now be shorter than the caret's old place, and keyTyped edits at that index.
    caretIndex = std::min(caretIndex, text.length());
    invalidate();
}

void NewFontSprite::wrapToWidth(int32_t maxWidth)
{
    if (width < maxWidth)
        return;
    std::string bytes(text.c_str(), size_t(text.length()));
    int64_t w = 0;
    size_t breakAt = 0;
    bool first = true;
    Glyph previous{};
    bool previousGlyph = false;
    Glyph space{};
    const bool haveSpace = glyph(32, space);
    // Turns the last space into a line break and moves the scan back to it. In "ab cd ef", too
    // wide at the second space, breakAt is 3: byte 2 becomes the break and the loop goes on at
    // 'c'.
    auto breakLine = [&](size_t& i) {
        bytes[breakAt - 1] = '\n';
        i = breakAt - 1;
        w = 0;
        breakAt = 0;
        first = true;
        previousGlyph = false;
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == ' ' || c == '\n') {
            // A word's overhang counts when the word ends, so a word whose last glyph sticks out
            // past the limit moves down.
            if (previousGlyph)
                w += glyphOverhang(previous);
            previousGlyph = false;
            if (w > maxWidth && breakAt > 0) {
                breakLine(i);
                continue;
            }
            if (c == ' ') {
                w += (haveSpace ? space.advance : 0) - kerning;
                // One past the space, so that 0 can mean the line has no place to break. A single
                // word wider than the limit therefore stays whole.
                breakAt = i + 1;
                first = false;
            } else {
                w = -kerning;
                breakAt = 0;
                first = true;
            }
            continue;
        }
        Glyph g;
        if (!glyph(c, g))
            continue;
        w += first ? g.advance - g.bearing : g.advance;
        w -= kerning;
        first = false;
        previous = g;
        previousGlyph = true;
    }
    if (previousGlyph)
        w += glyphOverhang(previous);
    // The last word has no space after it to trigger the check, so it is tested here.
    if (w > maxWidth && breakAt > 0)
        bytes[breakAt - 1] = '\n';
    text = lang::String(bytes.c_str(), 0, int32_t(bytes.size()));
    measure();
    invalidate();
}

void NewFontSprite::reportDrawn(platform::FrameReport& report, const ReportPlace& place)
{
    // The name is passed along only when the text was taken from it.
    if (isShowing())
        reportAsText(report, place, text, textByName ? &name : nullptr, nullptr);
}

} // namespace larder
