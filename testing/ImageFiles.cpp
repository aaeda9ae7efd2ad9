/*
 * Builds PNG and JPEG files in memory from 0xAARRGGBB pixels, and counts or repeats the scans of a
 * JPEG. blocks() paints the pixels, makePng() and makeJpeg() encode them, and imageSectionFiles()
 * combines the three into a data set with its XML. The scan functions work on finished bytes:
 * jpegScans() walks the markers, and counting and repeating rest on the positions it finds.
 */
#include "testing/ImageFiles.h"

#include "platform/codec/PngWriter.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>

namespace testing_support {
namespace {

std::uint8_t channel(std::uint32_t argb, int shift) { return static_cast<std::uint8_t>(argb >> shift); }

} // namespace

// Settles colour type, depth and palette first, then turns each pixel into samples of that layout.
// argb must hold width * height pixels, since the samples go to the encoder as a pointer without a
// length.
std::string makePng(int width, int height, const std::vector<std::uint32_t>& argb, PngLayout layout)
{
    platform::PngPicture picture;
    picture.width = width;
    picture.height = height;
    switch (layout) {
    case PngLayout::Grey8: picture.colour = platform::PngColour::Grey; break;
    case PngLayout::Grey2:
        picture.colour = platform::PngColour::Grey;
        picture.depth = 2;
        break;
    case PngLayout::Grey16:
        picture.colour = platform::PngColour::Grey;
        picture.depth = 16;
        break;
    case PngLayout::GreyAlpha: picture.colour = platform::PngColour::GreyAlpha; break;
    case PngLayout::Palette:
    case PngLayout::PaletteTrns:
        picture.colour = platform::PngColour::Palette;
        picture.paletteAlpha = layout == PngLayout::PaletteTrns;
        // Whole values are compared, so colours that differ only in alpha take separate entries.
        // Indexes are stored as single bytes below, so the picture may have at most 256 distinct
        // values.
        for (std::uint32_t pixel : argb) {
            if (std::find(picture.palette.begin(), picture.palette.end(), pixel) == picture.palette.end())
                picture.palette.push_back(pixel);
        }
        break;
    case PngLayout::Rgb: picture.colour = platform::PngColour::Rgb; break;
    case PngLayout::Rgb16:
        picture.colour = platform::PngColour::Rgb;
        picture.depth = 16;
        break;
    case PngLayout::Rgba: break;
    }
    std::vector<std::uint8_t> samples;
    samples.reserve(argb.size() * 6);
    for (std::uint32_t p : argb) {
        const std::uint8_t a = channel(p, 24), r = channel(p, 16), g = channel(p, 8), b = channel(p, 0);
        switch (layout) {
        case PngLayout::Grey8: samples.push_back(r); break;
        // One byte per sample, not packed: red 0xC0 gives 192 / 85 = 2.
        case PngLayout::Grey2: samples.push_back(static_cast<std::uint8_t>(r / 85)); break;
        // Writing the byte twice multiplies it by 257: 0xC0 becomes 0xC0C0.
        case PngLayout::Grey16: samples.insert(samples.end(), {r, r}); break;
        case PngLayout::GreyAlpha: samples.insert(samples.end(), {r, a}); break;
        case PngLayout::Palette:
        case PngLayout::PaletteTrns:
            samples.push_back(static_cast<std::uint8_t>(std::find(picture.palette.begin(), picture.palette.end(), p)
                                                        - picture.palette.begin()));
            break;
        case PngLayout::Rgb: samples.insert(samples.end(), {r, g, b}); break;
        case PngLayout::Rgb16: samples.insert(samples.end(), {r, r, g, g, b, b}); break;
        case PngLayout::Rgba: samples.insert(samples.end(), {r, g, b, a}); break;
        }
    }
    picture.samples = samples.data();
    std::string out = platform::encodePng(picture);
    // A picture that cannot be encoded ends the process here, so callers never receive an empty
    // string.
    if (out.empty())
        std::abort();
    return out;
}

std::string makeJpeg(int width, int height, const std::vector<std::uint32_t>& argb, JpegLayout layout, int quality,
                     JpegCoding coding)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    // Must be in place before jpeg_create_compress, which may already report through it. The
    // standard handler exits the process on a fatal error, so the calls below have no failure
    // path.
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
    // Needs the input colour space set above and resets the other parameters, so quality, the JFIF
    // flag and progression have to follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (layout == JpegLayout::Cmyk)
        info.write_JFIF_header = TRUE;
    if (coding == JpegCoding::Progressive)
        jpeg_simple_progression(&info);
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
    // memory and size are final only after jpeg_finish_compress. The library allocated the buffer
    // and leaves it to the caller, so it is copied and then freed.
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
            // Integer division finds the block, numbered row by row: in a 4 x 4 picture of 2 x 2
            // blocks, pixel (1, 2) gives (2 * 2 / 4) * 2 + 1 * 2 / 4 = 2. colours must not be
            // empty, as its size is the divisor.
            const int block = (y * rows / height) * columns + x * columns / width;
            pixels[static_cast<std::size_t>(y) * width + x] = colours[static_cast<std::size_t>(block) % colours.size()];
        }
    }
    return pixels;
}

