/*
 * Encodes pixels held in memory as a PNG returned in a string, using libpng. encodeArgbPng
 * reorders packed pixels into bytes and passes them to encodePng, which does the encoding and
 * collects the output through appendToString. Nothing is kept between calls.
 */
#include "tools/imgcompose/PngEncoder.h"

#include <png.h>

#include <vector>

namespace imgcompose {
namespace {

void appendToString(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// The output goes to memory, so there is nothing to flush.
void flushNothing(png_structp) {}

int samplesPerPixel(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    default: return 4;
    }
}

} // namespace

std::string encodePng(const uint8_t* samples, int width, int height, int colourType)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    const size_t rowBytes = size_t(width) * samplesPerPixel(colourType);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // libpng wants pointers that are not const, but writing only reads the rows.
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(samples + size_t(y) * rowBytes);
    // libpng reports errors by jumping back here. The rows are built beforehand, and what was
    // written so far is dropped for an empty string.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendToString, flushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string encodeArgbPng(const uint32_t* pixels, int width, int height)
{
    std::vector<uint8_t> rgba;
    rgba.reserve(size_t(width) * size_t(height) * 4);
    for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
        const uint32_t p = pixels[i];
        // PNG wants red, green, blue, alpha: 0x80FF2010 becomes FF 20 10 80.
        rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    }
    return encodePng(rgba.data(), width, height, PNG_COLOR_TYPE_RGB_ALPHA);
}

} // namespace imgcompose
