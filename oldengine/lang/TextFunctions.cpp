/*
 * Formats durations, filters typed characters and reads numbers from text or data, pinning values
 * beyond 32 bits to the ends of the range instead of letting them wrap.
 */
#include "oldengine/lang/TextFunctions.h"

#include <climits>
#include <cstdlib>

namespace lang {

String formatTime(int32_t tenths)
{
    // Widened before negating, since the magnitude of INT32_MIN does not fit 32 bits.
    const int64_t t = tenths < 0 ? -int64_t{tenths} : int64_t{tenths};
    const int64_t hours = t / 36000;
    const int64_t rest = t % 36000;
    // Packs hours, minutes and leftover tenths into one decimal number: 37234 becomes 100000 +
    // 2000 + 34 = 102034, whose digits print as 102:03.4.
    int64_t digits = hours * 100000 + (rest / 600) * 1000 + rest % 600;

    // Written from the right: the tenths digit, ".", two second digits, ":",
    // then at least one more digit.
    char buffer[32];
    char* p = buffer + sizeof buffer;
    *--p = '\0';
    // At least four digits come out, so 0 gives 0:00.0.
    for (int emitted = 0; digits > 0 || emitted < 4; ++emitted) {
        if (emitted == 1)
            *--p = '.';
        else if (emitted == 3)
            *--p = ':';
        *--p = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    return String(p);
}

bool isNameChar(int32_t code, int32_t)
{
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') || code == ' '
        || code == '-' || code == '.' || (code >= 192 && code <= 255);
}

int32_t parseLong(const char* text)
{
    if (!text)
        return 0;
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t truncateToInt32(double value)
{
    // Only NaN differs from itself; it would pass both range tests below and reach a cast that is
    // undefined for it.
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

} // namespace lang
