#pragma once
#include "oldengine/lang/ObjectI.h"

namespace lang {

// Something a thread can run. A class implements it beside its Object base and
// answers the object operations with that base's.
class Runnable : public virtual ObjectI {
public:
    virtual void run() = 0;

    bool isInstanceOf(const char* className) const override { return isClassName(className, "Runnable"); }
    const char* getClassName() const override { return "Runnable"; }

protected:
    ~Runnable() = default;
};

} // namespace lang
