#pragma once
#include <cstdint>

namespace larder2 {

// Entries of the game's sound list that more than one screen plays.
inline constexpr int32_t kNextSound = 49;
inline constexpr int32_t kShopMusic = 60;
inline constexpr int32_t kBlitzMusic = 61;

} // namespace larder2
