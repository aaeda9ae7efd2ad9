/*
 * Keeps an integer with its formatting flags and draws it from a strip of digit cells. Changes to
 * the value, strip, overlap or minimum digits run through resize, which takes the width from
 * DigitLayout; paint then lays out cells from the right edge leftwards, so the two must agree on
 * what takes a whole cell and what half. countTo only sets a goal, and update moves the value
 * there through setValue, frame by frame. The separator cells are shared by all number sprites.
 */
#include "oldengine/sprite/NumberSprite.h"

#include "oldengine/lang/Array.h"
#include "oldengine/window/DigitLayout.h"
#include "oldengine/window/Font.h"
#include "oldengine/window/Graphics.h"
#include "oldengine/window/ImageArray.h"
#include "oldengine/window/ImageBase.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace sprite {

namespace {
NumberSprite::NumberSpriteClass numberSpriteClass;

// The cast matters where char is signed: 160, the no-break space, would be negative there and
// never match.
bool isSpace(char c) { return c == ' ' || static_cast<unsigned char>(c) == 160; }
} // namespace

std::atomic<int32_t> NumberSprite::s_decimalCell{NumberSprite::cellPeriod};
std::atomic<int32_t> NumberSprite::s_thousandsCell{NumberSprite::cellComma};

void NumberSprite::readSeparators()
{
    char separator[2];
    window::Font::getDecimalSeparator(separator, 2);
    s_decimalCell = separator[0] == ',' ? cellComma : isSpace(separator[0]) ? -1 : cellPeriod;
    window::Font::getThousandsSeparator(separator, 2);
    s_thousandsCell = window::DigitLayout::thousandsCell(static_cast<unsigned char>(separator[0]));
}

NumberSprite::NumberSprite(int32_t kind)
{
    static std::once_flag separatorsRead;
    // If several threads make sprites at once, one reads the separators and the others wait for
    // it.
    std::call_once(separatorsRead, readSeparators);
    addKind(kind);
}

NumberSprite::~NumberSprite() { lang::release(digitStrip); }

bool NumberSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "NumberSprite") || BoundsSprite::isInstanceOf(className);
}

void NumberSprite::addKind(int32_t kind)
{
    switch (kind) {
    case kindPlainDigits: plainDigits = true; break;
    case kindMoney: money = true; break;
    case kindClock: clock = true; break;
    case kindSymbolLeft: symbolLeft = true; break;
    case kindSymbolRight: symbolRight = true; break;
    default: break;
    }
}

bool NumberSprite::init(window::ImageArray* images, lang::IntArray* numbers)
{
    counting = false;
    const int32_t count = numbers ? numbers->length() : 0;
    auto number = [&](int32_t i, int32_t fallback) { return i < count ? (*numbers)[i] : fallback; };
    if (count >= 2)
        setPosition((*numbers)[0], (*numbers)[1]);
    if (count > 2)
        setJustification((*numbers)[2]);
    // The kind comes before the strip and the value: setDigitStrip divides by 10 or 15 cells
    // according to plainDigits, and setValue converts seconds only once clock is set.
    if (count > 4)
        addKind((*numbers)[4]);
    digitOverlap = util::keptOnPlane(number(5, 0));
    setMinDigits(number(6, 0));
    setDigitStrip(images && images->length() > 0 ? images->get(0) : nullptr);
    setValue(number(3, 0));
    return true;
}

void NumberSprite::setDigitStrip(window::ImageBase* strip)
{
    // Taken before the old strip is released, so that setting the same strip again cannot destroy
    // it.
    if (strip)
        strip->addRef();
    lang::release(digitStrip);
    digitStrip = strip;
    cellWidth = digitStrip && digitStrip->getData() ? digitStrip->width / (plainDigits ? 10 : 15) : 0;
    resize();
}

void NumberSprite::setJustification(int32_t j)
{
    justification = j;
    anchorByJustification(j, anchorTop);
}

void NumberSprite::setDigitOverlap(int32_t n)
{
    n = util::keptOnPlane(n);
    if (n == digitOverlap)
        return;
    digitOverlap = n;
    resize();
}

void NumberSprite::setMinDigits(int32_t n)
{
    minDigits = std::clamp(n, 0, window::DigitLayout::kMaxMinDigits);
    resize();
}

void NumberSprite::setValue(int32_t v)
{
    // 3725 seconds become 10205, drawn as 1:02:05, so that paint can take the digits off in tens.
    value = clock ? window::DigitLayout::clockValue(v) : v;
    resize();
    markDirty();
}

void NumberSprite::countTo(int32_t goal)
{
    if (goal == value)
        return;
    target = goal;
    counting = true;
    countStep = goal > value ? 1 : -1;
}

int32_t NumberSprite::getDisplayValue() const
{
    if (!clock)
        return counting ? target : value;
    int32_t shown = value;
    if (shown > 9999)
        shown %= 10000;
    if (shown >= 1000)
        shown %= 1000;
    return shown;
}

void NumberSprite::resize()
{
    window::DigitLayout layout;
    layout.money = money;
    layout.symbol = symbolRight || symbolLeft;
    layout.clock = clock;
    layout.plainDigits = plainDigits;
    layout.colonWidth = colonWidth;
    layout.minDigits = minDigits;
    halfCells = layout.halfCells(value);
    setSize(window::DigitLayout::pixelWidth(cellWidth, halfCells, digitOverlap),
            digitStrip && digitStrip->getData() ? digitStrip->height : 0);
}

