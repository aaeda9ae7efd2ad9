/*
 * Converts between UTF-8, UTF-16 and code page 1252, and passes text to and from the platform's
 * message box and clipboard. The converters build their output one code point at a time and put
 * U+FFFD where the input forms none, so bad text does not stop them. The UTF-8 decoder moves on by
 * at least one byte per call, which is what ends the loop in toWide.
 */
#include "engine/frame/core/SystemText.h"

#include "engine/frame/core/TextUtils.h"
#include "platform/system/Clipboard.h"
#include "platform/system/MessageBox.h"

namespace Vantor {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one strict UTF-8 sequence at pos and moves pos past it; anything
// malformed gives U+FFFD and consumes one byte.
char32_t nextCodePoint(const std::string& text, std::size_t& pos)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + pos;
    const std::size_t left = text.size() - pos;
    const int count = utf8SequenceLength(bytes[0]);
    // A byte from 0x80 up must announce a longer sequence, otherwise it is malformed.
    bool valid = bytes[0] < 0x80 || count > 1;
    valid = valid && static_cast<std::size_t>(count) <= left;
    for (int i = 1; valid && i < count; ++i)
        valid = (bytes[i] & 0xC0) == 0x80;
    char32_t code = valid ? utf8Combine(bytes, count) : kReplacement;
    static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The valid test comes first, so count indexes the table only for an accepted sequence. The
    // table gives the smallest code each length may carry, which rejects overlong forms: two bytes
    // that combine to 0x2F fall below 0x80.
    if (!valid || code < smallest[count] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        // Skipping just one byte keeps what follows a broken lead: E2 41 gives U+FFFD, then "A".
        ++pos;
        return kReplacement;
    }
    pos += static_cast<std::size_t>(count);
    return code;
}

// What the Western code page puts at 0x80-0x9F; the rest matches Latin-1.
// Unassigned places map to U+FFFD.
constexpr char16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

} // namespace

std::string getPlatformName() { return "WIN"; }

std::u16string toWide(const std::string& utf8)
{
    std::u16string wide;
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t code = nextCodePoint(utf8, pos);
        if (code >= 0x10000) {
            // The 20 bits left are split over a surrogate pair: U+1F600 leaves 0xF600, which gives
            // D83D and DE00.
            code -= 0x10000;
            wide += static_cast<char16_t>(0xD800 + (code >> 10));
            wide += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            wide += static_cast<char16_t>(code);
        }
    }
    return wide;
}

UTF8String toNarrow(const std::u16string& utf16)
{
    UTF8String text;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t code = utf16[i];
        // The bound is tested before the next unit is read. A high half with no low half after it
        // falls to the next branch.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00
            && utf16[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = kReplacement;
        }
        text.append(static_cast<uint32_t>(code));
    }
    return text;
}

UTF8String ansiToUtf8(const std::string& ansi)
{
    UTF8String text;
    for (char c : ansi) {
        // Where char is signed, bytes from 0x80 up would be negative and miss the range test
        // below.
        auto byte = static_cast<unsigned char>(c);
        // Byte 0x80 becomes U+20AC through the table, while 0xE9 stays U+00E9.
        text.append(byte >= 0x80 && byte <= 0x9F ? kCp1252High[byte - 0x80] : byte);
    }
    return text;
}

int showMessageBox(const std::string& text, const std::string& caption)
{
    platform::MessageBoxRequest request;
    request.title = caption;
    request.text = text;
    request.buttons = platform::MessageBoxButtons::Ok;
    request.icon = platform::MessageBoxIcon::Warning;
    switch (platform::messageBox(request)) {
    case platform::kMessageBoxOk: return 0;
    case platform::kMessageBoxYes: return 2;
    case platform::kMessageBoxNo: return 3;
    default: return 1;
    }
}

UTF8String getClipboardText() { return UTF8String(platform::clipboardText()); }

void setClipboardText(const UTF8String& text) { platform::setClipboardText(text.str()); }

} // namespace Vantor
