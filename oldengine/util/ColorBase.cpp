/*
 * Packs colour components into one 32-bit value and defines the shared named colours, which are
 * ordinary changeable objects: setting one alters it for all its users.
 */
#include "oldengine/util/ColorBase.h"

#include <algorithm>

namespace util {

ColorBase ColorBase::blue(0xFF0000FFu);
ColorBase ColorBase::red(0xFFCC0000u);
ColorBase ColorBase::green(0xFF00FF00u);
ColorBase ColorBase::black(0xFF000000u);
ColorBase ColorBase::white(0xFFFFFFFFu);
ColorBase ColorBase::orange(0xFFFF6600u);
ColorBase ColorBase::yellow(0xFFFFFF00u);
ColorBase ColorBase::gray(0xFF808080u);

void ColorBase::setColor(int32_t red, int32_t green, int32_t blue, int32_t alpha)
{
    // Keeps the low eight bits, so 256 becomes 0 and -1 becomes 255.
    const auto byte = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFFu; };
    argb = byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

void ColorBase::setAlpha(int32_t alpha)
{
    // Limits where setColor wraps: 300 gives 255, not 44.
    argb = (argb & 0x00FFFFFFu) | static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24;
}

bool ColorBase::equals(const ColorBase* other) const
{
    return other && other->isInstanceOf("ColorBase") && other->argb == argb;
}

bool ColorBase::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ColorBase") || Object::isInstanceOf(className);
}

} // namespace util
