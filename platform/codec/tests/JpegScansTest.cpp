// A progressive JPEG is decoded scan by scan, each a pass over the whole
// picture; the reader takes as many as any encoder writes and refuses a file
// that piles up more.
#include "platform/codec/JpegReader.h"
#include "platform/codec/PixelRows.h"
#include "testing/ImageFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using testing_support::JpegCoding;
using testing_support::JpegLayout;

// Side of every picture in this test. The decoding helper sizes its buffer and stride by it
// without asking the reader for the dimensions, so a larger picture would not fit.
constexpr int kSide = 16;

// The scan limit takes effect in readRows, while the library reads the scans, so a header that is
// accepted proves nothing about it; both steps must succeed.
bool decodes(const std::string& file)
{
    platform::JpegReader reader(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), false);
    std::vector<std::uint32_t> pixels(kSide * kSide);
    return reader.readHeader() && reader.readRows({pixels.data(), kSide});
}

TEST(JpegScans, MoreScansThanAnyEncoderWritesAreRefused)
{
    const std::vector<std::uint32_t> picture(kSide * kSide, 0xFF806040u);
    const std::string grey = testing_support::makeJpeg(kSide, kSide, picture, JpegLayout::Grey, 90, JpegCoding::Progressive);
    const std::string colour = testing_support::makeJpeg(kSide, kSide, picture, JpegLayout::Rgb, 90, JpegCoding::Progressive);
    const std::string cmyk = testing_support::makeJpeg(kSide, kSide, picture, JpegLayout::Cmyk, 90, JpegCoding::Progressive);
    // The cases below count on these numbers: 6 scans and 94 repeats make exactly 100, which is
    // still accepted, 95 repeats make 101, the first count refused, and 10 and 1000 make 1010. A
    // different count from the encoder stops the test here.
    ASSERT_EQ(testing_support::jpegScanCount(grey), 6);
    ASSERT_EQ(testing_support::jpegScanCount(colour), 10);
    ASSERT_EQ(testing_support::jpegScanCount(cmyk), 18);
    struct Case {
        const char* name;
        std::string file;
        bool decoded;
    };
    const Case cases[] = {
        {"grey", grey, true},
        {"colour", colour, true},
        {"cmyk", cmyk, true},
        {"100 scans", testing_support::repeatLastJpegScan(grey, 94), true},
        {"101 scans", testing_support::repeatLastJpegScan(grey, 95), false},
        {"1010 scans", testing_support::repeatLastJpegScan(colour, 1000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodes(c.file), c.decoded);
    }
}

} // namespace
