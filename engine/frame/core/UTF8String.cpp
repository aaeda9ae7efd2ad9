/*
 * Stores text as UTF-8 bytes and answers in characters by counting the bytes that start one. Edits
 * and cuts by character index first turn it into byte offsets, through clampedByteOffset() or
 * byteRange(), and then work on m_text. Searches by code point go through findChar(), which
 * decodes each character and lets a visitor decide when to stop. The editing methods mark the
 * cached count stale, and length() recounts at the next call. Offsets are found by scanning from
 * the start, so their cost grows with the text.
 */
#include "engine/frame/core/UTF8String.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"

#include <algorithm>

namespace Vantor {
namespace {

bool isContinuation(char byte)
{
    // Where char is signed, 0x80 would read as -128 and fail the range test without this cast.
    auto value = static_cast<unsigned char>(byte);
    return value >= 0x80 && value <= 0xBF;
}

bool isCharStart(char byte) { return !isContinuation(byte); }

bool isSeparator(uint32_t c) { return c == '\t' || c == '.' || c == ',' || c == ' '; }

const UTF8String& blanks()
{
    static const UTF8String set = std::string(" \t") + encodeUTF8(0x2002) + encodeUTF8(0x00A0);
    return set;
}

} // namespace

UTF8String::UTF8String(const std::string& text) : m_text(text), m_stale(!m_text.empty()) {}

// The stale flag must test m_text, since text has already been moved from. Empty text needs no
// count because m_count starts at 0.
UTF8String::UTF8String(std::string&& text) : m_text(std::move(text)), m_stale(!m_text.empty()) {}

UTF8String::UTF8String(const char* text) : UTF8String(std::string(text ? text : "")) {}

UTF8String& UTF8String::operator=(const char* text) { return *this = std::string(text ? text : ""); }

UTF8String& UTF8String::operator=(const std::string& text)
{
    m_text = text;
    m_stale = true;
    return *this;
}

UTF8String& UTF8String::append(uint32_t codePoint) { return append(encodeUTF8(codePoint)); }

UTF8String& UTF8String::append(const std::string& bytes)
{
    m_text += bytes;
    m_stale = true;
    return *this;
}

// Writes the cache although it is const, so threads sharing one object need a lock even for
// reading.
int UTF8String::length() const
{
    if (m_stale) {
        m_count = static_cast<int>(std::count_if(m_text.begin(), m_text.end(), isCharStart));
        m_stale = false;
    }
    return m_count;
}

// In "aéb" (bytes 61 C3 A9 62) character 2 is at byte 3. Character 3 gives -1, as the end of the
// text is not a character.
int UTF8String::byteOffset(int n) const
{
    if (n < 0)
        return -1;
    int seen = 0;
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        if (isContinuation(m_text[i]))
            continue;
        if (seen++ == n)
            return static_cast<int>(i);
    }
    return -1;
}

// An n equal to the length maps to the byte size, so the result also serves as the end of a range.
std::size_t UTF8String::clampedByteOffset(int n) const
{
    if (n <= 0)
        return 0;
    int offset = byteOffset(n);
    return offset < 0 ? m_text.size() : static_cast<std::size_t>(offset);
}

int UTF8String::charIndex(int bytePos) const
{
    if (bytePos < 0)
        return -1;
    // A position inside a character counts that character too: byte 2 of "aéb" gives 2.
    std::size_t end = std::min(static_cast<std::size_t>(bytePos), m_text.size());
    return static_cast<int>(std::count_if(m_text.begin(), m_text.begin() + static_cast<long>(end), isCharStart));
}

int UTF8String::prevCharStart(int bytePos) const
{
    if (bytePos <= 0 || m_text.empty())
        return -1;
    int pos = std::min(bytePos - 1, byteLength() - 1);
    while (pos > 0 && isContinuation(m_text[static_cast<std::size_t>(pos)]))
        --pos;
    return pos;
}

uint32_t UTF8String::decodeAt(int bytePos) const
{
    if (bytePos < 0 || bytePos >= byteLength()) {
        log("UTF8String::decodeAt: byte position %d outside a text of %d bytes\n", bytePos, byteLength());
        return 0;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_text.data()) + bytePos;
    int count = utf8SequenceLength(bytes[0]);
    // A sequence cut short, such as E2 82 at the end, would make utf8Combine() read past the text.
    if (count > byteLength() - bytePos)
        return bytes[0];
    return utf8Combine(bytes, count);
}

// Counts characters from the start of the text, but calls visit only from index from on. Some
// callers use visit to collect results and return true merely to end the walk.
template <typename Visit>
int UTF8String::findChar(int from, Visit visit) const
{
    int index = 0;
    for (int pos = 0; pos < byteLength(); ++pos) {
        if (isContinuation(m_text[static_cast<std::size_t>(pos)]))
            continue;
        if (index >= from && visit(index, decodeAt(pos)))
            return index;
        ++index;
    }
    return -1;
}

