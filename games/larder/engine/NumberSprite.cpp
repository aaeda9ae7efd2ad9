/*
 * Draws an integer as plain digits, a signed number, money or a clock from a strip of equal cells.
 * Setting the value or the picture runs layout, which stores the width in half cells for
 * pixelWidth and getBounds. cells then walks the number from its last digit to the left and lists
 * which strip cell goes where; paint and shownText both follow that list. Its steps have to add up
 * to the width layout stored, or the number shifts against its bounds. countTo only sets a goal,
 * and update moves the value towards it.
 */
#include "games/larder/engine/NumberSprite.h"

#include "games/larder/engine/Font.h"
#include "games/larder/engine/Graphics.h"
#include "oldengine/window/DigitLayout.h"
#include "platform/system/FrameReport.h"

#include <algorithm>
#include <cstdlib>

namespace larder {

NumberSprite::NumberSpriteClass numberSpriteClass;

namespace {

// The strip's separator cells by the locale's separators.
int32_t decimalCell() { return Font::decimalSeparator() == ',' ? 3 : 4; }
int32_t thousandsCell() { return window::DigitLayout::thousandsCell(Font::thousandsSeparator()); }

} // namespace

NumberSprite::NumberSprite(int32_t kind) { setKind(kind); }

bool NumberSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "NumberSprite") || AnimateSprite::isInstanceOf(className);
}

void NumberSprite::setKind(int32_t kind)
{
    // A kind that matches none clears all four flags, which gives digits in groups of three with a
    // minus where needed.
    isPlain = kind == plain;
    isMoney = kind == money;
    isTime = kind == time;
    isSigned = kind == signedNumber;
}

bool NumberSprite::init(ImageArray& images, lang::IntArray& numbers)
{
    if (numbers.length() < 2)
        return false;
    rolling = false;
    setPosition(numbers[0], numbers[1]);
    if (numbers.length() > 2)
        justification = numbers[2];
    // The kind comes before setValue and setImage: the first converts clock values by it, the
    // second divides the strip by it.
    if (numbers.length() > 4 && numbers[4] >= plain && numbers[4] <= signedNumber)
        setKind(numbers[4]);
    // The overlap is a distance on the plane; more digits than an int32 has
    // only widen the strip, and a count from the manifest could make one
    // paint draw millions of cells.
    spacing = util::keptOnPlane(numbers.length() > 5 ? numbers[5] : 0);
    minDigits = std::clamp(numbers.length() > 6 ? numbers[6] : 0, 0, window::DigitLayout::kMaxMinDigits);
    setValue(numbers.length() > 3 ? numbers[3] : 0);
    if (images.length() > 0)
        setImage(images.get(0));
    return true;
}

void NumberSprite::setImage(Image* picture)
{
    AnimateSprite::setImage(picture);
    // A plain strip has 10 digit cells, the others 15, with five marks ahead of the digits. A
    // strip 300 wide gives cells of 30 or 20.
    cellW = picture ? picture->width / (isPlain ? 10 : 15) : 0;
    cellH = picture ? picture->height : 0;
    layout();
}

void NumberSprite::setValue(int32_t n)
{
    invalidate();
    if (isTime) {
        value = window::DigitLayout::clockValue(n);
    } else {
        value = n;
    }
    layout();
    invalidate();
}

void NumberSprite::layout()
{
    window::DigitLayout rule;
    rule.money = isMoney;
    rule.symbol = isSigned;
    rule.clock = isTime;
    rule.plainDigits = isPlain;
    rule.colonWidth = colonWidth;
    rule.minDigits = minDigits;
    halfCells = rule.halfCells(value);
}

int32_t NumberSprite::pixelWidth() const { return window::DigitLayout::pixelWidth(cellW, halfCells, spacing); }

util::RectangleNM& NumberSprite::getBounds()
{
    const int32_t w = pixelWidth();
    if (justification >= 0 && justification <= 2) {
        // Written as x + w / 2 - w so that the right edge matches where cells starts when w is
        // odd: for 41 the box runs from x - 21 to x + 20.
        const int32_t left = justification == 0 ? x : justification == 1 ? x + w / 2 - w : x - w;
        bounds = util::RectangleNM(left, y, w, cellH);
    }
    return bounds;
}

