/*
 * Implements the engine's byte string, which either owns a zero-terminated buffer or borrows a
 * caller's text. An m_capacity of 0 means that nothing is owned, so changing methods copy a
 * borrowed text before writing. New buffers come from own() and appendBytes(), which fill the new
 * one before freeing the old, since the source bytes may lie in it. Assignment, concatenation and
 * replacement are built on these two. Lengths count bytes, and some searches and comparisons stop
 * at a 0 byte while others go by m_length.
 */
#include "oldengine/lang/String.h"

#include "oldengine/lang/AnsiCodePage.h"
#include "platform/inet/Url.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace lang {
namespace {

// Buffers come in multiples of 16 bytes, masked on the full size so that long
// texts get a buffer as long as they are.
int32_t roundUp16(int64_t bytes)
{
    // 16 stays 16 and 17 becomes 32. The sum is made in 64 bits, so a length near the int32 limit
    // reaches the check below instead of overflowing.
    const int64_t size = (bytes + 15) & ~int64_t{15};
    if (size > INT32_MAX)
        throw std::bad_alloc();
    return static_cast<int32_t>(size);
}

// The buffer for a text of length n: the multiple of 16 above n.
int32_t capacityFor(int32_t length) { return roundUp16(int64_t{length} + 1); }

// Decimal text of an int32 into buf (12 bytes); answers its length.
int32_t formatDecimal(int32_t value, char* buf) { return std::snprintf(buf, 12, "%d", value); }

// The C run-time's _gcvt with nine significant digits: plain notation when
// the decimal exponent is -1..8, else exponent form with three exponent
// digits; trailing zeros after the point go but the point stays ("12.").
void formatGcvt(double value, char* out, size_t size)
{
    // Infinity and NaN print without an exponent, so the search for 'e' below would find nothing.
    if (!std::isfinite(value)) {
        std::snprintf(out, size, "%g", value);
        return;
    }
    char scientific[32];
    // The exponent is read from the printed text, after rounding to nine digits: 9.9999999999
    // prints as 1.00000000e+01 and so counts as exponent 1.
    std::snprintf(scientific, sizeof scientific, "%.8e", value);
    char* e = std::strchr(scientific, 'e');
    const int exponent = std::atoi(e + 1);
    if (exponent < -1 || exponent > 8) {
        *e = '\0';
        // The exponent is rewritten because printf may use only two digits: 1.5e10 becomes
        // "1.50000000e+010" here and "1.5e+010" after the trimming below.
        std::snprintf(out, size, "%se%c%03d", scientific, exponent < 0 ? '-' : '+', std::abs(exponent));
    } else {
        // 8 - exponent decimals keep nine significant digits: 12 has exponent 1, prints as
        // "12.0000000" and is trimmed to "12.".
        std::snprintf(out, size, "%.*f", 8 - exponent, value);
    }
    char* point = std::strchr(out, '.');
    // Exponent 8 leaves no decimals and no point. Returning here keeps the zeros of 100000000,
    // which are part of the number.
    if (!point)
        return;
    char* zeros = point + 1;
    char* mantissaEnd = zeros + std::strcspn(zeros, "e");
    char* cut = mantissaEnd;
    while (cut > zeros && cut[-1] == '0')
        --cut;
    // Closes the gap by moving the exponent part, if any, with its terminator; the ranges can
    // overlap, hence memmove.
    std::memmove(cut, mantissaEnd, std::strlen(mantissaEnd) + 1);
}

} // namespace

// The copy owns its bytes even when the other string only borrows them, so it may outlive that
// text.
String::String(const String& other) : Object(other) { own(other.c_str(), other.m_length); }

// A borrowed text must stay alive and unchanged for as long as this string points at it: its
// length is measured only once, here.
String::String(const char* text, bool borrow)
{
    if (!text)
        return;
    if (borrow) {
        m_text = const_cast<char*>(text); // never written: a change copies it first
        m_length = static_cast<int32_t>(std::strlen(text));
    } else {
        own(text, static_cast<int32_t>(std::strlen(text)));
    }
}

