/*
 * Answers class-name checks for readers, falling back on Object.
 */
#include "oldengine/io/Reader.h"

namespace io {

bool Reader::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Reader") || Object::isInstanceOf(className);
}

} // namespace io
