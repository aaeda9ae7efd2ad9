/*
 * Turns marked-up text into rows of coloured character cells and draws them. appendText reads the
 * mark-up and passes characters to putChar, which writes cells at the cursor, wraps, and calls
 * newLine to advance or scroll. The cursor's row counts within the last rowCount entries of lines,
 * whereas draw starts at viewOffset, counted from the oldest row kept. A new console has no rows
 * and drops characters until setUp has made the fonts and rows.
 */
#include "oldengine/sprite/RichTTYSprite.h"

#include "oldengine/lang/Array.h"
#include "oldengine/util/Vector.h"
#include "oldengine/window/Font.h"
#include "oldengine/window/FontMetrics.h"
#include "oldengine/window/Graphics.h"

#include <algorithm>

namespace sprite {

namespace {
RichTTYSprite::RichTTYSpriteClass richTTYSpriteClass;

// The value of a hex digit, -1 for any other character.
int32_t hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The cell bits of a colour given by the top nibbles of its channels.
uint32_t colourOfNibbles(int32_t red, int32_t green, int32_t blue)
{
    // The masks let a caller pass a whole shifted colour. Only the top four bits of a channel
    // survive, so white, 0xFFFFFFFF, comes back from colourOfCell as 0xFFF0F0F0.
    return uint32_t(red & 0xF) << 26 | uint32_t(green & 0xF) << 22 | uint32_t(blue & 0xF) << 18;
}

// The opaque colour a cell's bits stand for.
uint32_t colourOfCell(uint32_t cell)
{
    return 0xFF000000u | (cell >> 26 & 0xF) << 20 | (cell >> 22 & 0xF) << 12 | (cell >> 18 & 0xF) << 4;
}

int32_t styleIndex(uint32_t cell)
{
    // Gives 0 to 3, the same numbers setUp passes as font styles, so the result indexes both fonts
    // and metrics.
    return (cell & RichTTYSprite::styleBold ? 1 : 0) + (cell & RichTTYSprite::styleItalic ? 2 : 0);
}
} // namespace

RichTTYSprite::RichTTYSprite() : lines(new util::Vector) {}

RichTTYSprite::~RichTTYSprite()
{
    releaseFonts();
    lines->release();
}

void RichTTYSprite::releaseFonts()
{
    for (int32_t i = 0; i < 4; ++i) {
        lang::release(metrics[i]);
        lang::release(fonts[i]);
    }
}

bool RichTTYSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "RichTTYSprite") || BoundsSprite::isInstanceOf(className);
}

bool RichTTYSprite::init(window::ImageArray*, lang::IntArray* numbers)
{
    const int32_t count = numbers ? numbers->length() : 0;
    // The position is applied even when there are too few numbers and init then fails.
    if (count >= 2)
        setPosition((*numbers)[0], (*numbers)[1]);
    if (count < 6)
        return false;
    setUp((*numbers)[2], (*numbers)[3], (*numbers)[4], uint32_t((*numbers)[5]));
    if (count > 6)
        setBackground(uint32_t((*numbers)[6]));
    keepHistory = true;
    return true;
}