String::String(const char* text, int32_t minCapacity)
{
    const char* bytes = text ? text : "";
    own(bytes, static_cast<int32_t>(std::strlen(bytes)), minCapacity);
}

String::String(const String& other, int32_t minCapacity) : Object(other)
{
    own(other.c_str(), other.m_length, minCapacity);
}

// Takes the bytes from begin up to, not including, end; they need no terminator. A negative begin
// counts as 0, and an end at or before begin gives an empty text. The caller must keep the range
// inside the text, as substring() does by clamping first.
String::String(const char* text, int32_t begin, int32_t end)
{
    if (!text)
        return;
    if (begin < 0)
        begin = 0;
    own(text + begin, end > begin ? end - begin : 0);
}

String::String(char character) { own(&character, 1); }

String::String(int32_t value)
{
    // Room for the longest int32, "-2147483648", with its terminator.
    char buf[12];
    own(buf, formatDecimal(value, buf));
}

String::String(double value)
{
    char buf[40];
    formatGcvt(value, buf, sizeof buf);
    own(buf, static_cast<int32_t>(std::strlen(buf)));
}

String::~String() { freeBuffer(); }

// Only an owned buffer is deleted; a borrowed text belongs to someone else. Leaves the string
// empty with no buffer, so it can be called again or followed by new contents.
void String::freeBuffer()
{
    if (m_capacity > 0)
        delete[] m_text;
    m_text = nullptr;
    m_capacity = 0;
    m_length = 0;
}

// Makes the string an owner of count bytes copied from bytes, with at least minCapacity bytes of
// room. Five bytes get a buffer of 16; a minCapacity of 20 raises that to 32.
void String::own(const char* bytes, int32_t count, int32_t minCapacity)
{
    int32_t size = capacityFor(count);
    if (size < minCapacity)
        size = roundUp16(minCapacity);
    // Allocated before anything is given up, so the old text survives when new throws.
    char* buffer = new char[size];
    std::memcpy(buffer, bytes, count); // bytes may lie in the old buffer
    buffer[count] = '\0';
    freeBuffer();
    m_text = buffer;
    m_capacity = size;
    m_length = count;
}

String& String::operator=(const String& other)
{
    // A borrowed or empty string has capacity 0 and always fails this test, so nothing is written
    // into a foreign text. The kept buffer never shrinks.
    if (m_capacity >= other.m_length + 1) {
        // The source may be this very string or a text borrowed from inside its buffer, so the
        // ranges can overlap.
        std::memmove(m_text, other.c_str(), other.m_length);
        m_length = other.m_length;
        m_text[m_length] = '\0';
    } else {
        own(other.c_str(), other.m_length);
    }
    return *this;
}

// The temporary borrows the text, so the bytes are copied just once; null assigns an empty text.
String& String::operator=(const char* text) { return *this = String(text, true); }

void String::formatInt(int32_t value)
{
    char buf[12];
    formatDecimal(value, buf);
    *this = String(buf, true);
}

void String::appendBytes(const char* bytes, int32_t count)
{
    if (count <= 0)
        return;
    const int32_t total = m_length + count;
    // Growth goes only to the next multiple of 16: 15 bytes in a buffer of 16, plus one more, need
    // 17 with the terminator and get 32. Long runs of appends therefore reallocate often, which is
    // why the + operators reserve room first.
    if (int64_t{total} + 1 > m_capacity) {
        // Grown (and a borrowed text copied) before anything is written.
        const int32_t size = roundUp16(int64_t{total} + 1);
        char* buffer = new char[size];
        std::memcpy(buffer, c_str(), m_length);
        // The old buffer must still exist here, because bytes points into it when a string is
        // appended to itself.
        std::memcpy(buffer + m_length, bytes, count);
        buffer[total] = '\0';
        freeBuffer();
        m_text = buffer;
        m_capacity = size;
    } else {
        std::memmove(m_text + m_length, bytes, count);
        m_text[total] = '\0';
    }
    m_length = total;
}

