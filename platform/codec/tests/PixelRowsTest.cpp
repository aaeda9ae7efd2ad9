// Both readers write a picture straight into rows of 0xAARRGGBB pixels that
// may be wider than it (a frame inside a larger texture).
#include "platform/codec/PixelRows.h"
#include "platform/codec/JpegReader.h"
#include "platform/codec/PngReader.h"
#include "testing/ImageFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// No picture in these tests contains this value, so a stray write beyond a row's picture shows up
// as a changed pixel.
constexpr std::uint32_t kUntouched = 0x12345678u;
constexpr int kWidth = 3;
constexpr int kHeight = 2;
// Two pixels wider than the picture, so each row ends in two pixels the readers must leave alone.
constexpr std::size_t kStride = 5;

// Alpha is full, partial and zero here: the PNG case expects 0x80405060 back exactly, so colours
// must not come out multiplied by their alpha.
const std::vector<std::uint32_t> kPicture = {0xFF102030u, 0x80405060u, 0xFFFFFFFFu,
                                             0x00000000u, 0xFFC08040u, 0xFF7F7F7Fu};

struct Decoded {
    bool ok = false;
    std::vector<std::uint32_t> rows;
};

// The rows after reading into kStride pixels a row, or into stride pixels.
template <class Reader>
Decoded readInto(Reader& reader, std::size_t stride = kStride)
{
    Decoded out;
    // The buffer holds 5 * 2 = 10 pixels whatever stride is passed. With the narrow stride of 2, a
    // reader that went ahead anyway would reach index 1 * 2 + 2 = 4 at most, still inside it.
    out.rows.assign(kStride * kHeight, kUntouched);
    out.ok = reader.readHeader() && reader.readRows({out.rows.data(), stride});
    return out;
}

Decoded readPng(const std::string& file, std::size_t stride = kStride)
{
    platform::PngReader reader(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), {});
    return readInto(reader, stride);
}

Decoded readJpeg(const std::string& file, std::size_t stride = kStride)
{
    platform::JpegReader reader(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), false);
    return readInto(reader, stride);
}

// Close enough for a lossy picture, alpha exact.
bool near(std::uint32_t expected, std::uint32_t actual, int tolerance)
{
    // Shift 24 is the alpha byte and must match exactly. With tolerance 3, 0xFFC08040 matches
    // 0xFFC3803D, but neither 0xFFC48040 (red is 4 off) nor 0xFEC08040 (alpha differs).
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((expected >> shift) & 0xFFu), b = static_cast<int>((actual >> shift) & 0xFFu);
        if ((shift == 24 && a != b) || std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

} // namespace

TEST(PixelRows, ReadersFillThePictureAndLeaveTheRestOfEachRow)
{
    using testing_support::JpegLayout;
    struct Case {
        const char* what;
        Decoded decoded;
        std::vector<std::uint32_t> expected;
        int tolerance;
    };
    // Both are derived from kPicture with full alpha: 0x80405060 becomes 0xFF405060 in opaque and,
    // with its red copied to all three colours, 0xFF404040 in grey.
    std::vector<std::uint32_t> opaque = kPicture, grey(kPicture.size());
    for (std::size_t i = 0; i < kPicture.size(); ++i) {
        opaque[i] |= 0xFF000000u;
        const std::uint32_t red = (kPicture[i] >> 16) & 0xFFu;
        grey[i] = 0xFF000000u | red << 16 | red << 8 | red;
    }
    // One colour throughout keeps the lossy formats near exact.
    const std::vector<std::uint32_t> flat(kPicture.size(), 0xFFC08040u);
    const Case cases[] = {
        {"PNG with alpha", readPng(testing_support::makePng(kWidth, kHeight, kPicture)), kPicture, 0},
        {"PNG without alpha", readPng(testing_support::makePng(kWidth, kHeight, opaque)), opaque, 0},
        {"JPEG colour", readJpeg(testing_support::makeJpeg(kWidth, kHeight, flat)), flat, 3},
        {"JPEG grey", readJpeg(testing_support::makeJpeg(kWidth, kHeight, grey, JpegLayout::Grey)), grey, 3},
        {"JPEG CMYK", readJpeg(testing_support::makeJpeg(kWidth, kHeight, flat, JpegLayout::Cmyk)), flat, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.decoded.ok);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < static_cast<int>(kStride); ++x) {
                // The two sides are indexed by different row lengths: pixel 1,1 is rows[6] (1 * 5
                // + 1) but expected[4] (1 * 3 + 1).
                const std::uint32_t actual = c.decoded.rows[y * kStride + x];
                if (x < kWidth)
                    EXPECT_TRUE(near(c.expected[y * kWidth + x], actual, c.tolerance))
                        << std::hex << "pixel " << x << "," << y << ": " << actual;
                else
                    EXPECT_EQ(actual, kUntouched) << "beyond the picture at " << x << "," << y;
            }
        }
    }
}

TEST(PixelRows, RowsNarrowerThanThePictureAreRefusedUntouched)
{
    const std::vector<std::uint32_t> flat(kPicture.size(), 0xFFC08040u);
    const Decoded cases[] = {
        readPng(testing_support::makePng(kWidth, kHeight, flat), kWidth - 1),
        readJpeg(testing_support::makeJpeg(kWidth, kHeight, flat), kWidth - 1),
    };
    for (const Decoded& decoded : cases) {
        EXPECT_FALSE(decoded.ok);
        // Comparing the whole buffer also catches a reader that fills some pixels before it
        // refuses.
        EXPECT_EQ(decoded.rows, std::vector<std::uint32_t>(kStride * kHeight, kUntouched));
    }
}