std::vector<NumberSprite::Cell> NumberSprite::cells() const
{
    std::vector<Cell> out;
    if (justification < 0 || justification > 2)
        return out;
    const int32_t w = pixelWidth(), cw = cellW;
    int32_t e = justification == 0 ? x + w : justification == 1 ? x + w / 2 : x;
    // Widened first, as the lowest int32 has no positive counterpart in 32 bits.
    int64_t d = std::llabs(int64_t(value));
    int32_t i = 0;
    // Whole amounts drop their last two digits: 500 is drawn as 5, and i = 3 skips the decimal
    // separator.
    if (isMoney && d >= 100 && d % 100 == 0) {
        d /= 100;
        i = 3;
    }
    const int32_t separator = thousandsCell();
    do {
        const int32_t digit = int32_t(d % 10);
        d /= 10;
        e -= cw;
        out.push_back({isPlain ? digit : digit + 5, e, cw});
        // The overlap moves the edge back to the right: cells 20 wide with spacing 3 step by 17.
        e += spacing;
        ++i;
        if (isTime) {
            // A colon follows each pair of digits while more are to come, so 1234 reads 12:34.
            if (i % 2 == 0 && (d > 0 || i < minDigits)) {
                e -= colonWidth == 1 ? (cw + 1) / 2 : cw;
                out.push_back({0, e, cw});
                e += spacing;
            }
        } else if (isMoney && i == 2) {
            e -= cw / 2;
            out.push_back({decimalCell(), e, cw / 2});
            e += (spacing + 1) / 2;
            // The separator counts as a place, so the next three digits bring i to 6, where the
            // thousands separator falls.
            i = 3;
        } else if (!isPlain && i % 3 == 0 && (d > 0 || i < minDigits)) {
            e -= (cw + 1) / 2;
            // A negative cell means no mark is drawn, but its half cell of room is still taken.
            if (separator >= 0)
                out.push_back({separator, e, cw / 2});
            e += (spacing + 1) / 2 + (cw % 2 == 1 ? 1 : 0);
        }
    } while (d > 0 || (isMoney && i < 3 && value > 0) || i < minDigits);
    if (isMoney || (isSigned && value > 0)) {
        e -= cw;
        out.push_back({2, e, cw});
        e += spacing;
    }
    // Added last, so the minus stands to the left of the money sign.
    if (value < 0 && !isPlain) {
        e -= cw;
        out.push_back({1, e, cw});
    }
    return out;
}

void NumberSprite::paint(Graphics* g)
{
    if (!image || !showing || cellW <= 0)
        return;
    for (const Cell& cell : cells()) {
        Graphics* sub = g->create();
        sub->clipRect(cell.x, y, cell.width, cellH);
        // Shifts the strip so the wanted cell falls in the clip: cell 7, 20 wide, at x 100 draws
        // the strip at -40.
        drawThroughHelper(sub, cell.x - cell.index * cellW, y);
        sub->dispose();
        sub->release();
    }
}

lang::String NumberSprite::shownText() const
{
    if (cellW <= 0)
        return {};
    // The strip's cells before the digits: colon, minus, the sign, comma,
    // full stop.
    const char before[] = {':', '-', isMoney ? '$' : '+', ',', '.'};
    const std::vector<Cell> drawn = cells();
    std::string text;
    // The cells run from right to left, so they are read backwards.
    for (auto cell = drawn.rbegin(); cell != drawn.rend(); ++cell) {
        const int32_t digit = isPlain ? cell->index : cell->index - 5;
        text += digit >= 0 ? char('0' + digit) : before[cell->index];
    }
    return lang::String(text.c_str());
}

void NumberSprite::reportDrawn(platform::FrameReport& report, const ReportPlace& place)
{
    if (image && isShowing())
        reportAsText(report, place, shownText(), nullptr, nullptr);
}

void NumberSprite::countTo(int32_t to)
{
    if (to == value)
        return;
    target = to;
    rolling = true;
    rollStep = to > value ? 1 : -1;
}

bool NumberSprite::update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region)
{
    if (rolling) {
        if (value < target) {
            // Halves the step until it no longer passes the target; the sum is taken in 64 bits so
            // it cannot overflow near the ends of int32.
            while (rollStep != 0 && int64_t(value) + rollStep > target)
                rollStep /= 2;
            if (rollStep == 0)
                rollStep = 1;
            setValue(value + rollStep);
            // Each step grows by a fifth plus 1, so counting from 0 to 10 shows 1, 3, 6, 10.
            rollStep = rollStep / 5 + rollStep + 1;
        } else if (value > target) {
            while (rollStep != 0 && int64_t(value) + rollStep < target)
                rollStep /= 2;
            if (rollStep == 0)
                rollStep = -1;
            setValue(value + rollStep);
            rollStep = rollStep - rollStep / 5 - 1;
        } else {
            // Reached on the update after the target is met.
            rolling = false;
        }
    }
    return AnimateSprite::update(frameNumber, dirtyOut, region);
}

Sprite* NumberSprite::clone()
{
    auto* copy = new NumberSprite();
    copyAnimationInto(copy);
    copy->isMoney = isMoney;
    copy->isSigned = isSigned;
    copy->isPlain = isPlain;
    copy->isTime = isTime;
    copy->minDigits = minDigits;
    copy->justification = justification;
    copy->spacing = spacing;
    copy->colonWidth = colonWidth;
    copy->cellW = cellW;
    copy->cellH = cellH;
    // Copied directly, because setValue would convert a clock value a second time.
    copy->value = value;
    copy->layout();
    return copy;
}

} // namespace larder
