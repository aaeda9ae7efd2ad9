#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>

namespace larder_shared {

// The texts of a shop day's result pages, from the resource strings.

// The text under key with every "%" replaced by the customers served.
lang::String servedText(const lang::String& key, int32_t served);
// A passed day's text: shop's "RCText" + shop with "%" the customers served
// and "^" the name of the medal 1-3 they earned.
lang::String passedDayText(int32_t shop, int32_t served);

} // namespace larder_shared