std::vector<DataFile> imageSectionFiles(const std::string& section, int count, int size)
{
    std::vector<DataFile> files;
    // The section name goes into the XML as it stands, so it must not contain characters that need
    // escaping.
    std::string xml = "<Properties><Vector id=\"Sections\"><Section><String id=\"name\" value=\"" + section + "\"/>";
    for (int i = 0; i < count; ++i) {
        const bool jpeg = i % 4 == 3;
        const std::string file = "images/image" + std::to_string(i) + (jpeg ? ".jpg" : ".png");
        // The 2 x 2 blocks match the two columns and four frames declared for the PNGs, and cover
        // opaque, half-transparent and fully transparent pixels. The JPEGs drop the alpha.
        const auto pixels = blocks(size, size, 2, 2, {0xFFC04020, 0x80208040, 0xFF2040C0, 0x00000000});
        files.push_back({file, jpeg ? makeJpeg(size, size, pixels, JpegLayout::Rgb, 90) : makePng(size, size, pixels)});
        xml += "<Image id=\"image" + std::to_string(i) + "\" file=\"" + file + "\""
            + (jpeg ? "" : " columncount=\"2\" framecount=\"4\"") + "/>";
    }
    xml += "</Section></Vector></Properties>";
    files.push_back({"resources.xml", xml});
    return files;
}

namespace {

struct JpegScan {
    std::size_t begin; // the start-of-scan marker
    std::size_t end; // the marker after its coded data
};

// The scans of a well-formed JPEG, and where its end marker stands.
std::vector<JpegScan> jpegScans(const std::string& jpeg, std::size_t& endMarker)
{
    // at() throws for a position past the end, so a truncated file raises an exception instead of
    // being read out of bounds.
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(jpeg.at(at)); };
    std::vector<JpegScan> scans;
    std::size_t at = 2; // after the start-of-image marker
    while (byte(at) == 0xFF && byte(at + 1) != 0xD9) {
        // The big-endian length counts its own two bytes but not the marker: at position 2 with
        // length bytes 00 10, next is 2 + 2 + 16 = 20.
        std::size_t next = at + 2 + (std::size_t(byte(at + 2)) << 8 | byte(at + 3));
        if (byte(at + 1) == 0xDA) {
            // Coded data runs to the next marker that is neither a stuffed
            // zero nor a restart marker.
            while (!(byte(next) == 0xFF && byte(next + 1) != 0 && (byte(next + 1) & 0xF8) != 0xD0))
                ++next;
            scans.push_back({at, next});
        }
        at = next;
    }
    endMarker = at;
    return scans;
}

} // namespace

int jpegScanCount(const std::string& jpeg)
{
    std::size_t end = 0;
    return static_cast<int>(jpegScans(jpeg, end).size());
}

// Needs a JPEG with at least one scan, because back() requires a non-empty list. If the last scan
// spans 500 to 800, times = 2 makes the file 600 bytes longer.
std::string repeatLastJpegScan(const std::string& jpeg, int times)
{
    std::size_t end = 0;
    const JpegScan last = jpegScans(jpeg, end).back();
    std::string out = jpeg.substr(0, last.end);
    for (int i = 0; i < times; ++i)
        out += jpeg.substr(last.begin, last.end - last.begin);
    return out + jpeg.substr(end);
}

} // namespace testing_support
