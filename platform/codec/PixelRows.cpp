/*
 * Compares a picture's pixel count with the limit both readers share, and logs a refusal under the
 * name of the decoder that asked.
 */
#include "platform/codec/PixelRows.h"

#include "platform/system/DebugLog.h"

#include <string>

namespace platform {

bool isDecodableSize(const char* decoder, std::uint64_t width, std::uint64_t height)
{
    // The sides arrive as 64-bit values, so multiplying two 32-bit sides cannot wrap round to a
    // small count.
    if (width * height <= kMaxPicturePixels)
        return true;
    debugLog(std::string(decoder) + ": a picture of " + std::to_string(width) + " x " + std::to_string(height)
             + " pixels is more than any game shows; refused");
    return false;
}

} // namespace platform
