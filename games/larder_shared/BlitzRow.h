#pragma once
#include <cstdint>
#include <span>

namespace larder_shared {

// One shop's best blitz times: ascending, -1 for an empty place.
class BlitzRow {
public:
    // Puts the time before the first place that is empty or holds a larger
    // time (an equal time stays in front), moving the places behind down by
    // one and dropping the last. Answers the place taken, or -1 when every
    // place holds a time no larger, in which case nothing changes.
    static int32_t insert(std::span<int32_t> row, int32_t time);
};

} // namespace larder_shared
