// PNG pictures through libpng, read from memory.
#include "oldengine/window/ImageDecoding.h"

#include "platform/system/DebugLog.h"

#include <png.h>

#include <cstring>
#include <string>

namespace window {
namespace {

struct PngSource {
    const uint8_t* data;
    size_t length;
    size_t position;
};

// Hands libpng the bytes it asks for; a request past the end of the data is
// an error (a truncated file), never a read beyond the buffer.
void readFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (source->length - source->position < count)
        png_error(png, "data cut short");
    std::memcpy(out, source->data + source->position, count);
    source->position += count;
}

void logMessage(const char* kind, png_const_charp message)
{
    platform::debugLog(std::string("PNG decoder: ") + kind + message);
}

[[noreturn]] void onError(png_structp png, png_const_charp message)
{
    logMessage("", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp message) { logMessage("warning: ", message); }

// Rows of 1-4 channels (grey, grey + alpha, blue green red, blue green red
// alpha after the BGR transform) as 32-bit pixels.
void convertRows(const std::vector<uint8_t>& raw, size_t rowBytes, int channels, DecodedImage& out)
{
    const size_t w = size_t(out.width);
    for (size_t y = 0; y < size_t(out.height); ++y) {
        const uint8_t* in = raw.data() + y * rowBytes;
        uint32_t* px = out.pixels.data() + y * w;
        for (size_t x = 0; x < w; ++x, in += channels) {
            switch (channels) {
            case 1: px[x] = 0xFF000000u | in[0] * 0x010101u; break;
            case 2: px[x] = uint32_t(in[1]) << 24 | in[0] * 0x010101u; break;
            case 3: px[x] = 0xFF000000u | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0]; break;
            default: px[x] = uint32_t(in[3]) << 24 | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0]; break;
            }
        }
    }
}

// The libpng calls between setjmp and the end. Everything that must survive
// a long jump lives in `out`, `raw` and `rows`, which the caller owns.
bool readPng(png_structp png, png_infop info, bool sizeOnly, DecodedImage& out, std::vector<uint8_t>& raw,
             std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, maxImagePixels, maxImagePixels);
    png_read_info(png, info);
    const size_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (!isImageSizeAccepted(w, h))
        png_error(png, "picture size out of range");
    out.width = int(w);
    out.height = int(h);
    if (sizeOnly)
        return true;

    png_set_strip_16(png);
    png_set_expand(png);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    if (channels < 1 || channels > 4 || rowBytes < w * size_t(channels))
        png_error(png, "unexpected pixel layout");
    raw.resize(rowBytes * h);
    rows.resize(h);
    for (size_t y = 0; y < h; ++y)
        rows[y] = raw.data() + y * rowBytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);

    out.pixels.resize(w * h);
    convertRows(raw, rowBytes, channels, out);
    out.hasAlpha = channels == 4;
    return true;
}

} // namespace

DecodedImage::Result decodePng(const uint8_t* data, size_t length, bool sizeOnly, DecodedImage& out)
{
    out = DecodedImage();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        platform::debugLog("PNG decoder: out of memory");
        return DecodedImage::Failed;
    }
    PngSource source{data, data ? length : 0, 0};
    png_set_read_fn(png, &source, readFromMemory);
    std::vector<uint8_t> raw;
    std::vector<png_bytep> rows;
    const bool ok = readPng(png, info, sizeOnly, out, raw, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        out = DecodedImage();
        return DecodedImage::Failed;
    }
    return sizeOnly ? DecodedImage::SizeOnly : DecodedImage::Decoded;
}

} // namespace window
