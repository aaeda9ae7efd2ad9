// Feeds arbitrary bytes to the GIF decoder, for the size and for the pixels.
#include "oldengine/window/GifDecoder.h"
#include "oldengine/window/ImageDecoding.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    window::GifDecoder decoder;
    // A size alone is answered only when a picture of it may be made.
    if (decoder.decode(data, size, true) == window::GifDecoder::SizeOnly
        && !window::isImageSizeAccepted(static_cast<size_t>(decoder.width()), static_cast<size_t>(decoder.height())))
        __builtin_trap();
    if (decoder.decode(data, size) == window::GifDecoder::Decoded
        && decoder.pixels().size() != static_cast<size_t>(decoder.width()) * decoder.height())
        __builtin_trap();
    return 0;
}
