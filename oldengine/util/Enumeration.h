#pragma once
#include "oldengine/lang/Object.h"

namespace util {

// A walk over the items of a container.
class Enumeration : public lang::Object {
public:
    virtual bool hasMoreElements() = 0;
    // The next item without a reference; null once the walk is over.
    virtual lang::Object* nextElement() = 0;
};

} // namespace util
