#pragma once
#include <cstdint>

namespace window {

// How wide a number stands in a strip of digit cells, counted in half
// cells: a digit, the money or sign symbol, the minus and a whole colon take
// two, a separator one. Both engines' number sprites lay out by it.
struct DigitLayout {
    bool money = false;
    // A symbol before or after the digits (the signed kind).
    bool symbol = false;
    bool clock = false;
    // Digits only: no separators, no minus.
    bool plainDigits = false;
    int32_t colonWidth = 2;
    // At most kMaxMinDigits: an int32 has no more digits.
    int32_t minDigits = 0;
    static constexpr int32_t kMaxMinDigits = 10;

    // The half cells of a value; of a clock value h x 10000 + m x 100 + s.
    // The kinds take effect in the order money, symbol, clock.
    int32_t halfCells(int32_t value) const;
    // The pixel width of that many half cells whose neighbours overlap by
    // overlap pixels.
    static int32_t pixelWidth(int32_t cellWidth, int32_t halfCells, int32_t overlap);
    // The strip cell of a thousands separator: none (-1) for a space or a
    // no-break space (160), the full stop's for ".", else the comma's.
    static int32_t thousandsCell(int separator);
    // Seconds as a clock value h x 10000 + m x 100 + s (by truncating
    // division, so a negative count keeps its sign in each part); beyond
    // what an int32 holds, the largest or smallest value.
    static int32_t clockValue(int32_t seconds);
};

} // namespace window
