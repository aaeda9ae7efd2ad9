/*
 * Answers class-name checks for exceptions, trying the own name before Object's.
 */
#include "oldengine/lang/Exception.h"

namespace lang {

bool Exception::isInstanceOf(const char* className) const
{
    return isClassName(className, "Exception") || Object::isInstanceOf(className);
}

} // namespace lang
