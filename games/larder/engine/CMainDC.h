#pragma once
#include "games/larder/engine/CDC.h"
#include "platform/gdi/Bitmap.h"

namespace larder {

// The screen's device context, for measuring text: a context without a
// visible surface.
class CMainDC : public CDC {
public:
    CMainDC() : CDC(screen()) {}
    const char* getClassName() const override { return "CMainDC"; }

private:
    static platform::gdi::Bitmap* screen()
    {
        static platform::gdi::Bitmap pixel(1, 1);
        return &pixel;
    }
};

} // namespace larder
