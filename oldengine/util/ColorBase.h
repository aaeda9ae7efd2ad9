#pragma once
#include "oldengine/lang/Object.h"

#include <cstdint>

namespace util {

// One packed 0xAARRGGBB colour; an alpha of 255 is opaque.
class ColorBase : public lang::Object {
public:
    ColorBase() = default;
    explicit ColorBase(uint32_t packed) : argb(packed) {}
    // Each component is taken modulo 256.
    ColorBase(int32_t red, int32_t green, int32_t blue, int32_t alpha) { setColor(red, green, blue, alpha); }

    void setColor(int32_t red, int32_t green, int32_t blue, int32_t alpha);
    // Clamped to 0-255.
    void setAlpha(int32_t alpha);

    using Object::equals; // an Object argument still compares identity
    virtual bool equals(const ColorBase* other) const;
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ColorBase"; }

    static ColorBase blue;
    static ColorBase red; // 0xCC red, not 0xFF
    static ColorBase green;
    static ColorBase black;
    static ColorBase white;
    static ColorBase orange;
    static ColorBase yellow;
    static ColorBase gray;

    uint32_t argb = 0;
};

} // namespace util
