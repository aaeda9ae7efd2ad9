/*
 * Passes each call straight to the wrapped stream without a buffer of its own, so reader and
 * stream share one position.
 */
#include "oldengine/io/InputStreamReader.h"

#include "oldengine/lang/Array.h"

namespace io {

InputStreamReader::InputStreamReader(InputStream* stream) : m_stream(stream) { m_stream->addRef(); }

InputStreamReader::~InputStreamReader()
{
    // Closing comes first because release may give up the last reference to the stream.
    m_stream->close();
    m_stream->release();
}

int32_t InputStreamReader::read(char* buffer, int32_t offset, int32_t length)
{
    return m_stream->read(buffer, offset, length);
}

int32_t InputStreamReader::read(lang::ByteArray& array)
{
    return m_stream->read(reinterpret_cast<char*>(array.data()), 0, array.length());
}

bool InputStreamReader::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "InputStreamReader") || Reader::isInstanceOf(className);
}

} // namespace io