void RichTTYSprite::setUp(int32_t w, int32_t h, int32_t fontSize, uint32_t textColour)
{
    releaseFonts();
    // The size is the largest, from the asked one down to 0, whose line height
    // fits the asked size. Heights grow with the size, so it is searched by
    // halves: stepping down one size at a time made a few hundred faces for
    // a large size from the manifest, for each console it names.
    auto fits = [fontSize](int32_t size) {
        if (size <= 0)
            return true;
        window::Font* font = new window::Font("Verdana", 0, size, 0, 0, 0);
        window::FontMetrics* fontMetrics = font->getFontMetrics();
        const bool fitting = fontMetrics->getHeight() <= fontSize;
        fontMetrics->release();
        font->release();
        return fitting;
    };
    int32_t size = fontSize;
    if (!fits(size)) {
        int32_t low = 0, high = size - 1;
        while (low < high) {
            // Rounding up keeps the search moving: with low 9 and high 10 it tries 10, whereas
            // rounding down would try 9 again and never end if that fits. Size 0 counts as
            // fitting, so there is always an answer.
            const int32_t middle = low + (high - low + 1) / 2;
            if (fits(middle))
                low = middle;
            else
                high = middle - 1;
        }
        size = low;
    }
    fonts[0] = new window::Font("Verdana", 0, size, 0, 0, 0);
    metrics[0] = fonts[0]->getFontMetrics();
    for (int32_t style = 1; style < 4; ++style) {
        fonts[style] = new window::Font("Verdana", style, size, 0, 0, 0);
        metrics[style] = fonts[style]->getFontMetrics();
    }
    defaultStyle = 0;
    defaultColor = colourOfNibbles(int32_t(textColour >> 20), int32_t(textColour >> 12), int32_t(textColour >> 4));
    baseline = metrics[0]->getAscent() + 2;
    lineHeight = std::max(1, metrics[0]->getAscent() + metrics[0]->getDescent());
    // The line height must be known before this call, which derives the number of rows from it.
    resize(w, h);
    row = column = 0;
    currentColor = defaultColor;
    currentStyle = defaultStyle;
}

void RichTTYSprite::setBackground(uint32_t colour)
{
    hasBackground = true;
    backgroundColor = colour;
    markDirty();
}

void RichTTYSprite::resize(int32_t w, int32_t h)
{
    w = std::clamp(w, 0, maxSide);
    h = std::clamp(h, 0, maxSide);
    // Leaves two pixels free at each side, matching the start of the text in draw. The height
    // loses four as well: 100 pixels with a line height of 15 make 96 / 15 = 6 rows.
    wrapWidth = w - 4;
    setSize(w, h);
    rowCount = std::max(1, (h - 4) / std::max(1, lineHeight));
    clearRows();
    viewOffset = 0;
}

void RichTTYSprite::clearRows()
{
    lines->removeAllElements();
    for (int32_t i = 0; i < rowCount; ++i)
        lines->addElement(nullptr);
    // Fewer rows than before could leave the cursor below the last one.
    row = std::min(row, rowCount - 1);
    lineText = "";
    wrapPending = false;
}

int32_t RichTTYSprite::lineCount() const { return lines->count(); }

lang::IntArray* RichTTYSprite::line(int32_t index)
{
    return index >= 0 && index < lines->count() ? static_cast<lang::IntArray*>(lines->elementAt(index)) : nullptr;
}

lang::IntArray* RichTTYSprite::rowAt(int32_t r) { return line(lines->count() - rowCount + r); }

lang::IntArray* RichTTYSprite::writableLine(int32_t index)
{
    if (index < 0 || index >= lines->count())
        return nullptr;
    lang::IntArray* cells = line(index);
    if (!cells) {
        cells = new lang::IntArray(rowCells);
        lines->removeElementAt(index);
        lines->insertElementAt(cells, index);
        // The vector's own reference keeps the row from here on.
        cells->release();
    } else if (cells->length() < rowCells) {
        // newLine may have shortened this row when the cursor left it, so it gets its full length
        // back before it is written again.
        cells->setLength(rowCells);
    }
    return cells;
}

int32_t RichTTYSprite::usedCells(const lang::IntArray* cells)
{
    int32_t used = 0;
    while (used < cells->length() && (*cells)[used] != 0)
        ++used;
    return used;
}

void RichTTYSprite::shorten(lang::IntArray* cells)
{
    const int32_t used = usedCells(cells);
    if (cells->length() - used > 10)
        cells->setLength(used);
}

