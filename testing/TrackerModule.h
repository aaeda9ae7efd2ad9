#pragma once
#include <vector>

namespace testing_support {

// The smallest four-channel ProTracker module: one sample of a square wave
// and one pattern whose first row plays it.
std::vector<unsigned char> tinyModule();

} // namespace testing_support
