/*
 * Holds a width and a height as a plain pair that starts at 0 by 0 and keeps the numbers it is
 * given, negative ones included.
 */
#pragma once
#include "oldengine/lang/Object.h"

#include <cstdint>

namespace util {

class Dimension : public lang::Object {
public:
    Dimension() = default;
    Dimension(int32_t w, int32_t h) : width(w), height(h) {}

    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "Dimension") || Object::isInstanceOf(className);
    }
    const char* getClassName() const override { return "Dimension"; }

    int32_t width = 0;
    int32_t height = 0;
};

} // namespace util
