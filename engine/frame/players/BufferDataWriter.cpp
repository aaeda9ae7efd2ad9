/*
 * Appends each block after the bytes already held and reports the whole length as written.
 */
#include "engine/frame/players/BufferDataWriter.h"

namespace Vantor {

std::size_t BufferDataWriter::write(const char* bytes, std::size_t length)
{
    reserve(size() + length);
    for (std::size_t i = 0; i < length; ++i)
        push_back(bytes[i]);
    return length;
}

} // namespace Vantor
