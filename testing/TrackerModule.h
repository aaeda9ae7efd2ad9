#pragma once
#include <vector>

namespace testing_support {

// The smallest four-channel ProTracker module: one sample of a square wave
// and one pattern whose first row plays it.
std::vector<unsigned char> tinyModule();
// The same pattern played at the slowest pace a module has (31 ticks a row
// at 32 beats a minute, 155 s a pattern) once for each of `orders` song
// positions, up to 128: about 5.5 hours at the most, in about 2 KB.
std::vector<unsigned char> slowModule(int orders);

} // namespace testing_support
