#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace larderart {

// A GIF89a of 0xAARRGGBB pixels: up to 255 distinct colours (more are cut
// to 3-3-2 bits each) and one transparent index for alpha below 128.
std::string encodeGif(const std::vector<uint32_t>& pixels, int width, int height);

} // namespace larderart
