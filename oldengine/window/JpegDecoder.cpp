// JPEG pictures through the platform's JPEG reader.
#include "oldengine/window/ImageDecoding.h"

#include "platform/codec/JpegReader.h"
#include "platform/system/DebugLog.h"

namespace window {

// A size-only request stops after the header, so its success does not promise pixels: a CMYK file
// gives its size but fails when decoded in full.
DecodedImage::Result decodeJpeg(const uint8_t* data, size_t length, bool sizeOnly, DecodedImage& out)
{
    out = DecodedImage();
    platform::JpegReader reader(data, length, true);
    if (!reader.readHeader())
        return DecodedImage::Failed;
    // Checked before the pixel buffer is sized, because the header's numbers come from the file
    // and would otherwise set the allocation.
    if (!isImageSizeAccepted(size_t(reader.width()), size_t(reader.height()))) {
        platform::debugLog("JPEG decoder: picture size out of range");
        return DecodedImage::Failed;
    }
    if (!sizeOnly) {
        // This engine draws grey and colour pictures only: CMYK files fail.
        if (reader.isCmyk()) {
            platform::debugLog("JPEG decoder: CMYK pictures are not read");
            return DecodedImage::Failed;
        }
        out.pixels.resize(size_t(reader.width()) * size_t(reader.height()));
        if (!reader.readRows({out.pixels.data(), size_t(reader.width())})) {
            // Drops the buffer, which may be partly filled when the rows fail.
            out = DecodedImage();
            return DecodedImage::Failed;
        }
    }
    // Reached only on success, so a failure never reports a size.
    out.width = reader.width();
    out.height = reader.height();
    return sizeOnly ? DecodedImage::SizeOnly : DecodedImage::Decoded;
}

} // namespace window
