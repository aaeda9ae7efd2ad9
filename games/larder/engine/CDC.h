#pragma once
#include "oldengine/lang/Object.h"
#include "platform/gdi/DeviceContext.h"

namespace larder {

class Component;

// A device context: a memory one on a bitmap (an image's DIB section), or
// the window's, which draws on the frame's surface and shows it when given
// back. Gives the default font back when one was selected.
class CDC : public lang::Object {
public:
    // A memory device context drawing into the bitmap.
    explicit CDC(platform::gdi::Bitmap* target);
    // The device context of a component's window (counted while held).
    explicit CDC(Component* window);
    ~CDC() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "CDC"; }

    platform::gdi::DeviceContext& context() { return *m_context; }
    Component* window() const { return m_window; }

    // A font was selected into the context.
    bool fontSelected = false;

protected:
    // Wraps a context someone else owns.
    explicit CDC(platform::gdi::DeviceContext* borrowed);
    // Gives the window's drawing back: shows the surface.
    void releaseWindowDC();

    Component* m_window = nullptr;
    bool m_owned = true;

private:
    platform::gdi::DeviceContext* m_context;
};

} // namespace larder
