#include "testing/ImageFiles.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>

namespace testing_support {
namespace {

std::uint8_t channel(std::uint32_t argb, int shift) { return static_cast<std::uint8_t>(argb >> shift); }

void appendBytes(png_structp png, png_bytep data, png_size_t size)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void flush(png_structp) {}

} // namespace

std::string makePng(int width, int height, const std::vector<std::uint32_t>& argb, PngLayout layout)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
        std::abort();
    png_set_write_fn(png, &out, appendBytes, flush);
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    int depth = 8;
    int bytesPerPixel = 4;
    switch (layout) {
    case PngLayout::Grey8:
        colourType = PNG_COLOR_TYPE_GRAY;
        bytesPerPixel = 1;
        break;
    case PngLayout::Grey2:
        colourType = PNG_COLOR_TYPE_GRAY;
        depth = 2;
        bytesPerPixel = 1;
        break;
    case PngLayout::Grey16:
        colourType = PNG_COLOR_TYPE_GRAY;
        depth = 16;
        bytesPerPixel = 2;
        break;
    case PngLayout::GreyAlpha:
        colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
        bytesPerPixel = 2;
        break;
    case PngLayout::Palette:
    case PngLayout::PaletteTrns:
        colourType = PNG_COLOR_TYPE_PALETTE;
        bytesPerPixel = 1;
        break;
    case PngLayout::Rgb:
        colourType = PNG_COLOR_TYPE_RGB;
        bytesPerPixel = 3;
        break;
    case PngLayout::Rgb16:
        colourType = PNG_COLOR_TYPE_RGB;
        depth = 16;
        bytesPerPixel = 6;
        break;
    case PngLayout::Rgba: break;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<std::uint32_t> palette;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        for (std::uint32_t pixel : argb) {
            if (std::find(palette.begin(), palette.end(), pixel) == palette.end())
                palette.push_back(pixel);
        }
        std::vector<png_color> entries;
        std::vector<png_byte> alphas;
        for (std::uint32_t pixel : palette) {
            entries.push_back({channel(pixel, 16), channel(pixel, 8), channel(pixel, 0)});
            alphas.push_back(channel(pixel, 24));
        }
        png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
        if (layout == PngLayout::PaletteTrns)
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    }
    png_write_info(png, info);
    if (depth < 8)
        png_set_packing(png);
    std::vector<png_byte> row(static_cast<std::size_t>(width) * bytesPerPixel);
    for (int y = 0; y < height; ++y) {
        png_bytep out8 = row.data();
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = argb[static_cast<std::size_t>(y) * width + x];
            const std::uint8_t a = channel(p, 24), r = channel(p, 16), g = channel(p, 8), b = channel(p, 0);
            switch (layout) {
            case PngLayout::Grey8: *out8++ = r; break;
            case PngLayout::Grey2: *out8++ = static_cast<png_byte>(r / 85); break;
            case PngLayout::Grey16:
                *out8++ = r;
                *out8++ = r;
                break;
            case PngLayout::GreyAlpha:
                *out8++ = r;
                *out8++ = a;
                break;
            case PngLayout::Palette:
            case PngLayout::PaletteTrns:
                *out8++ = static_cast<png_byte>(std::find(palette.begin(), palette.end(), p) - palette.begin());
                break;
            case PngLayout::Rgb:
                *out8++ = r;
                *out8++ = g;
                *out8++ = b;
                break;
            case PngLayout::Rgb16:
                for (std::uint8_t c : {r, g, b}) {
                    *out8++ = c;
                    *out8++ = c;
                }
                break;
            case PngLayout::Rgba:
                *out8++ = r;
                *out8++ = g;
                *out8++ = b;
                *out8++ = a;
                break;
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string makeJpeg(int width, int height, const std::vector<std::uint32_t>& argb, JpegLayout layout, int quality)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    const int components = layout == JpegLayout::Grey ? 1 : layout == JpegLayout::Cmyk ? 4 : 3;
    info.input_components = components;
    info.in_color_space = layout == JpegLayout::Grey ? JCS_GRAYSCALE : layout == JpegLayout::Cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (layout == JpegLayout::Cmyk)
        info.write_JFIF_header = TRUE;
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * components);
    while (info.next_scanline < info.image_height) {
        JSAMPLE* out = row.data();
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = argb[static_cast<std::size_t>(info.next_scanline) * width + x];
            *out++ = channel(p, 16);
            if (layout == JpegLayout::Grey)
                continue;
            *out++ = channel(p, 8);
            *out++ = channel(p, 0);
            if (layout == JpegLayout::Cmyk)
                *out++ = 255; // inverted: no black ink
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<const char*>(memory), size);
    std::free(memory);
    return out;
}

std::vector<std::uint32_t> blocks(int width, int height, int columns, int rows,
                                  const std::vector<std::uint32_t>& colours)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int block = (y * rows / height) * columns + x * columns / width;
            pixels[static_cast<std::size_t>(y) * width + x] = colours[static_cast<std::size_t>(block) % colours.size()];
        }
    }
    return pixels;
}

std::vector<DataFile> imageSectionFiles(const std::string& section, int count, int size)
{
    std::vector<DataFile> files;
    std::string xml = "<Properties><Vector id=\"Sections\"><Section><String id=\"name\" value=\"" + section + "\"/>";
    for (int i = 0; i < count; ++i) {
        const bool jpeg = i % 4 == 3;
        const std::string file = "images/image" + std::to_string(i) + (jpeg ? ".jpg" : ".png");
        const auto pixels = blocks(size, size, 2, 2, {0xFFC04020, 0x80208040, 0xFF2040C0, 0x00000000});
        files.push_back({file, jpeg ? makeJpeg(size, size, pixels, JpegLayout::Rgb, 90) : makePng(size, size, pixels)});
        xml += "<Image id=\"image" + std::to_string(i) + "\" file=\"" + file + "\""
            + (jpeg ? "" : " columncount=\"2\" framecount=\"4\"") + "/>";
    }
    xml += "</Section></Vector></Properties>";
    files.push_back({"resources.xml", xml});
    return files;
}

} // namespace testing_support