String& String::append(const String& other)
{
    appendBytes(other.c_str(), other.m_length);
    return *this;
}

String& String::append(const char* text)
{
    if (text)
        appendBytes(text, static_cast<int32_t>(std::strlen(text)));
    return *this;
}

String& String::append(int32_t value)
{
    char buf[12];
    appendBytes(buf, formatDecimal(value, buf));
    return *this;
}

String& String::append(char character)
{
    appendBytes(&character, 1);
    return *this;
}

String String::operator+(const String& other) const
{
    // Sized for both parts and the terminator, so the append does not allocate again.
    String result(*this, m_length + other.m_length + 1);
    result.append(other);
    return result;
}

String String::operator+(const char* text) const
{
    const int32_t added = text ? static_cast<int32_t>(std::strlen(text)) : 0;
    String result(*this, m_length + added + 1);
    result.append(text);
    return result;
}

String String::operator+(int32_t value) const
{
    // The 10 is an estimate and not a limit: append() grows the buffer when a number such as
    // -2147483648 needs more.
    String result(*this, m_length + 10);
    result.append(value);
    return result;
}

String String::operator+(char character) const
{
    String result(*this, m_length + 2);
    result.append(character);
    return result;
}

int32_t String::hashCode() const
{
    // Each byte, sign-extended, ORed in at a shift of 0, 8, 16 or 24 bits:
    // stored tables depend on these exact values.
    uint32_t hash = 0;
    // "ab" gives 0x61 | 0x62 << 8 = 0x6261. The fifth byte falls on the first one's place again,
    // and a byte from 0x80 up also sets every bit above its own. An empty text gives 0.
    for (int32_t i = 0; i < m_length; ++i) {
        const auto extended = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(m_text[i])));
        hash |= extended << (8 * (i % 4));
    }
    return static_cast<int32_t>(hash);
}

bool String::equals(const Object* other) const
{
    // The cast gives null for a null pointer as well as for an object of another class, so both
    // compare unequal.
    const auto* text = dynamic_cast<const String*>(other);
    return text && equals(*text);
}

// strcmp stops at the first 0 byte, so whatever follows one inside a text does not count.
bool String::equals(const String& other) const { return std::strcmp(c_str(), other.c_str()) == 0; }

bool String::equals(const char* text) const { return std::strcmp(c_str(), text ? text : "") == 0; }

bool String::equalsIgnoreCase(const String& other) const { return equalsIgnoreCase(other.c_str()); }

bool String::equalsIgnoreCase(const char* text) const
{
    const char* mine = c_str();
    const char* theirs = text ? text : "";
    for (; *mine && *theirs; ++mine, ++theirs) {
        if (ansiToLower(*mine) != ansiToLower(*theirs))
            return false;
    }
    // The loop also ends when just one text runs out. Both must be at their terminator to be
    // equal: "abc" against "ab" compares 'c' with 0 here.
    return *mine == *theirs;
}

bool String::startsWith(const char* text) const
{
    if (!text)
        return true;
    return std::strncmp(c_str(), text, std::strlen(text)) == 0;
}

bool String::endsWith(const char* text) const
{
    if (!text)
        return true;
    const size_t count = std::strlen(text);
    // Without this test a longer suffix would make the comparison start before the text.
    if (count > static_cast<size_t>(m_length))
        return false;
    return std::memcmp(c_str() + m_length - count, text, count) == 0;
}

int32_t String::indexOf(char character, int32_t from) const
{
    if (from < 0)
        from = 0;
    // Also catches the empty string, whose m_text may be null. The result below counts from the
    // start of the text, not from the given position.
    if (from >= m_length)
        return -1;
    const void* found = std::memchr(m_text + from, character, m_length - from);
    return found ? static_cast<int32_t>(static_cast<const char*>(found) - m_text) : -1;
}

