#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>

namespace larder4 {

// The decimal number after a label's prefix (a sprite label or a message),
// 0 when there is none.
int32_t labelNumber(const lang::String& label, int32_t prefixLength);

// Whether a number taken from a label or message lies in its range; one
// outside is dropped by the caller, and the first such is logged.
bool labelNumberInRange(int32_t n, int32_t first, int32_t last, const char* what);

} // namespace larder4
