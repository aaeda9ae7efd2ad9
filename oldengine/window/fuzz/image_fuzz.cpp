// Feeds arbitrary bytes to the PNG and JPEG decoders (size and pixels) and to
// an image decoding them by content.
#include "oldengine/window/ImageDecoding.h"
#include "oldengine/window/ImageWin32.h"

#include <cstddef>
#include <cstdint>

namespace {

void check(const window::DecodedImage& image, window::DecodedImage::Result result)
{
    if (result == window::DecodedImage::Decoded
        && image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    window::DecodedImage image;
    for (bool sizeOnly : {true, false}) {
        check(image, window::decodePng(data, size, sizeOnly, image));
        check(image, window::decodeJpeg(data, size, sizeOnly, image));
    }
    auto* byContent = new window::ImageWin32(data, static_cast<int32_t>(size));
    byContent->release();
    return 0;
}
