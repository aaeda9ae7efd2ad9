/*
 * Serves reads from a chunk of bytes fetched ahead from the wrapped reader. The bytes from
 * m_position up to m_filled are fetched but not yet handed out, and fill() asks the source for
 * more once they run out. Because the source stands ahead of the caller by that many bytes, reset
 * and skip have to account for them.
 */
#include "oldengine/io/BufferedReader.h"

#include "oldengine/lang/Array.h"

#include <algorithm>
#include <cstring>

namespace io {

BufferedReader::BufferedReader(Reader* reader) : m_reader(reader) { m_reader->addRef(); }

BufferedReader::~BufferedReader()
{
    m_reader->close();
    m_reader->release();
}

bool BufferedReader::fill()
{
    if (m_position < m_filled)
        return true;
    m_position = 0;
    // A source that answers more than it was asked for must not make the
    // chunk look longer than it is.
    m_filled = std::clamp(m_reader->read(m_chunk, 0, kChunkSize), 0, kChunkSize);
    return m_filled > 0;
}

int32_t BufferedReader::read()
{
    if (!fill())
        return -1;
    // Without the cast, a byte of 0xFF could come out as -1 where char is signed and look like the
    // end.
    return static_cast<unsigned char>(m_chunk[m_position++]);
}

int32_t BufferedReader::read(char* buffer, int32_t offset, int32_t length)
{
    int32_t copied = 0;
    // A request longer than the chunk takes several rounds; when the source ends early, the
    // shorter count is returned, 0 if nothing was left.
    while (copied < length && fill()) {
        int32_t step = std::min(length - copied, m_filled - m_position);
        std::memcpy(buffer + offset + copied, m_chunk + m_position, static_cast<std::size_t>(step));
        m_position += step;
        copied += step;
    }
    return copied;
}

int32_t BufferedReader::read(lang::ByteArray& array)
{
    return read(reinterpret_cast<char*>(array.data()), 0, array.length());
}

void BufferedReader::reset()
{
    m_filled = m_position = 0;
    m_reader->reset();
}

int32_t BufferedReader::skip(int32_t n)
{
    int32_t buffered = m_filled - m_position;
    // A negative n can step back inside the chunk. Otherwise the source moves by what the chunk
    // does not cover: with 24 bytes left, skip(100) moves it 76 and returns 100 if it manages them
    // all.
    if (n <= buffered && m_position + n >= 0) {
        m_position += n;
        return n;
    }
    // The bytes left in the chunk count as skipped too.
    m_filled = m_position = 0;
    return buffered + m_reader->skip(n - buffered);
}

bool BufferedReader::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "BufferedReader") || Reader::isInstanceOf(className);
}

} // namespace io
