#include "platform/codec/PixelRows.h"

#include "platform/system/DebugLog.h"

#include <string>

namespace platform {

bool isDecodableSize(const char* decoder, std::uint64_t width, std::uint64_t height)
{
    if (width * height <= kMaxPicturePixels)
        return true;
    debugLog(std::string(decoder) + ": a picture of " + std::to_string(width) + " x " + std::to_string(height)
             + " pixels is more than any game shows; refused");
    return false;
}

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
