#pragma once
#include "games/larder/engine/CDC.h"

namespace larder {

// A device context someone else owns and gives back (the one of an erase
// request); releases nothing.
class CTempDC : public CDC {
public:
    explicit CTempDC(platform::gdi::DeviceContext* borrowed) : CDC(borrowed) {}
    const char* getClassName() const override { return "CTempDC"; }
};

} // namespace larder
