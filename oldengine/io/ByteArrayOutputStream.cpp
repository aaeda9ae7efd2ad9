/*
 * Appends bytes to a growing array. The other forms of write pass through the one taking a pointer
 * and a length, which makes room, copies and advances count; only the first count bytes of buffer
 * are written data.
 */
#include "oldengine/io/ByteArrayOutputStream.h"

#include "oldengine/lang/Exception.h"

#include <cstring>
#include <limits>

namespace io {

void ByteArrayOutputStream::write(int32_t byte)
{
    // Only the low eight bits are kept: 0x141 is stored as 0x41.
    char value = static_cast<char>(byte);
    write(&value, 1);
}

int32_t ByteArrayOutputStream::write(const char* bytes, int32_t length)
{
    if (length <= 0)
        return 0;
    // Subtracting from the maximum avoids the overflow that count + length could cause.
    if (length > std::numeric_limits<int32_t>::max() - count)
        throw new lang::Exception("Index out of bounds");
    if (count + length >= buffer.length())
        buffer.setLength(count + length);
    std::memcpy(buffer.data() + count, bytes, static_cast<std::size_t>(length));
    count += length;
    return length;
}

int32_t ByteArrayOutputStream::write(const lang::ByteArray& bytes)
{
    return write(reinterpret_cast<const char*>(bytes.data()), bytes.length());
}

int32_t ByteArrayOutputStream::write(const lang::String& text) { return write(text.c_str(), text.length()); }

bool ByteArrayOutputStream::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ByteArrayOutputStream") || OutputStream::isInstanceOf(className);
}

} // namespace io
