#pragma once
#include "oldengine/lang/Object.h"
#include "platform/gdi/DeviceContext.h"

namespace window {

// The owner of one device context that draws into a bitmap (a window's
// surface or an image's DIB section).
class CDCWin32 : public lang::Object {
public:
    explicit CDCWin32(platform::gdi::Bitmap* target) : m_context(target) {}

    platform::gdi::DeviceContext& context() { return m_context; }

    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "CDCWin32") || Object::isInstanceOf(className);
    }
    const char* getClassName() const override { return "CDCWin32"; }

    // A font was selected into the context (by a graphics' setFont).
    bool fontSelected = false;

private:
    platform::gdi::DeviceContext m_context;
};

} // namespace window
