/*
 * Converts between UTF-8 and the engine's 8-bit text and lowers the case of its letters. Incoming
 * text passes through decodeUtf8 one character at a time and then toAnsi; outgoing text takes the
 * opposite way in ansiToUtf8. Both directions read the same table, including its rule for 0
 * entries, which lets every byte but 0 survive the trip out and back.
 */
#include "oldengine/lang/AnsiCodePage.h"

#include <iterator>

namespace lang {
namespace {

// Unicode characters of the bytes 0x80-0x9F; 0 where Windows-1252 maps the
// byte to the C1 control of the same number.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The code-page byte of a Unicode character, or '.' when it has none.
char toAnsi(uint32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    for (uint32_t i = 0; i < std::size(kHighControls); ++i) {
        // A 0 entry stands for the control of the byte's own number: U+0081 gives 0x81. U+0080
        // finds no match, as its slot holds U+20AC, and becomes '.'.
        const uint32_t mapped = kHighControls[i] ? kHighControls[i] : 0x80 + i;
        if (code == mapped)
            return static_cast<char>(0x80 + i);
    }
    return '.';
}

// Decodes one UTF-8 character at bytes[0..available); answers the bytes it
// used (1 for a malformed sequence, whose code is then U+FFFD).
int32_t decodeUtf8(const unsigned char* bytes, int32_t available, uint32_t& code)
{
    code = 0xFFFD;
    const unsigned char lead = bytes[0];
    int32_t extra;
    uint32_t minimum;
    if (lead < 0x80) {
        code = lead;
        // Leads 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, minimum = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, minimum = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, minimum = 0x10000, code = lead & 0x07;
    } else {
        code = 0xFFFD;
        return 1;
    }
    // The lead counts as available too, so a sequence needs extra + 1 bytes: 0xE2 0x82 at the end
    // of the text has extra 2, available 2, and is cut short.
    if (extra >= available) {
        code = 0xFFFD;
        return 1;
    }
    // For 0xE2 0x82 0xAC the code goes from 0x2 to 0x82 to 0x20AC.
    for (int32_t i = 1; i <= extra; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) {
            code = 0xFFFD;
            // Using up only the lead lets the byte that broke the sequence be read afresh, so 0xE2
            // followed by "A" gives ".A".
            return 1;
        }
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    // Refuses overlong forms, such as 0xE0 0x80 0x80 for 0, as well as surrogates and codes past
    // Unicode's end.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = 0xFFFD;
        return 1;
    }
    return extra + 1;
}

} // namespace

char ansiToLower(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
        return static_cast<char>(byte + 0x20);
    switch (byte) {
    case 0x8A: // S caron
    case 0x8C: // OE
    case 0x8E: // Z caron
        return static_cast<char>(byte + 0x10);
    case 0x9F: // Y diaeresis
        return static_cast<char>(0xFF);
    default: return c;
    }
}

String utf8ToAnsi(const char* bytes, int32_t count)
{
    String text(static_cast<const char*>(nullptr), count > 0 ? count + 1 : 0);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    if (!in)
        count = 0;
    // decodeUtf8 answers at least 1, so the loop always advances, and it is never called with no
    // bytes left.
    for (int32_t at = 0; at < count && in[at] != 0;) {
        uint32_t code;
        at += decodeUtf8(in + at, count - at, code);
        text.append(toAnsi(code));
    }
    return text;
}

std::string ansiToUtf8(const String& text)
{
    std::string out;
    out.reserve(size_t(text.length()));
    for (int32_t i = 0; i < text.length(); ++i) {
        const auto byte = static_cast<unsigned char>(text.c_str()[i]);
        uint32_t code = byte;
        if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80])
            code = kHighControls[byte - 0x80];
        // Codes come from a byte or a 16-bit table entry, so three bytes are enough: 0xE9 becomes
        // 0xC3 0xA9, and 0x80 becomes 0xE2 0x82 0xAC.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

} // namespace lang
