// PNG pictures through the platform's PNG reader.
#include "oldengine/window/ImageDecoding.h"

#include "platform/codec/PngReader.h"
#include "platform/system/DebugLog.h"

namespace window {

// Works in stages: header, size check, then pixels unless only the size is asked for. The alpha
// flag is set only with the pixels, so a size-only answer leaves it at its default.
DecodedImage::Result decodePng(const uint8_t* data, size_t length, bool sizeOnly, DecodedImage& out)
{
    out = DecodedImage();
    platform::PngReader::Options options;
    // Limits each side on its own inside the reader; the check after the header judges both sides
    // together.
    options.maxWidth = options.maxHeight = maxImagePixels;
    platform::PngReader reader(data, length, options);
    if (!reader.readHeader())
        return DecodedImage::Failed;
    // Must come before the resize, whose size is taken from the file's header.
    if (!isImageSizeAccepted(size_t(reader.width()), size_t(reader.height()))) {
        platform::debugLog("PNG decoder: picture size out of range");
        return DecodedImage::Failed;
    }
    if (!sizeOnly) {
        out.pixels.resize(size_t(reader.width()) * size_t(reader.height()));
        if (!reader.readRows({out.pixels.data(), size_t(reader.width())})) {
            // Discards rows already written, so a failed decode hands back no partial picture.
            out = DecodedImage();
            return DecodedImage::Failed;
        }
        // Grey pictures count as opaque even with an alpha channel.
        out.hasAlpha = reader.hasAlpha() && !reader.isGrey();
    }
    out.width = reader.width();
    out.height = reader.height();
    return sizeOnly ? DecodedImage::SizeOnly : DecodedImage::Decoded;
}

} // namespace window
