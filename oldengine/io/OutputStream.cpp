/*
 * Answers class-name checks for output streams, falling back on Object.
 */
#include "oldengine/io/OutputStream.h"

namespace io {

bool OutputStream::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "OutputStream") || Object::isInstanceOf(className);
}

} // namespace io