void RichTTYSprite::appendText(const lang::String& markedUp)
{
    const char* text = markedUp.c_str();
    const int32_t length = markedUp.length();
    auto hexAt = [&](int32_t i) { return hexValue(text[i]); };
    // Outside mark-up each byte goes to putChar. After a back-tick i steps over the code and its
    // digits, and a text that ends inside a colour code loses that unfinished code.
    for (int32_t i = 0; i < length; ++i) {
        if (text[i] != '`') {
            putChar(static_cast<unsigned char>(text[i]));
            continue;
        }
        if (++i >= length)
            break;
        // The slash only matters to b and i; the other codes act the same with or without it.
        const bool off = text[i] == '/';
        if (off && ++i >= length)
            break;
        switch (text[i]) {
        case 'C':
            if (i + 6 >= length) {
                i = length;
                break;
            }
            currentColor =
                colourOfNibbles((hexAt(i + 1) * 16 + hexAt(i + 2)) >> 4, (hexAt(i + 3) * 16 + hexAt(i + 4)) >> 4,
                                (hexAt(i + 5) * 16 + hexAt(i + 6)) >> 4);
            i += 6;
            break;
        case 'c':
            if (i + 3 >= length) {
                i = length;
                break;
            }
            currentColor = colourOfNibbles(hexAt(i + 1), hexAt(i + 2), hexAt(i + 3));
            i += 3;
            break;
        case 'b': currentStyle = off ? currentStyle & ~styleBold : currentStyle | styleBold; break;
        case 'i': currentStyle = off ? currentStyle & ~styleItalic : currentStyle | styleItalic; break;
        case 'l': putChar('\n'); break;
        case 'r': putChar('\r'); break;
        case 'n':
            currentColor = defaultColor;
            currentStyle = defaultStyle;
            break;
        case '`': putChar('`'); break;
        default: break;
        }
    }
    // The text ended on the character that caused a wrap. The space makes putChar move the split
    // word down now instead of at the next append, and it stays in the row after that word.
    if (wrapPending)
        putChar(' ');
    markDirty();
}

void RichTTYSprite::moveWrappedWord()
{
    const int32_t current = lines->count() - rowCount + row;
    lang::IntArray* above = line(current - 1);
    if (!above)
        return;
    const int32_t used = usedCells(above);
    // Looks for the last space of the row above. In "hello wor" it is at 5, so cells 6 to 8 move
    // down and the column becomes 3. A row without a space stays as it is, which breaks a long
    // word where it overflowed.
    int32_t space = used - 1;
    while (space >= 0 && ((*above)[space] & 0xFF) != ' ')
        --space;
    if (space < 0)
        return;
    lang::IntArray* cells = writableLine(current);
    if (!cells)
        return;
    column = 0;
    lineText = "";
    for (int32_t i = space + 1; i < used; ++i) {
        (*cells)[column++] = (*above)[i];
        // lineText has to match the moved cells, since putChar measures it to find the next wrap.
        lineText.append(char((*above)[i] & 0xFF));
        (*above)[i] = 0;
    }
    shorten(above);
}

void RichTTYSprite::newLine()
{
    if (lang::IntArray* cells = rowAt(row))
        shorten(cells);
    lineText = "";
    column = 0;
    if (++row < rowCount)
        return;
    row = rowCount - 1;
    // Dropping the oldest row shifts the index of the others down by one, so viewOffset follows to
    // keep the same text in view. One row goes for each one added, and lines never falls below
    // rowCount.
    if (!keepHistory || lines->count() >= historyRows) {
        lines->removeElementAt(0);
        if (viewOffset > 0)
            --viewOffset;
    }
    lines->addElement(nullptr);
}

