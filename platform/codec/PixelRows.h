#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// count pixels of 8-bit channels, red, green, blue, with alpha first when
// channels is 4, as 0xAARRGGBB values (alpha 0xFF without an alpha channel).
void channelsToArgb(const std::uint8_t* in, int channels, std::size_t count, std::uint32_t* out);

} // namespace platform
