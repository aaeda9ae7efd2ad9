#include "platform/codec/PixelRows.h"

namespace platform {

void channelsToArgb(const std::uint8_t* in, int channels, std::size_t count, std::uint32_t* out)
{
    // One loop per layout: this runs for every pixel of every picture.
    if (channels == 4) {
        for (std::size_t i = 0; i < count; ++i, in += 4)
            out[i] = std::uint32_t(in[0]) << 24 | std::uint32_t(in[1]) << 16 | std::uint32_t(in[2]) << 8 | in[3];
    } else {
        for (std::size_t i = 0; i < count; ++i, in += 3)
            out[i] = 0xFF000000u | std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
    }
}

} // namespace platform