int32_t String::indexOf(const char* text, int32_t from) const
{
    // An empty or null search text is found at 0 whatever the starting position, so a loop that
    // advances by the match length must rule it out first, as replace() does.
    if (!text || !*text)
        return 0;
    if (from < 0)
        from = 0;
    if (from >= m_length)
        return -1;
    const char* found = std::strstr(m_text + from, text);
    return found ? static_cast<int32_t>(found - m_text) : -1;
}

int32_t String::lastIndexOf(char character) const
{
    for (int32_t i = m_length - 1; i >= 0; --i) {
        if (m_text[i] == character)
            return i;
    }
    return -1;
}

void String::setCharAt(int32_t index, char character)
{
    if (index < 0 || index >= m_length)
        return;
    if (m_capacity == 0)
        own(m_text, m_length); // never write into a borrowed text
    m_text[index] = character;
}

void String::setLength(int32_t n)
{
    // Can only shorten: a negative, equal or larger length leaves the string as it is.
    if (n < 0 || n >= m_length)
        return;
    // The terminator written below would otherwise land in a borrowed text.
    if (m_capacity == 0)
        own(m_text, m_length);
    m_length = n;
    m_text[n] = '\0';
}

void String::replace(const char* find, const char* with)
{
    // An empty search text would match at 0 without advancing, and the loop below would never end.
    if (!find || !*find || m_length == 0)
        return;
    const auto findLength = static_cast<int32_t>(std::strlen(find));
    String result(static_cast<const char*>(nullptr), m_length);
    bool found = false;
    int32_t position = 0;
    // Searches the unchanged text and resumes behind each match, so inserted text is not searched
    // again: replacing "a" with "aa" ends. A null replacement deletes the matches.
    for (int32_t at; (at = indexOf(find, position)) >= 0; position = at + findLength) {
        result.appendBytes(m_text + position, at - position);
        result.append(with);
        found = true;
    }
    // Without a match nothing is copied, and a borrowed text stays borrowed.
    if (!found)
        return;
    result.appendBytes(m_text + position, m_length - position);
    *this = result;
}

String String::substring(int32_t begin) const { return substring(begin, m_length); }

String String::substring(int32_t begin, int32_t end) const
{
    // Out-of-range positions are clamped: on "hello", (2, 99) gives "llo" and (4, 2) an empty
    // text. begin is settled before end is raised to it, so both finish within the length.
    if (begin < 0)
        begin = 0;
    if (begin > m_length)
        begin = m_length;
    if (end > m_length)
        end = m_length;
    if (end < begin)
        end = begin;
    return String(c_str(), begin, end);
}

String String::toLowerCase() const
{
    // The copy owns its buffer, so writing to it directly is allowed even when this string is
    // borrowed.
    String lowered(*this);
    for (int32_t i = 0; i < lowered.m_length; ++i)
        lowered.m_text[i] = ansiToLower(lowered.m_text[i]);
    return lowered;
}

String String::trim() const
{
    // Compared unsigned: where char is signed, bytes from 0x80 up would be negative and accented
    // letters would be trimmed as blanks.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    int32_t begin = 0;
    int32_t end = m_length;
    while (begin < end && blank(m_text[begin]))
        ++begin;
    while (end > begin && blank(m_text[end - 1]))
        --end;
    return String(c_str(), begin, end);
}

String String::lastCharacter() const
{
    if (m_length == 0)
        return String();
    return String(m_text[m_length - 1]);
}

String String::escapeUrl(const String& text)
{
    // The length is passed along, so a 0 byte inside the text does not cut it short.
    const std::string escaped =
        platform::percentEncodeComponent(std::string_view(text.c_str(), static_cast<std::size_t>(text.length())));
    return String(escaped.c_str());
}

bool String::isInstanceOf(const char* className) const
{
    return isClassName(className, "String") || Object::isInstanceOf(className);
}

} // namespace lang
