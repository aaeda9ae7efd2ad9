#pragma once
#include "games/larder/engine/CDC.h"

namespace larder {

// The device context of a paint request: the window's; the end of the
// paint shows the surface.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(Component* window) : CDC(window) {}
    const char* getClassName() const override { return "CPaintDC"; }
};

} // namespace larder
