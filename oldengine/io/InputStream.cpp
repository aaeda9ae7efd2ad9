/*
 * Answers class-name checks for input streams, falling back on Object.
 */
#include "oldengine/io/InputStream.h"

namespace io {

bool InputStream::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "InputStream") || Object::isInstanceOf(className);
}

} // namespace io
