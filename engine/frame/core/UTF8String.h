#pragma once
#include "engine/frame/core/VtVector.h"

#include <cstdint>
#include <string>

namespace Vantor {

// A UTF-8 byte string that knows how many characters it holds. Positions and
// counts are in characters unless a name says bytes. A character starts at
// every byte that is not a continuation byte (0x80-0xBF), so damaged text is
// still counted and cut consistently. The count is cached and recounted only
// after a change.
class UTF8String {
public:
    UTF8String() = default;
    UTF8String(const std::string& text);
    UTF8String(std::string&& text);
    UTF8String(const char* text);
    UTF8String& operator=(const char* text);
    UTF8String& operator=(const std::string& text);

    const std::string& str() const { return m_text; }
    const char* c_str() const { return m_text.c_str(); }
    bool empty() const { return m_text.empty(); }
    int byteLength() const { return static_cast<int>(m_text.size()); }

    UTF8String& append(uint32_t codePoint);
    UTF8String& append(const std::string& bytes);
    UTF8String& operator+=(const UTF8String& other) { return append(other.m_text); }

    int length() const;
    // Byte position of character n; -1 when n is not a character of the text.
    int byteOffset(int n) const;
    // Number of characters that start before the byte position; -1 for -1.
    int charIndex(int bytePos) const;
    // Start of the character before the byte position; -1 at position 0.
    int prevCharStart(int bytePos) const;
    // Code point of the sequence at the byte position. The continuation bytes
    // are not checked; a lone continuation byte, an invalid lead byte or a
    // sequence cut off by the end of the text gives the byte's own value.
    // A position outside the text is logged and gives 0.
    uint32_t decodeAt(int bytePos) const;

    int indexOf(const UTF8String& text, int from = 0) const;
    int indexOfCodePoint(uint32_t codePoint) const;
    // First word separator (tab, ".", "," or space) at or after from; -1.
    int findFirstOf(int from) const;
    // Last character at or before from (-1: the last one) that is in set; -1.
    int findLastOf(int from, const UTF8String& set) const;

    // A negative start shortens count by as much and starts at 0; count is
    // cut at the end of the text.
    void erase(int start, int count);
    UTF8String substr(int start, int count) const;
    // Inserts before character index (clamped to the text).
    void insertAt(int index, const std::string& bytes);
    // True when anything was replaced. An empty what changes nothing.
    bool replaceAll(const std::string& what, const std::string& with);
    // Removes space, tab, U+2002 and U+00A0 at the start (and at the end
    // when both is true).
    void trim(bool both = true);
    void trimChars(const UTF8String& set, bool both = true);
    // Appends the pieces between separators to list. Empty pieces are kept
    // only with keepEmpty; the piece after the last separator only when not
    // empty.
    void split(VtVector<UTF8String>& list, const std::string& separator, bool keepEmpty) const;
    // The pieces between separators, empty ones kept.
    VtVector<UTF8String> split(const std::string& separator) const;

    bool operator==(const UTF8String& other) const { return m_text == other.m_text; }
    bool operator<(const UTF8String& other) const { return m_text < other.m_text; }

private:
    bool containsCodePoint(uint32_t codePoint) const;
    // Walks the characters from index from on with their code points; the
    // index of the first for which visit(index, codePoint) is true, or -1.
    template <typename Visit>
    int findChar(int from, Visit visit) const;
    // The bytes of count characters from start, clamped as erase says;
    // false when that leaves nothing.
    bool byteRange(int start, int count, std::size_t& begin, std::size_t& end) const;
    // Byte position of character n, clamped to [0, size].
    std::size_t clampedByteOffset(int n) const;

    std::string m_text;
    mutable bool m_stale = false;
    mutable int m_count = 0;
};

UTF8String operator+(const UTF8String& a, const UTF8String& b);
UTF8String operator+(const UTF8String& a, const char* b);
UTF8String operator+(const char* a, const UTF8String& b);
UTF8String operator+(const UTF8String& a, const std::string& b);
UTF8String operator+(const std::string& a, const UTF8String& b);

} // namespace Vantor