int UTF8String::indexOf(const UTF8String& text, int from) const
{
    from = std::max(from, 0);
    if (from >= length())
        return -1;
    std::size_t found = m_text.find(text.m_text, clampedByteOffset(from));
    return found == std::string::npos ? -1 : charIndex(static_cast<int>(found));
}

int UTF8String::indexOfCodePoint(uint32_t codePoint) const
{
    return findChar(0, [&](int, uint32_t c) { return c == codePoint; });
}

bool UTF8String::containsCodePoint(uint32_t codePoint) const { return indexOfCodePoint(codePoint) >= 0; }

int UTF8String::findFirstOf(int from) const
{
    return findChar(std::max(from, 0), [](int, uint32_t c) { return isSeparator(c); });
}

// Walks forward and keeps the latest hit, so findChar()'s own result is ignored. In "a b c" with
// from 2 and a blank as set, the answer is 1.
int UTF8String::findLastOf(int from, const UTF8String& set) const
{
    int last = -1;
    findChar(0, [&](int index, uint32_t c) {
        if (from >= 0 && index > from)
            return true;
        if (set.containsCodePoint(c))
            last = index;
        return false;
    });
    return last;
}

// A start of -2 with count 5 becomes start 0 with count 3. On false, begin and end are left
// untouched.
bool UTF8String::byteRange(int start, int count, std::size_t& begin, std::size_t& end) const
{
    if (start < 0) {
        count += start;
        start = 0;
    }
    if (count <= 0 || start >= length())
        return false;
    begin = clampedByteOffset(start);
    // Taking the minimum before adding keeps a huge count from overflowing the sum.
    end = clampedByteOffset(start + std::min(count, length() - start));
    return true;
}

void UTF8String::erase(int start, int count)
{
    std::size_t begin = 0, end = 0;
    if (!byteRange(start, count, begin, end))
        return;
    m_text.erase(begin, end - begin);
    m_stale = true;
}

UTF8String UTF8String::substr(int start, int count) const
{
    std::size_t begin = 0, end = 0;
    if (!byteRange(start, count, begin, end))
        return UTF8String();
    return UTF8String(m_text.substr(begin, end - begin));
}

void UTF8String::insertAt(int index, const std::string& bytes)
{
    m_text.insert(clampedByteOffset(index), bytes);
    m_stale = true;
}

bool UTF8String::replaceAll(const std::string& what, const std::string& with)
{
    // Qualified because the member of the same name hides the free function.
    if (!Vantor::replaceAll(what, m_text, with))
        return false;
    m_stale = true;
    return true;
}

void UTF8String::trim(bool both) { trimChars(blanks(), both); }

void UTF8String::trimChars(const UTF8String& set, bool both)
{
    int first = -1, last = -1;
    findChar(0, [&](int index, uint32_t c) {
        if (!set.containsCodePoint(c)) {
            if (first < 0)
                first = index;
            last = index;
        }
        // Without both, the walk ends at the first character to keep, so last must be set to the
        // end of the text afterwards.
        return !both && first >= 0;
    });
    if (first < 0) {
        *this = "";
        return;
    }
    if (!both)
        last = length() - 1;
    // Copies only when something is cut. For "  ab " this takes 2 characters from index 2, or 3
    // when both is false.
    if (first > 0 || last < length() - 1)
        *this = substr(first, last - first + 1);
}

void UTF8String::split(VtVector<UTF8String>& list, const std::string& separator, bool keepEmpty) const
{
    std::size_t start = 0;
    // An empty separator would be found at start forever, so the whole text becomes one piece
    // instead.
    if (!separator.empty()) {
        for (std::size_t found; (found = m_text.find(separator, start)) != std::string::npos;) {
            if (found > start || keepEmpty)
                list.push_back(UTF8String(m_text.substr(start, found - start)));
            start = found + separator.size();
        }
    }
    if (start < m_text.size())
        list.push_back(UTF8String(m_text.substr(start)));
}

VtVector<UTF8String> UTF8String::split(const std::string& separator) const
{
    VtVector<UTF8String> pieces;
    split(pieces, separator, true);
    return pieces;
}

UTF8String operator+(const UTF8String& a, const UTF8String& b) { return UTF8String(a.str() + b.str()); }
UTF8String operator+(const UTF8String& a, const char* b) { return UTF8String(a.str() + b); }
UTF8String operator+(const char* a, const UTF8String& b) { return UTF8String(a + b.str()); }
UTF8String operator+(const UTF8String& a, const std::string& b) { return UTF8String(a.str() + b); }
UTF8String operator+(const std::string& a, const UTF8String& b) { return UTF8String(a + b.str()); }

} // namespace Vantor
