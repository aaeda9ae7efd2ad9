#include "engine/frame/core/TextUtils.h"

#include "engine/frame/core/Log.h"
#include "platform/system/Utf8.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace Vantor {
namespace {

// Hexadecimal as "%x" reads it, but bounded: more than 32 bits saturate
// instead of being undefined.
int readHex(const char* digits)
{
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(digits, &end, 16);
    if (end == digits)
        return 0;
    bool negative = false;
    for (const char* p = digits; p != end && !negative; ++p)
        negative = *p == '-';
    if (errno == ERANGE || (!negative && value > UINT32_MAX))
        value = UINT32_MAX;
    return static_cast<int>(static_cast<uint32_t>(value));
}

int readDecimal(const char* digits)
{
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(digits, &end, 10);
    if (end == digits)
        return 0;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

template <class Int>
Int saturated(double value)
{
    constexpr Int low = std::numeric_limits<Int>::min();
    constexpr Int high = std::numeric_limits<Int>::max();
    if (std::isnan(value))
        return 0;
    // -low is high + 1, a power of two that a double holds exactly (high
    // itself may not be): the cast below only meets values inside the range.
    if (value >= -static_cast<double>(low))
        return high;
    if (value <= static_cast<double>(low))
        return low;
    return static_cast<Int>(value);
}

} // namespace

int saturatedInt(double value) { return saturated<int>(value); }

std::int64_t saturatedInt64(double value) { return saturated<std::int64_t>(value); }

std::string formatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string result;
    if (needed > 0) {
        result.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(result.data(), result.size(), format, args);
        result.resize(static_cast<std::size_t>(needed));
    }
    va_end(args);
    return result;
}

int stringToInt(const std::string& text)
{
    if (text.empty())
        return 0;
    if (text[0] == '#')
        return readHex(text.c_str() + 1);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return readHex(text.c_str() + 2);
    return readDecimal(text.c_str());
}

double stringToDouble(const std::string& text)
{
    // Numbers in files and saved settings are written with "." whatever the
    // locale; read them the same way.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    const char* start = text.c_str();
    char* end = nullptr;
    double value = strtod_l(start, &end, cLocale);
    return end == start ? 0.0 : value;
}

std::string intToString(int value) { return formatString("%d", value); }

std::string uintToString(unsigned int value) { return formatString("%u", value); }

std::string intToHexString(int width, unsigned int value)
{
    if (width > 0)
        return formatString("%0*X", width, value);
    return formatString("%X", value);
}

std::string doubleToStringShort(double value) { return formatString("%lg", value); }

std::string doubleToString(double value, int decimals)
{
    // Saved numbers (settings, Lua values written out) must read back the
    // same whatever locale a library switched the process to, so the
    // decimal point is always ".".
    int precision = decimals < 0 ? 6 : decimals;
    // The largest double has 309 digits before the point.
    std::string digits(320 + static_cast<std::size_t>(precision), '\0');
    auto written =
        std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, precision);
    digits.resize(static_cast<std::size_t>(written.ptr - digits.data()));
    return digits;
}

std::string pointerToString(const void* address)
{
    return formatString("0x%08" PRIXPTR, reinterpret_cast<uintptr_t>(address));
}

std::string formatTime(int64_t milliseconds)
{
    int64_t seconds = milliseconds > 0 ? milliseconds / 1000 : 0;
    int64_t hours = seconds / 3600;
    int64_t minutes = seconds / 60 % 60;
    std::string text;
    if (hours > 0)
        text = formatString("%" PRId64 ":", hours);
    return text + formatString("%" PRId64 ":%02" PRId64, minutes, seconds % 60);
}

void splitString(const std::string& text, VtVector<std::string>& list, const std::string& separator)
{
    if (separator.empty()) {
        if (!text.empty())
            list.push_back(text);
        return;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t found = text.find(separator, start);
        std::size_t end = found == std::string::npos ? text.size() : found;
        if (end > start)
            list.push_back(text.substr(start, end - start));
        if (found == std::string::npos)
            break;
        start = found + separator.size();
    }
}

std::string lowerCaseASCII(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool replaceAll(const std::string& what, std::string& text, const std::string& with)
{
    if (what.empty() || text.find(what) == std::string::npos)
        return false;
    // Every replacement is searched again together with what stands before
    // it, as a search from the beginning would, so a replacement that forms
    // a new occurrence with its surroundings is replaced too. The text before
    // a replacement holds no occurrence, so one pass that puts each
    // replacement back ahead of the rest of the text finds the same
    // occurrences in the same order, in time linear in the output. When the
    // replacement itself holds the searched text that would never end, so
    // the search then goes on after the inserted text.
    const bool rescan = with.find(what) == std::string::npos;
    const std::size_t width = what.size();
    std::string out;
    out.reserve(text.size());
    std::string ahead; // put-back text, last character first
    std::size_t next = 0;
    std::size_t firstMatchStart = 0; // no occurrence may start before this
    while (!ahead.empty() || next < text.size()) {
        if (ahead.empty()) {
            out.push_back(text[next++]);
        } else {
            out.push_back(ahead.back());
            ahead.pop_back();
        }
        if (out.size() < width || out.size() - width < firstMatchStart
            || out.compare(out.size() - width, width, what) != 0)
            continue;
        out.resize(out.size() - width);
        if (rescan) {
            ahead.append(with.rbegin(), with.rend());
        } else {
            out += with;
            firstMatchStart = out.size();
        }
    }
    text.swap(out);
    return true;
}

bool isDashCharacter(uint32_t c)
{
    switch (c) {
    case 0x002D:
    case 0x058A:
    case 0x05BE:
    case 0x1806:
    case 0x2E17:
    case 0x2E1A:
    case 0x301C:
    case 0x3030:
    case 0x30A0:
    case 0xFE31:
    case 0xFE32:
    case 0xFE58:
    case 0xFE63:
    case 0xFF0D: return true;
    default: return c >= 0x2010 && c <= 0x2015;
    }
}

char charAt(const std::string& text, std::size_t index)
{
    if (index > text.size()) {
        log("charAt: index %zu past the end of a text of %zu bytes\n", index, text.size());
        return 0;
    }
    return text.c_str()[index];
}

std::string encodeUTF8(uint32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c <= 0xFFFF) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c <= 0x1FFFFF) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

int utf8SequenceLength(unsigned char lead) { return platform::utf8SequenceLength(lead); }

uint32_t utf8Combine(const unsigned char* bytes, int count)
{
    static const unsigned char leadMask[] = {0, 0xFF, 0x1F, 0x0F, 0x07};
    uint32_t code = bytes[0] & leadMask[count];
    for (int i = 1; i < count; ++i)
        code = (code << 6) | (bytes[i] & 0x3F);
    return code;
}

} // namespace Vantor
