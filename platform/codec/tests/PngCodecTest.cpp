/*
 * Sends tiny pictures through the PNG writer and back through the reader, comparing pixels. Each
 * test encodes into a string, and readBack decodes that string under the given options. A failed
 * header or failed rows both give an empty vector, which the limit test takes as a refusal.
 */
#include "platform/codec/PixelRows.h"
#include "platform/codec/PngReader.h"
#include "platform/codec/PngWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::PngColour;
using platform::PngPicture;
using platform::PngReader;

// The picture read back as 0xAARRGGBB pixels; empty when it cannot be read.
std::vector<uint32_t> readBack(const std::string& file, const PngReader::Options& options)
{
    PngReader reader(reinterpret_cast<const uint8_t*>(file.data()), file.size(), options);
    if (!reader.readHeader())
        return {};
    // The size is known only once the header is read. Widening each factor first keeps the product
    // from overflowing int, and the stride passed below equals the width, so the pixels are packed
    // without gaps.
    std::vector<uint32_t> pixels(size_t(reader.width()) * size_t(reader.height()));
    if (!reader.readRows({pixels.data(), size_t(reader.width())}))
        return {};
    return pixels;
}

TEST(PngCodec, ReadsWhatItWritesInEveryLayout)
{
    struct Case {
        const char* what;
        PngColour colour;
        int depth;
        std::vector<uint8_t> samples;
        std::vector<uint32_t> expected;
    };
    // Samples below 16 bits take a byte each, even at 2 bits, where 1 of at most 3 scales to 255 /
    // 3 = 0x55. A 16-bit sample takes two bytes, and 0x4040 reads back as 0x40. The last case
    // keeps its colour under zero alpha.
    const Case cases[] = {
        {"grey", PngColour::Grey, 8, {0x40, 0xC0}, {0xFF404040, 0xFFC0C0C0}},
        {"2-bit grey", PngColour::Grey, 2, {1, 3}, {0xFF555555, 0xFFFFFFFF}},
        {"16-bit grey", PngColour::Grey, 16, {0x40, 0x40, 0xC0, 0xC0}, {0xFF404040, 0xFFC0C0C0}},
        {"grey and alpha", PngColour::GreyAlpha, 8, {0x40, 0x80, 0xC0, 0xFF}, {0x80404040, 0xFFC0C0C0}},
        {"colour", PngColour::Rgb, 8, {1, 2, 3, 4, 5, 6}, {0xFF010203, 0xFF040506}},
        {"colour and alpha", PngColour::Rgba, 8, {1, 2, 3, 0, 4, 5, 6, 7}, {0x00010203, 0x07040506}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PngPicture picture;
        picture.width = 2;
        picture.height = 1;
        picture.colour = c.colour;
        picture.depth = c.depth;
        picture.samples = c.samples.data();
        EXPECT_EQ(readBack(platform::encodePng(picture), {}), c.expected);
    }
}

TEST(PngCodec, APaletteTransparencyChunkIsAlphaOnlyWhenAsked)
{
    const std::vector<uint8_t> indices = {0, 1};
    PngPicture picture;
    picture.width = 2;
    picture.height = 1;
    picture.colour = PngColour::Palette;
    picture.samples = indices.data();
    picture.palette = {0x80112233, 0xFF445566};
    picture.paletteAlpha = true;
    const std::string file = platform::encodePng(picture);
    EXPECT_EQ(readBack(file, {}), (std::vector<uint32_t>{0x80112233, 0xFF445566}));
    // The same file is read again with only this option changed, so index 0 turning from
    // 0x80112233 to 0xFF112233 comes from the reader.
    PngReader::Options opaque;
    opaque.transparencyChunk = false;
    EXPECT_EQ(readBack(file, opaque), (std::vector<uint32_t>{0xFF112233, 0xFF445566}));
}

TEST(PngCodec, RefusesPicturesOverTheLimitsAndWritesNothingWithoutPixels)
{
    const std::vector<uint32_t> pixels(6, 0xFF000000);
    const std::string file = platform::encodeArgbPng(pixels.data(), 3, 2);
    // One pixel narrower than the picture. Reading the same file with default options afterwards
    // shows that the limit caused the refusal.
    PngReader::Options narrow;
    narrow.maxWidth = 2;
    EXPECT_TRUE(readBack(file, narrow).empty());
    EXPECT_EQ(readBack(file, {}), pixels);
    EXPECT_TRUE(platform::encodeArgbPng(pixels.data(), 0, 2).empty());
    EXPECT_TRUE(platform::encodePng(PngPicture{}).empty());
}

} // namespace
