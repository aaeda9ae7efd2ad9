// Pictures whose headers claim more pixels than any game shows are refused
// with the header, before a pixel is decoded.
#include "platform/codec/JpegReader.h"
#include "platform/codec/PixelRows.h"
#include "platform/codec/PngReader.h"
#include "platform/codec/PngWriter.h"
#include "testing/ImageFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + std::size_t(i)] = static_cast<char>(value >> (8 * (width - 1 - i)));
}

// A small PNG whose header claims the given size (its header's check sum
// made to match).
std::string pngClaiming(std::uint32_t width, std::uint32_t height)
{
    const std::vector<std::uint32_t> pixels(4, 0xFF102030u);
    std::string file = platform::encodeArgbPng(pixels.data(), 2, 2);
    const std::size_t header = 12; // after the signature and the chunk's length
    putBigEndian(file, header + 4, width, 4);
    putBigEndian(file, header + 8, height, 4);
    const auto* type = reinterpret_cast<const Bytef*>(file.data() + header);
    putBigEndian(file, header + 17, static_cast<std::uint32_t>(crc32(0, type, 17)), 4);
    return file;
}

// A small JPEG whose frame header claims the given size.
std::string jpegClaiming(std::uint16_t width, std::uint16_t height)
{
    std::string file = testing_support::makeJpeg(8, 8, std::vector<std::uint32_t>(64, 0xFF808080u));
    const std::size_t frame = file.find("\xFF\xC0");
    putBigEndian(file, frame + 5, height, 2);
    putBigEndian(file, frame + 7, width, 2);
    return file;
}

bool pngHeaderAccepted(const std::string& file)
{
    platform::PngReader reader(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), {});
    return reader.readHeader();
}

bool jpegHeaderAccepted(const std::string& file)
{
    platform::JpegReader reader(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), false);
    return reader.readHeader();
}

TEST(PictureSize, HeadersClaimingMoreThanAnyGameShowsAreRefused)
{
    static_assert(platform::kMaxPicturePixels == 4096u * 4096u);
    struct Case {
        std::uint16_t width;
        std::uint16_t height;
        bool accepted;
    };
    const Case cases[] = {
        {4096, 4096, true}, // the limit itself
        {4097, 4096, false},
        {2401, 15677, false}, // sides well under any side limit, 37 Mpx in all
        {16000, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(pngHeaderAccepted(pngClaiming(c.width, c.height)), c.accepted);
        EXPECT_EQ(jpegHeaderAccepted(jpegClaiming(c.width, c.height)), c.accepted);
    }
}

} // namespace
