#pragma once
#include <cstdint>
#include <string>

namespace Vantor {

// Walks the characters of a UTF-8 text for layout. The length of a sequence
// comes from its lead byte alone (continuation bytes are not checked), so a
// damaged text still steps forward one character at a time and never reads
// past its end: a sequence cut off by the end is read as the bytes there are.
class UTF8Iterator {
public:
    explicit UTF8Iterator(const std::string& text) : m_text(&text) { decode(); }

    // Placed at character n (counted from the start; n <= 0 stays at the first).
    void seek(int n);
    void next();
    bool atEnd() const { return m_offset >= m_text->size(); }
    std::size_t byteOffset() const { return m_offset; }
    int index() const { return m_index; }
    // The current code point; 0 past the end.
    std::uint32_t codePoint() const { return m_codePoint; }
    // Whether another character follows the current one.
    bool hasNext() const { return !atEnd() && m_offset + sequenceLength(m_offset) < m_text->size(); }
    // The code point of the character after the current one; 0 when none.
    std::uint32_t peekNext() const;

    // The number of characters as this iterator counts them.
    static int count(const std::string& text);

private:
    std::size_t sequenceLength(std::size_t offset) const;
    std::uint32_t decodeAt(std::size_t offset) const;
    void decode() { m_codePoint = decodeAt(m_offset); }

    const std::string* m_text;
    std::size_t m_offset = 0;
    int m_index = 0;
    std::uint32_t m_codePoint = 0;
};

} // namespace Vantor
