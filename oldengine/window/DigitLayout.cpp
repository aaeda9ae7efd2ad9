/*
 * Measures numbers in half cells, so narrow separators count in whole numbers. pixelWidth turns
 * the count from halfCells into pixels, and clockValue packs seconds into the form a clock layout
 * measures.
 */
#include "oldengine/window/DigitLayout.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace window {

namespace {

constexpr int32_t kCommaCell = 3, kPeriodCell = 4;

int32_t digitCount(int64_t n)
{
    int32_t count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

} // namespace

int32_t DigitLayout::halfCells(int32_t value) const
{
    // Widened first, because the magnitude of INT32_MIN does not fit an int32.
    const int64_t magnitude = std::llabs(int64_t(value));
    int32_t cells = std::max(2 * digitCount(magnitude), 2 * minDigits);
    if (money) {
        // 12345 has 10 half cells of digits, plus 2 for the symbol and 1 for the decimal
        // separator: 13. 500 drops its two cents digits: 6 + 2 - 4 = 4.
        cells += (cells - 6) / 6 + 2;
        // The decimal separator; below ten cents also the 0 of the tens.
        // By the magnitude: a negative amount draws the digits of the
        // positive one.
        if (value % 100 != 0)
            cells += magnitude < 10 ? 3 : 1;
        else if (value != 0)
            cells -= 4;
    } else if (symbol) {
        cells += 2;
    } else if (clock) {
        if (value > 9999 || minDigits > 4)
            cells += colonWidth;
        if (value >= 100 || minDigits > 2)
            cells += colonWidth;
    } else if (!plainDigits) {
        cells += (cells - 2) / 6;
    }
    if (value < 0 && !plainDigits)
        cells += 2;
    return cells;
}

int32_t DigitLayout::pixelWidth(int32_t cellWidth, int32_t halfCells, int32_t overlap)
{
    int32_t width = (cellWidth * halfCells + 1) / 2;
    if (halfCells >= 4)
        width -= (halfCells - 2) * overlap / 2;
    return width;
}

int32_t DigitLayout::clockValue(int32_t seconds)
{
    // 3725 seconds leave a rest of 125 and give 5 + 10000 + 200 = 10205. Large counts pass the
    // int32 range before the clamp, hence 64 bits.
    const int64_t rest = seconds % 3600;
    const int64_t value = rest % 60 + int64_t(seconds / 3600) * 10000 + (rest / 60) * 100;
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t DigitLayout::thousandsCell(int separator)
{
    if (separator == ' ' || separator == 160)
        return -1;
    return separator == '.' ? kPeriodCell : kCommaCell;
}

} // namespace window