void NumberSprite::paint(window::Graphics* g)
{
    if (!isShowing() || cellWidth <= 0)
        return;
    const int32_t w = width(), h = height();
    g->translate(centerX, centerY);
    g->rotate(rotation);
    g->scale(scaleX, scaleY);
    g->colorBalance.argb = colorBalance.argb;

    const int32_t top = -(h / 2);
    // The origin is now the sprite's centre and the pen starts at the right edge: a width of 25
    // runs from -12 to 13.
    int32_t pen = w - w / 2;
    auto drawCell = [&](int32_t index, int32_t left) {
        g->drawImageTopLeft(digitStrip, left, top, util::RectangleNM(index * cellWidth, 0, cellWidth, h), 1.0, 1.0, 0.0,
                            0);
    };
    // A whole cell left of the pen.
    auto cell = [&](int32_t index) {
        drawCell(index, pen - cellWidth);
        pen -= cellWidth - digitOverlap;
    };
    // A separator in half a cell: its cell centred on the half (none for -1).
    auto halfCell = [&](int32_t index) {
        // With cells 20 wide the pen moves 10, and the cell is drawn from 5 left of it to 15
        // right, its middle on that of the half.
        pen -= cellWidth / 2;
        if (index >= 0)
            drawCell(index, pen - cellWidth / 4);
    };
    auto digit = [&](int32_t d) { cell(plainDigits ? d : cellZero + d); };

    // 64 bits, because the magnitude of the lowest int32_t does not fit in 32.
    const int64_t magnitude = std::abs(int64_t(value));
    int64_t n = magnitude;
    bool cents = money;
    // 500 is drawn as 5 without cents and 1234 as 12.34; 50 and 0 do not pass the first test and
    // stay in cents.
    if (money && n > 99 && n % 100 == 0) {
        n /= 100;
        cents = false;
    }
    if (symbolRight)
        cell(cellSymbol);
    for (int32_t count = 1;; ++count) {
        digit(int32_t(n % 10));
        n /= 10;
        // False after the leftmost digit, which keeps a colon or thousands separator from standing
        // in front of the number.
        const bool more = n != 0 || count < minDigits;
        if (clock) {
            if (count % 2 == 0 && more) {
                if (colonWidth == 1)
                    halfCell(cellColon);
                else
                    cell(cellColon);
            }
        } else if (cents && count == 2) {
            halfCell(s_decimalCell);
        } else if (!plainDigits) {
            // Groups of three whole digits, counted left of the cents.
            const int32_t whole = cents ? count - 2 : count;
            // 123456 as money gives 6, 5, the decimal separator, 4, 3, 2, then at whole = 3 the
            // thousands separator and 1.
            if (whole > 0 && whole % 3 == 0 && more)
                halfCell(s_thousandsCell);
        }
        // An amount with cents shows both of their digits.
        if (n == 0 && count >= minDigits && !(cents && magnitude != 0 && count < 2))
            break;
    }
    if (money || (symbolLeft && value > 0))
        cell(cellSymbol);
    // Drawn last, so it stands left of the symbol; a strip of plain digits has no such cell.
    if (value < 0 && !plainDigits)
        cell(cellMinus);
}

bool NumberSprite::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    if (counting) {
        if (value < target) {
            // Halves the step until it no longer passes the target; the sum is 64-bit so that it
            // cannot overflow. From 90 to 100 a step of 16 becomes 8, giving 98, and the next one,
            // 10, is cut to 2.
            while (countStep > 0 && int64_t(value) + countStep > target)
                countStep /= 2;
            if (countStep == 0)
                countStep = 1;
            setValue(value + countStep);
            // Grows by one and a fifth of itself each frame: 1, 2, 3, 4, 5, 7, 9.
            countStep = countStep + countStep / 5 + 1;
        } else if (value > target) {
            while (countStep < 0 && int64_t(value) + countStep < target)
                countStep /= 2;
            if (countStep == 0)
                countStep = -1;
            setValue(value + countStep);
            countStep = countStep + countStep / 5 - 1;
        } else {
            // Reached on the update after the one that set the final value, so isCounting stays
            // true for that frame.
            counting = false;
        }
    }
    return SpriteBase::update(frame, dirtyRect, screenArea);
}

bool NumberSprite::isShowing() { return digitStrip && digitStrip->getData() && SpriteBase::isShowing(); }

void NumberSprite::unloadImage()
{
    if (digitStrip && !digitStrip->name.isEmpty())
        digitStrip->unload();
}

void NumberSprite::reloadImage()
{
    if (digitStrip)
        digitStrip->load();
}

void NumberSprite::copyStateTo(NumberSprite* other)
{
    BoundsSprite::copyStateTo(other);
    other->symbolLeft = symbolLeft;
    other->colonWidth = colonWidth;
    other->target = target;
    other->counting = counting;
    other->countStep = countStep;
    if (digitStrip)
        digitStrip->addRef();
    lang::release(other->digitStrip);
    other->digitStrip = digitStrip;
    other->value = value;
    other->justification = justification;
    other->money = money;
    other->symbolRight = symbolRight;
    other->plainDigits = plainDigits;
    other->digitOverlap = digitOverlap;
    other->clock = clock;
    other->minDigits = minDigits;
    // Derived values are copied as they stand; resize is not run on the copy.
    other->halfCells = halfCells;
    other->cellWidth = cellWidth;
}

SpriteBase* NumberSprite::clone()
{
    auto* copy = new NumberSprite;
    copyStateTo(copy);
    return copy;
}

} // namespace sprite
