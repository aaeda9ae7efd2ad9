#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>

namespace larder_shared {

// One row of a best-times list.
struct BlitzScore {
    // Plain text for one cell: at most kNameLength characters, control
    // characters as spaces.
    lang::String name;
    // Tenths of a second; negative: no time (an empty cell).
    int32_t time = -1;
    // Kept, never shown.
    int32_t level = 0;
    // The place shown in front of the name.
    int32_t rank = 0;

    static constexpr int32_t kNameLength = 20;
    // The name as a list shows it.
    static lang::String shownName(const lang::String& name);
};

} // namespace larder_shared
