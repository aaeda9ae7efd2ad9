#pragma once
#include <string>

namespace nookery_shared {

// The number of a message of the family `prefix` ("START_BLITZ_12"): the
// message with every occurrence of the prefix removed, read as an integer
// (so text before the prefix leaves 0: "xSTART_BLITZ_3" reads "x3"); 0
// when the prefix is not there.
int messageNumber(const std::string& message, const std::string& prefix);

} // namespace nookery_shared
