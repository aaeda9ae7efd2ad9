#pragma once
#include <string>

namespace nookery_shared {

// The number of a message of the family `prefix` ("START_BLITZ_12"): the
// text after the prefix's first occurrence, with every other occurrence
// removed, read as an integer (what precedes the prefix is not read); 0
// when the prefix is not there.
int messageNumber(const std::string& message, const std::string& prefix);

} // namespace nookery_shared
