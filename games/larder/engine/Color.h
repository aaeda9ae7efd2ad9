#pragma once
#include "oldengine/lang/Object.h"

#include <cstdint>

namespace larder {

// One colour, 0xAARRGGBB.
class Color : public lang::Object {
public:
    Color() = default;
    explicit Color(uint32_t argb) : value(argb) {}
    Color(int32_t red, int32_t green, int32_t blue)
        : value(0xFF000000u | uint32_t(red & 0xFF) << 16 | uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF))
    {
    }
    // An RGB value 0xRRGGBB; the alpha is always full.
    static Color fromRgb(uint32_t rgb) { return Color(rgb | 0xFF000000u); }

    // Colours are values: two are equal when both are colours of the same
    // packed value.
    bool equals(const lang::Object* other) const override
    {
        const auto* colour = dynamic_cast<const Color*>(other);
        return colour && colour->value == value;
    }

    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "Color") || Object::isInstanceOf(className);
    }
    const char* getClassName() const override { return "Color"; }

    uint32_t value = 0;
};

} // namespace larder
