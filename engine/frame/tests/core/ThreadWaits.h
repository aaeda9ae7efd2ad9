#pragma once
#include <cstdint>

namespace frame_test {

// Bound for waits on another thread (a worker, a request thread), which the
// fake clock cannot drive; a passing test is done long before it.
constexpr uint64_t kGenerousMs = 5000;

} // namespace frame_test
