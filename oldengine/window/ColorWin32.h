#pragma once
#include "oldengine/util/ColorBase.h"

namespace window {

// The colour as the window layer keeps it: the drawing state's colours and
// the sprites' colour balances.
class ColorWin32 : public util::ColorBase {
public:
    using ColorBase::ColorBase;
    explicit ColorWin32(const ColorBase& other) : ColorBase(other.argb) {}

    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "ColorWin32") || ColorBase::isInstanceOf(className);
    }
    const char* getClassName() const override { return "ColorWin32"; }
};

} // namespace window
