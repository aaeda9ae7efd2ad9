/*
 * Encodes pixels as a PNG file held in a string. The 0xAARRGGBB entry point reorders its words
 * into RGBA bytes and passes them to encodePng, which owns the libpng structures and the buffers.
 * The calls into libpng's writing steps sit in one helper, in the order libpng needs: header,
 * palette, rows, end. An error there jumps back into the helper, which returns false, and the
 * caller then frees the structures and returns an empty string.
 */
#include "platform/codec/PngWriter.h"

#include <png.h>

namespace platform {
namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// The output is a string in memory, so nothing waits to be flushed. A null pointer in its place
// would select libpng's own flush, which takes the io pointer for a FILE.
void flushNothing(png_structp) {}

struct ColourType {
    int libpng;
    int samples;
};

ColourType colourType(PngColour colour)
{
    switch (colour) {
    case PngColour::Grey: return {PNG_COLOR_TYPE_GRAY, 1};
    case PngColour::GreyAlpha: return {PNG_COLOR_TYPE_GRAY_ALPHA, 2};
    case PngColour::Rgb: return {PNG_COLOR_TYPE_RGB, 3};
    case PngColour::Palette: return {PNG_COLOR_TYPE_PALETTE, 1};
    case PngColour::Rgba: break;
    }
    // Rgba leaves the switch and lands here.
    return {PNG_COLOR_TYPE_RGB_ALPHA, 4};
}

// The libpng calls between setjmp and the end; everything that must survive
// a long jump is made by the caller.
bool write(png_structp png, png_infop info, const PngPicture& picture, std::vector<png_color>& entries,
           std::vector<png_byte>& alphas, std::vector<png_bytep>& rows, std::string& out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const ColourType type = colourType(picture.colour);
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), picture.depth, type.libpng,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (picture.colour == PngColour::Palette) {
        for (std::uint32_t colour : picture.palette) {
            // An entry 0x80FF4020 becomes red FF, green 40, blue 20, with 80 kept apart in alphas
            // at the same index.
            entries.push_back({png_byte(colour >> 16), png_byte(colour >> 8), png_byte(colour)});
            alphas.push_back(png_byte(colour >> 24));
        }
        png_set_PLTE(png, info, entries.data(), int(entries.size()));
        if (picture.paletteAlpha)
            png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    }
    png_write_info(png, info);
    // The caller gives each sample a whole byte; libpng packs them, eight to a byte at depth 1.
    if (picture.depth < 8)
        png_set_packing(png);
    // This is the caller's layout, not the file's: ten Rgb pixels at depth 16 take 10 * 3 * 2 = 60
    // bytes, and ten Grey ones at depth 4 take 10, not 5.
    const std::size_t rowBytes = std::size_t(picture.width) * type.samples * (picture.depth == 16 ? 2 : 1);
    rows.resize(std::size_t(picture.height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = const_cast<png_bytep>(picture.samples + y * rowBytes);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

} // namespace

std::string encodePng(const PngPicture& picture)
{
    if (!picture.samples || picture.width <= 0 || picture.height <= 0)
        return {};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // These live here, not in the helper, so that a long jump skips none of their destructors.
    std::string out;
    std::vector<png_color> entries;
    std::vector<png_byte> alphas;
    std::vector<png_bytep> rows;
    const bool written = write(png, info, picture, entries, alphas, rows, out);
    png_destroy_write_struct(&png, &info);
    // After a failure, out may already hold the start of a file, so it is dropped.
    return written ? out : std::string();
}

std::string encodeArgbPng(const std::uint32_t* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0)
        return {};
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t(width) * std::size_t(height) * 4);
    for (std::size_t i = 0, n = std::size_t(width) * std::size_t(height); i < n; ++i) {
        const std::uint32_t p = pixels[i];
        rgba.insert(rgba.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), std::uint8_t(p >> 24)});
    }
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    picture.samples = rgba.data();
    return encodePng(picture);
}

} // namespace platform
