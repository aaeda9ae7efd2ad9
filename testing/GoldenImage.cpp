/*
 * Captures the OpenGL back buffer as a top-down picture and compares pictures with PNG files on
 * disk. matchesGolden() reads the golden file through readPng() and checks the size, then the
 * pixels; on a mismatch it saves the picture beside the golden file for inspection. In update mode
 * it writes the golden file through writePng() instead and compares nothing.
 */
#include "testing/GoldenImage.h"

#include "platform/codec/PixelRows.h"
#include "platform/codec/PngReader.h"
#include "testing/ImageFiles.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace testing_support {

namespace {

// unique_ptr skips the deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The largest difference over the four 8-bit channels, not their sum: 0xFF102030 against
// 0xFF132031 gives 3, from 0x13 - 0x10. The casts to int come before the subtraction, which would
// otherwise wrap around.
int channelDifference(std::uint32_t a, std::uint32_t b)
{
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int difference =
            std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu));
        largest = std::max(largest, difference);
    }
    return largest;
}

} // namespace

Picture readBackBuffer(int width, int height)
{
    Picture picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    glReadBuffer(GL_BACK);
    // BGRA in reversed 8-8-8-8 order puts alpha in the top byte of each value: 0xAARRGGBB. The row
    // swap below stops at half the height, so with 5 rows 0 trades with 4, 1 with 3, and row 2
    // stays.
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, picture.pixels.data());
    // OpenGL rows run bottom up.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(picture.pixels.begin() + y * width, picture.pixels.begin() + (y + 1) * width,
                         picture.pixels.begin() + (height - 1 - y) * width);
    return picture;
}

bool writePng(const std::string& path, const Picture& picture)
{
    const std::string bytes = makePng(picture.width, picture.height, picture.pixels, PngLayout::Rgba);
    File file(std::fopen(path.c_str(), "wb"));
    return file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

bool readPng(const std::string& path, Picture& picture)
{
    picture = {};
    File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    std::string bytes;
    char block[64 * 1024];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file.get())) > 0;)
        bytes.append(block, got);
    platform::PngReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), {});
    if (!reader.readHeader())
        return false;
    picture.pixels.resize(static_cast<std::size_t>(reader.width()) * static_cast<std::size_t>(reader.height()));
    if (!reader.readRows({picture.pixels.data(), static_cast<std::size_t>(reader.width())}))
        return false;
    // The size is set last: after a failure width and height are still 0, even if pixels was
    // already resized.
    picture.width = reader.width();
    picture.height = reader.height();
    return true;
}

::testing::AssertionResult matchesGolden(const Picture& picture, const std::string& goldenPath, int tolerance)
{
    // The variable only has to exist; its value is not looked at.
    if (std::getenv("QM_UPDATE_GOLDEN")) {
        if (!writePng(goldenPath, picture))
            return ::testing::AssertionFailure() << "cannot write " << goldenPath;
        return ::testing::AssertionSuccess();
    }
    Picture golden;
    if (!readPng(goldenPath, golden))
        return ::testing::AssertionFailure() << "cannot read " << goldenPath << " (QM_UPDATE_GOLDEN=1 writes it)";
    const std::string actualPath = goldenPath + ".actual.png";
    // Sizes must agree before the loops, which use the picture's coordinates to index the golden
    // image too.
    if (golden.width != picture.width || golden.height != picture.height) {
        writePng(actualPath, picture);
        return ::testing::AssertionFailure()
            << "size " << picture.width << "x" << picture.height << ", golden " << golden.width << "x" << golden.height;
    }
    int differing = 0, largest = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int difference = channelDifference(picture.at(x, y), golden.at(x, y));
            if (difference <= tolerance)
                continue;
            // The tolerance is inclusive: with 2, a difference of 2 passes and 3 counts. The old
            // count is tested, so only the first differing pixel in row order is remembered.
            if (differing++ == 0) {
                firstX = x;
                firstY = y;
            }
            largest = std::max(largest, difference);
        }
    }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    writePng(actualPath, picture);
    return ::testing::AssertionFailure() << differing << " pixels differ by up to " << largest << " (first at "
                                         << firstX << "," << firstY << ", pixel " << std::hex
                                         << picture.at(firstX, firstY) << ", golden " << golden.at(firstX, firstY)
                                         << "); see " << actualPath;
}

} // namespace testing_support
