/*
 * Reads from a block of memory, either lent by the caller or belonging to an archive item that is
 * held until destruction. The reads and moves keep m_position between 0 and m_size, so the number
 * of bytes left is never negative.
 */
#include "oldengine/io/ByteArrayInputStream.h"

#include <algorithm>
#include <cstring>

namespace io {

// A null block or a negative size gives an empty stream.
ByteArrayInputStream::ByteArrayInputStream(const char* bytes, int32_t size)
    : m_data(bytes), m_size(bytes ? std::max(size, 0) : 0)
{
}

ByteArrayInputStream::ByteArrayInputStream(const lang::String& name)
{
    lang::ResourceFile* archive = lang::ResourceFile::getGlobal();
    // Returning here leaves the default null data and zero size, so the first read already reports
    // the end.
    if (!archive)
        return;
    lang::String itemName = name.startsWith("+") ? name.substring(1) : name;
    m_item = archive->getItem(itemName, false);
    if (m_item) {
        m_data = m_item->getData();
        m_size = m_item->getSize();
    }
}

ByteArrayInputStream::~ByteArrayInputStream() { lang::release(m_item); }

int32_t ByteArrayInputStream::read(char* buffer, int32_t offset, int32_t length)
{
    // With 10 bytes in the block and the position at 8, a request for 5 copies 2; a negative
    // length copies nothing.
    int32_t count = std::clamp(length, 0, m_size - m_position);
    if (count > 0)
        std::memcpy(buffer + offset, m_data + m_position, static_cast<std::size_t>(count));
    m_position += count;
    return count;
}

int32_t ByteArrayInputStream::read()
{
    if (m_position >= m_size)
        return -1;
    return static_cast<unsigned char>(m_data[m_position++]);
}

int32_t ByteArrayInputStream::moveTo(int64_t position)
{
    int32_t before = m_position;
    // A negative move stops at the start rather than leave the block.
    m_position = static_cast<int32_t>(std::clamp<int64_t>(position, 0, m_size));
    return m_position - before;
}

// The sum is made in 64 bits so that a large n cannot overflow before moveTo clamps it.
int32_t ByteArrayInputStream::skip(int32_t n) { return moveTo(static_cast<int64_t>(m_position) + n); }

int32_t ByteArrayInputStream::seek(int32_t position) { return moveTo(position); }

bool ByteArrayInputStream::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ByteArrayInputStream") || InputStream::isInstanceOf(className);
}

} // namespace io