void RichTTYSprite::putChar(int32_t c)
{
    // The test of bit 7 accepts characters above 127 that arrive as negative numbers from a signed
    // char.
    const bool printable = c >= 32 || (c & 0x80);
    if (wrapPending && (printable || c == '\r' || c == '\n'))
        moveWrappedWord();
    // Cleared before the character is handled, so that the return and line feed sent by a wrap
    // below do not move the word themselves.
    wrapPending = false;
    if (c == '\n') {
        newLine();
    } else if (c == '\r') {
        lineText = "";
        column = 0;
    } else if (printable) {
        lang::IntArray* cells = writableLine(lines->count() - rowCount + row);
        if (!cells)
            return;
        lineText.append(char(c));
        (*cells)[column++] = int32_t(uint32_t(c & 0xFF) | currentStyle | currentColor);
        // The overflowing character is already in the row; the word it belongs to moves down with
        // the next character. A space never wraps by width, so spaces may hang over the edge.
        // Wrapping at rowCells keeps column a valid index for the next write.
        if (column >= rowCells || (c != ' ' && metrics[0] && metrics[0]->stringWidth(lineText) > wrapWidth)) {
            putChar('\r');
            putChar('\n');
            wrapPending = true;
        }
    }
}

void RichTTYSprite::draw(window::Graphics* g)
{
    if (!visible)
        return;
    const int32_t left = x(), top = y();
    if (hasBackground)
        g->fillRect(left, top, width(), height(), backgroundColor);
    char run[rowCells];
    for (int32_t i = 0; i < rowCount; ++i) {
        if (viewOffset + i >= lines->count())
            break;
        const lang::IntArray* cells = line(viewOffset + i);
        if (!cells)
            continue; // never written
        int32_t pen = left + 2;
        const int32_t rowBaseline = top + i * lineHeight + baseline + 2;
        for (int32_t start = 0; start < cells->length() && (*cells)[start] != 0;) {
            // Cells with equal style and colour bits are drawn together as one run. Plain "ab"
            // followed by a bold "c" makes two runs, the second starting after the width of "ab"
            // in the plain font.
            const uint32_t attributes = uint32_t((*cells)[start]) & ~0xFFu;
            int32_t n = 0;
            while (start + n < cells->length() && (*cells)[start + n] != 0
                   && (uint32_t((*cells)[start + n]) & ~0xFFu) == attributes) {
                run[n] = char((*cells)[start + n] & 0xFF);
                ++n;
            }
            const int32_t style = styleIndex(attributes);
            g->setFont(fonts[style]);
            g->color.argb = colourOfCell(attributes);
            g->drawChars(run, 0, n, pen, rowBaseline);
            if (metrics[style])
                pen += metrics[style]->stringWidth(run, 0, n);
            start += n;
        }
    }
}

SpriteBase* RichTTYSprite::clone()
{
    auto* copy = new RichTTYSprite;
    BoundsSprite::copyStateTo(copy);
    for (int32_t i = 0; i < 4; ++i) {
        // The copy shares the fonts, so each needs a reference for the copy to release later; the
        // metrics are requested anew.
        if (fonts[i])
            fonts[i]->addRef();
        copy->fonts[i] = fonts[i];
        copy->metrics[i] = fonts[i] ? fonts[i]->getFontMetrics() : nullptr;
    }
    copy->hasBackground = hasBackground;
    copy->backgroundColor = backgroundColor;
    for (int32_t i = 0; i < lines->count(); ++i) {
        const lang::IntArray* written = line(i);
        if (!written) {
            copy->lines->addElement(nullptr);
            continue;
        }
        // Rows are copied cell by cell, so that later writing in one console does not show in the
        // other. Empty rows stay null to keep the indexes equal.
        auto* cells = new lang::IntArray;
        cells->copyFrom(*written);
        copy->lines->addElement(cells);
        cells->release();
    }
    copy->lineText = lineText;
    copy->row = row;
    copy->column = column;
    copy->wrapPending = wrapPending;
    copy->keepHistory = keepHistory;
    copy->defaultColor = defaultColor;
    copy->defaultStyle = defaultStyle;
    copy->currentColor = currentColor;
    copy->currentStyle = currentStyle;
    copy->wrapWidth = wrapWidth;
    copy->rowCount = rowCount;
    copy->lineHeight = lineHeight;
    copy->baseline = baseline;
    copy->viewOffset = viewOffset;
    return copy;
}

} // namespace sprite
