#pragma once
#include "oldengine/lang/Object.h"

#include <cstdint>

namespace larder {

// A position in pixels.
class Point : public lang::Object {
public:
    Point() = default;
    Point(int32_t px, int32_t py) : x(px), y(py) {}

    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "Point") || Object::isInstanceOf(className);
    }
    const char* getClassName() const override { return "Point"; }

    int32_t x = 0;
    int32_t y = 0;
};

} // namespace larder
