#pragma once
#include <cstdint>

namespace util {
class Random;
}

namespace larder4 {

// When the scenery event of a shop's level comes next, as a clock value:
// the event runs once the seconds left fall to it, so a value above the
// clock means the next clock second.
class SceneryClock {
public:
    // Set when the scenery starts, 10 steps into the level.
    static int32_t first(int32_t level, int32_t timeLeft, util::Random& random);
    // After each event; levels without events keep the current value.
    static int32_t next(int32_t level, int32_t timeLeft, int32_t current, util::Random& random);
};

} // namespace larder4
