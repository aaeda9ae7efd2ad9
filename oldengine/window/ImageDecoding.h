#pragma once
#include "platform/codec/PixelRows.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lang {
class String;
}

namespace window {

// No picture of the games comes near this many pixels; a file that claims
// more is damaged, and refusing it keeps a bad file from exhausting memory
// (and width x height x 4 from overflowing). The PNG and JPEG readers
// refuse the same.
constexpr size_t maxImagePixels = platform::kMaxPicturePixels;

// What a decoder makes of a picture: its size and, unless only the size was
// asked for, its pixels (0xAARRGGBB, rows top-down and packed).
struct DecodedImage {
    enum Result { Failed = 0, Decoded = 1, SizeOnly = 2 };
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<uint32_t> pixels;
};

// The decoders by content. Damaged data fails with a trace line; a decoder
// never reads outside the bytes given. With sizeOnly only the header is read.
DecodedImage::Result decodePng(const uint8_t* data, size_t length, bool sizeOnly, DecodedImage& out);
DecodedImage::Result decodeJpeg(const uint8_t* data, size_t length, bool sizeOnly, DecodedImage& out);

// Picks the decoder by the bytes: a GIF header, the PNG signature, anything
// else JPEG. The caller makes sure there are at least 7 bytes.
DecodedImage::Result decodeImage(const uint8_t* data, size_t length, bool sizeOnly, DecodedImage& out);

// Lays the mask over the pixels repeatedly from the top-left corner: each
// pixel's alpha becomes 255 minus the mask pixel's blue, its colour stays.
// The mask must have pixels (mask width and height above 0).
void applyMaskPixels(uint32_t* pixels, int32_t width, int32_t height, const uint32_t* mask, int32_t maskWidth,
                     int32_t maskHeight);

// A name "picture|mask" masks the picture, and the mask's own name is read
// the same way, one load inside the other. A name with more masks than
// this fails to load, so that no name nests loads without end.
constexpr int32_t kMaxMasks = 8;
bool hasTooManyMasks(const char* name);

// The whole file, read through a file stream into a buffer that doubles
// whenever it fills. A failing read throws the stream's exception.
std::vector<uint8_t> readWholeFile(const std::string& path);

// Hands the bytes of a picture by name to use: "+" and an item of the global
// archive, or else a file resolved inside the program's folder. False, with
// why it could not be read, when there are none.
bool readNamedImage(const lang::String& name, const std::function<void(const uint8_t*, size_t)>& use, std::string& why);

// True when the size is one the decoders accept.
inline bool isImageSizeAccepted(size_t width, size_t height)
{
    return width > 0 && height > 0 && width <= maxImagePixels && height <= maxImagePixels
        && width * height <= maxImagePixels;
}

} // namespace window
