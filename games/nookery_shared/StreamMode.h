#pragma once

namespace nookery_shared {

// The stream modes both games start and cross-fade their music with: a
// stream that loops, and one that plays once.
inline constexpr int kLoopedStream = 306;
inline constexpr int kPlayedOnceStream = 304;

} // namespace nookery_shared
