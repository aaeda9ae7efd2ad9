/*
 * Walks UTF-8 text one character at a time. The byte offset and the character index move together,
 * and each move ends by decoding the character it landed on; past the end that is 0. Characters
 * vary in length, so seek and count step from the start.
 */
#include "engine/media/font/UTF8Iterator.h"

#include "engine/frame/core/TextUtils.h"

#include <algorithm>

namespace Vantor {

std::size_t UTF8Iterator::sequenceLength(std::size_t offset) const
{
    const auto length = static_cast<std::size_t>(utf8SequenceLength(static_cast<unsigned char>((*m_text)[offset])));
    // A sequence cut off by the end is shortened: a three-byte lead with one byte left gives 1, so
    // the offset lands exactly on the size.
    return std::min(length, m_text->size() - offset);
}

std::uint32_t UTF8Iterator::decodeAt(std::size_t offset) const
{
    if (offset >= m_text->size())
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_text->data() + offset);
    return utf8Combine(bytes, static_cast<int>(sequenceLength(offset)));
}

void UTF8Iterator::seek(int n)
{
    m_offset = 0;
    m_index = 0;
    for (int i = 0; i < n && !atEnd(); ++i) {
        m_offset += sequenceLength(m_offset);
        ++m_index;
    }
    decode();
}

void UTF8Iterator::next()
{
    if (atEnd())
        return;
    m_offset += sequenceLength(m_offset);
    ++m_index;
    decode();
}

std::uint32_t UTF8Iterator::peekNext() const
{
    if (atEnd())
        return 0;
    return decodeAt(m_offset + sequenceLength(m_offset));
}

int UTF8Iterator::count(const std::string& text)
{
    UTF8Iterator it(text);
    while (!it.atEnd())
        it.next();
    return it.index();
}

} // namespace Vantor
