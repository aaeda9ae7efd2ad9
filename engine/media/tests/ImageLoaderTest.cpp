/*
 * Checks ImageLoader on pictures that the testing helpers encode in memory: telling the format,
 * decoding, copying rectangles, decoding straight into image data, and failing on damaged bytes.
 * Most tests wrap the bytes in a shared buffer, hand it to a loader, call decode and then
 * copyRect, and read pixels back as 0xAARRGGBB from image data held in memory. decodeInto does
 * both steps in one call and is held to the same results. Two tests set state shared by the whole
 * program, gApplication and the application archive, and clear it again as their last step.
 */
#include "engine/media/image/ImageLoader.h"
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/files/FileLoading.h"

#include "engine/frame/files/ArchiveWriter.h"
#include "testing/DataFolder.h"
#include "testing/ImageFiles.h"
#include "testing/LogCapture.h"
#include "testing/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Vantor;
using testing_support::JpegLayout;
using testing_support::PngLayout;

namespace {

// Copies the bytes, so a temporary string may be passed; the loader gets its own shared buffer
// that does not depend on the string's lifetime.
std::shared_ptr<const MemoryBuffer_t> bufferOf(const std::string& bytes)
{
    auto buffer = std::make_shared<MemoryBuffer_t>();
    buffer->data.assign(bytes.begin(), bytes.end());
    return buffer;
}

// Both size pairs are equal, so rows are exactly as wide as the picture. A test that needs longer
// rows builds its data itself. The empty weak pointer means that no image manager is involved.
std::shared_ptr<testing_support::MemoryImageData> memoryData(int width, int height)
{
    return std::make_shared<testing_support::MemoryImageData>("test", width, height, width, height,
                                                              std::weak_ptr<ImageManager>());
}

// Decodes bytes and copies the whole picture into fresh image data.
struct Decoded {
    std::shared_ptr<testing_support::MemoryImageData> data;
    // Filled by copyRect through its reference parameter; it tells what the loader reported, not
    // what the pixels in data hold.
    bool hasAlpha = false;
};

// Uses EXPECT and not ASSERT because ASSERT needs a function that returns void. After a failure
// the caller still gets valid image data, only without the picture in it, so its own pixel checks
// may fail too.
Decoded decodeAll(const std::string& bytes, int width, int height, bool maskMode = false)
{
    ImageLoader loader("picture", bufferOf(bytes));
    Decoded out;
    out.data = memoryData(width, height);
    EXPECT_TRUE(loader.decode());
    // The last argument is false, so clear pixels keep their own colour and the expected tables
    // can list it. 0xFFFFFF is the colour that mask mode puts beside the alpha.
    EXPECT_TRUE(loader.copyRect(0, 0, width, height, *out.data, 0, 0, false, maskMode, 0xFFFFFF, out.hasAlpha, false));
    return out;
}

// Compares the four bytes one by one, as a difference of whole words would weigh alpha far above
// blue. The casts to int keep the subtraction signed: 0x20 against 0x26 gives -6, which a
// tolerance of 6 still accepts.
bool near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

// Row by row for a 2 x 2 picture, so entry 1 is the pixel at (1, 0) and entry 2 the one at (0, 1).
const std::vector<std::uint32_t> kFour = {0xFF204060, 0x80A0C0E0, 0xFFFFFFFF, 0x00000000};

} // namespace

// Four bytes are enough to tell a PNG and three are not. A JPEG needs more than ten bytes and a
// known tag. The GIF case has eleven bytes, so it is refused for what it holds and not for its
// length.
TEST(ImageLoader, FormatIsToldFromTheBytes)
{
    const std::string png = testing_support::makePng(1, 1, {0xFF000000});
    const std::string jpeg = testing_support::makeJpeg(8, 8, std::vector<std::uint32_t>(64, 0xFF808080));
    std::string exif = jpeg;
    // In a JFIF file the four letter tag stands at offset 6, after the two byte start marker,
    // segment marker and segment length. Replacing four letters by four keeps all other bytes in
    // place, so only the tag decides the result.
    exif.replace(6, 4, "Exif");
    std::string adobe = jpeg;
    adobe.replace(6, 4, "Adob");
    struct Case {
        std::string bytes;
        ImageLoader::Format format;
    };
    const Case cases[] = {
        {png, ImageLoader::kPng},
        {png.substr(0, 4), ImageLoader::kPng},
        {png.substr(0, 3), ImageLoader::kUnknown},
        {jpeg, ImageLoader::kJpeg},
        {exif, ImageLoader::kJpeg},
        {adobe, ImageLoader::kUnknown},
        {jpeg.substr(0, 10), ImageLoader::kUnknown},
        {"GIF89a.....", ImageLoader::kUnknown},
    };
    for (const Case& c : cases) {
        auto bytes = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        EXPECT_EQ(ImageLoader::sniff(bytes, c.bytes.size()), c.format) << c.bytes.substr(0, 10);
    }
}

// The Nookery5 form chooses the decoder by the file's name, not its bytes.
TEST(ImageLoader, TheNookery5FormDecodesByTheNamesExtension)
{
    const auto jpeg = std::make_shared<Vantor::MemoryBuffer_t>();
    const std::string bytes = testing_support::makeJpeg(8, 8, std::vector<std::uint32_t>(64, 0xFF808080));
    jpeg->data.assign(bytes.begin(), bytes.end());
    struct Case {
        const char* name;
        bool opensAsNookery6;
        bool opensAsNookery5;
    };
    // The loader's choice depends on the variant kept in this global, so the application must
    // exist before setVariant and open are called.
    Vantor::gApplication = std::make_shared<Vantor::ApplicationCore>();
    // The bytes are the same JPEG in each case. Judged by its bytes it opens under any of these
    // names, even photo.gif; judged by its name it opens only as .jpg or .jpeg, in either letter
    // case.
    for (const Case c : {Case{"photo.jpg", true, true}, Case{"PHOTO.JPEG", true, true}, Case{"photo.png", true, false},
                         Case{"photo.gif", true, false}}) {
        for (const auto& [variant, opens] : {std::pair{Vantor::EngineVariant::Nookery6, c.opensAsNookery6},
                                             {Vantor::EngineVariant::Nookery5, c.opensAsNookery5}}) {
            Vantor::gApplication->setVariant(variant);
            // A new loader for each variant, so that nothing an earlier open left behind can
            // decide the result.
            ImageLoader loader(c.name, jpeg);
            EXPECT_EQ(loader.open(), opens) << c.name << (variant == Vantor::EngineVariant::Nookery5 ? " (5)" : " (6)");
        }
    }
    // Leaves the global empty, so that tests run later in the same process do not inherit the
    // Nookery5 variant.
    Vantor::gApplication.reset();
}

// One set of four pixels is written in each layout, and the expected values show what survives.
// Layouts without alpha come back opaque: 0x80A0C0E0 turns into 0xFFA0C0E0, and clear black into
// 0xFF000000.
TEST(ImageLoader, EveryPngLayoutBecomesTheEnginesPixels)
{
    // Pixels: a dark blue-grey, a half-transparent light one, white, clear black.
    struct Case {
        PngLayout layout;
        std::vector<std::uint32_t> expected;
        bool hasAlpha;
    };
    // The grey layouts carry the red channel: 0x204060 becomes 0x202020. Two bit grey knows only
    // the levels 0x00, 0x55, 0xAA and 0xFF, so 0x20 is expected as 0x00 and 0xA0 as 0x55.
    const Case cases[] = {
        {PngLayout::Rgba, kFour, true},
        {PngLayout::Rgb, {0xFF204060, 0xFFA0C0E0, 0xFFFFFFFF, 0xFF000000}, false},
        {PngLayout::Rgb16, {0xFF204060, 0xFFA0C0E0, 0xFFFFFFFF, 0xFF000000}, false},
        {PngLayout::Grey8, {0xFF202020, 0xFFA0A0A0, 0xFFFFFFFF, 0xFF000000}, false},
        {PngLayout::Grey16, {0xFF202020, 0xFFA0A0A0, 0xFFFFFFFF, 0xFF000000}, false},
        {PngLayout::Grey2, {0xFF000000, 0xFF555555, 0xFFFFFFFF, 0xFF000000}, false},
        {PngLayout::GreyAlpha, {0xFF202020, 0x80A0A0A0, 0xFFFFFFFF, 0x00000000}, true},
        {PngLayout::Palette, {0xFF204060, 0xFFA0C0E0, 0xFFFFFFFF, 0xFF000000}, false},
        // Palette transparency is not used.
        {PngLayout::PaletteTrns, {0xFF204060, 0xFFA0C0E0, 0xFFFFFFFF, 0xFF000000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        Decoded decoded = decodeAll(testing_support::makePng(2, 2, kFour, c.layout), 2, 2);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(decoded.data->pixel(i % 2, i / 2), c.expected[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(decoded.hasAlpha, c.hasAlpha);
    }
}

TEST(ImageLoader, EveryJpegLayoutBecomesTheEnginesPixels)
{
    const std::vector<std::uint32_t> colours = {0xFF2060A0, 0xFFE0C040};
    // Two blocks side by side, each 8 pixels wide, so the colours meet at x = 8.
    const auto pixels = testing_support::blocks(16, 16, 2, 1, colours);
    struct Case {
        JpegLayout layout;
        std::uint32_t left;
        std::uint32_t right;
    };
    const Case cases[] = {
        {JpegLayout::Rgb, 0xFF2060A0, 0xFFE0C040},
        {JpegLayout::Grey, 0xFF202020, 0xFFE0E0E0},
        {JpegLayout::Cmyk, 0xFF2060A0, 0xFFE0C040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        Decoded decoded = decodeAll(testing_support::makeJpeg(16, 16, pixels, c.layout), 16, 16);
        // JPEG is lossy, so each channel may be off by 6. The samples at x = 2 and x = 13 lie well
        // inside their halves, away from the edge where the two colours may smear.
        EXPECT_PRED3(near, decoded.data->pixel(2, 8), c.left, 6);
        EXPECT_PRED3(near, decoded.data->pixel(13, 8), c.right, 6);
        EXPECT_FALSE(decoded.hasAlpha);
    }
}

// In mask mode the grey level becomes the alpha and the colour comes from the caller: 0x80 grey
// with 0xFFFFFF gives 0x80FFFFFF. The file itself has no alpha, so the reported alpha can only
// come from the mask.
TEST(ImageLoader, MaskModeTakesAlphaFromTheFirstChannel)
{
    const std::vector<std::uint32_t> grey = {0xFF000000, 0xFF808080, 0xFFFFFFFF, 0xFF404040};
    Decoded decoded = decodeAll(testing_support::makePng(2, 2, grey, PngLayout::Grey8), 2, 2, true);
    EXPECT_EQ(decoded.data->pixel(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(decoded.data->pixel(1, 0), 0x80FFFFFFu);
    EXPECT_EQ(decoded.data->pixel(0, 1), 0xFFFFFFFFu);
    EXPECT_TRUE(decoded.hasAlpha);
}

TEST(ImageLoader, OneAlphaBelowFullIsReported)
{
    std::vector<std::uint32_t> opaque(4, 0xFF102030);
    EXPECT_FALSE(decodeAll(testing_support::makePng(2, 2, opaque), 2, 2).hasAlpha);
    // 0xFE is the highest alpha below full, and it sits in the last pixel, so the check has to
    // cover the whole picture. Both files are made the same way; the report follows the pixel
    // values and not the file's layout.
    opaque[3] = 0xFE102030;
    EXPECT_TRUE(decodeAll(testing_support::makePng(2, 2, opaque), 2, 2).hasAlpha);
}

// A picture with alpha drawn filtered blends its clear pixels' colours in:
// those take their opaque neighbour's colour when the caller uses the
// alpha, and keep their own when it does not.
TEST(ImageLoader, ClearPixelsTakeANeighboursColourOnlyWhenTheAlphaIsUsed)
{
    std::vector<std::uint32_t> pixels(9, 0x00000000u);
    // Index 4 is the centre, (1, 1), of the 3 x 3 picture: one opaque red pixel amid clear black.
    pixels[4] = 0xFFFF0000u;
    const std::string png = testing_support::makePng(3, 3, pixels);
    for (const bool useAlpha : {true, false}) {
        ImageLoader loader("picture", bufferOf(png));
        ASSERT_TRUE(loader.decode());
        auto data = memoryData(3, 3);
        bool hasAlpha = false;
        ASSERT_TRUE(loader.copyRect(0, 0, 3, 3, *data, 0, 0, false, false, 0, hasAlpha, useAlpha));
        EXPECT_TRUE(hasAlpha);
        // (1, 0) lies directly above the red centre. Its alpha stays 0 in both cases; only the
        // hidden colour changes, and only when useAlpha is true.
        EXPECT_EQ(data->pixel(1, 0), useAlpha ? 0x00FF0000u : 0x00000000u) << useAlpha;
        EXPECT_EQ(data->pixel(1, 1), 0xFFFF0000u);
    }
}

TEST(ImageLoader, RectanglesOutsideThePictureOrTheDataAreRefused)
{
    ImageLoader loader("picture", bufferOf(testing_support::makePng(4, 4, std::vector<std::uint32_t>(16, 0xFF0000FF))));
    ASSERT_TRUE(loader.decode());
    struct Case {
        int sx, sy, w, h, dx, dy;
        bool ok;
    };
    // Picture and data are both 4 x 4. {3, 0, 2, 1} would read columns 3 and 4, and {0, 0, 4, 1,
    // 1, 0} would write columns 1 to 4; column 4 does not exist in either. The second case ends
    // exactly on the last column and row and is allowed.
    const Case cases[] = {
        {0, 0, 4, 4, 0, 0, true},  {2, 2, 2, 2, 2, 2, true},  {3, 0, 2, 1, 0, 0, false},  {-1, 0, 1, 1, 0, 0, false},
        {0, 0, 1, 1, 4, 0, false}, {0, 0, 4, 1, 1, 0, false}, {0, 0, -1, 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        auto data = memoryData(4, 4);
        // A marker value: a refused copy has to leave it as it is. The data is made anew for each
        // case, so an earlier copy cannot hide a change.
        data->setPixel(0, 0, 0x12345678);
        bool hasAlpha = false;
        EXPECT_EQ(loader.copyRect(c.sx, c.sy, c.w, c.h, *data, c.dx, c.dy, false, false, 0, hasAlpha, true), c.ok)
            << c.sx << "," << c.sy << " " << c.w << "x" << c.h << " at " << c.dx << "," << c.dy;
        if (!c.ok) {
            EXPECT_EQ(data->pixel(0, 0), 0x12345678u);
        }
    }
}

// Decoding straight into image data, at an offset into rows wider than the
// picture, leaves there what decoding and copying the whole picture leave,
// padding and transparent colours included, and the loader decodes again.
TEST(ImageLoader, DecodingIntoImageDataLeavesWhatACopyLeaves)
{
    // Alpha rises from pixel to pixel, starting at a wholly clear pixel 0, and the multiplication
    // scatters the colours. Neighbours differ, so a pixel that lands one place off is noticed.
    std::vector<std::uint32_t> pixels(5 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint32_t>(i * 0x11u) << 24 | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    // The same colours with full alpha, for the layouts that store none.
    std::vector<std::uint32_t> opaque = pixels;
    for (std::uint32_t& pixel : opaque)
        pixel |= 0xFF000000u;
    struct Case {
        const char* name;
        std::string bytes;
        bool pad, maskMode, useAlpha;
    };
    // The cases vary padding, mask mode and the use of alpha over several layouts. The JPEG of 5 x
    // 3 is smaller than the 8 x 8 blocks JPEG is coded in, so the decoder has to drop the surplus
    // columns and rows.
    const Case cases[] = {
        {"opaque", testing_support::makePng(5, 3, opaque, PngLayout::Rgb), false, false, true},
        {"opaque padded", testing_support::makePng(5, 3, opaque, PngLayout::Rgb), true, false, true},
        {"alpha", testing_support::makePng(5, 3, pixels, PngLayout::Rgba), true, false, true},
        {"alpha kept", testing_support::makePng(5, 3, pixels, PngLayout::Rgba), false, false, false},
        {"alpha mask", testing_support::makePng(5, 3, pixels, PngLayout::Rgba), true, true, false},
        {"grey mask", testing_support::makePng(5, 3, opaque, PngLayout::Grey8), false, true, false},
        {"jpeg", testing_support::makeJpeg(5, 3, opaque, JpegLayout::Rgb), true, false, true},
    };
    for (const Case& c : cases) {
        // The picture goes to (2, 1) and covers columns 2 to 6 and rows 1 to 3. That leaves room
        // for padding around it, in columns 1 and 7 and rows 0 and 4, and pixels beyond that
        // should stay untouched.
        auto copied =
            std::make_shared<testing_support::MemoryImageData>("copied", 8, 6, 11, 6, std::weak_ptr<ImageManager>());
        auto direct =
            std::make_shared<testing_support::MemoryImageData>("direct", 8, 6, 11, 6, std::weak_ptr<ImageManager>());
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Each position gets its own background value, 0x5A000000 plus 0 to 47, the same
                // in both data. A stray write by one of the two paths then shows outside the
                // picture as well.
                copied->setPixel(x, y, 0x5A000000u | static_cast<std::uint32_t>(y * 8 + x));
                direct->setPixel(x, y, 0x5A000000u | static_cast<std::uint32_t>(y * 8 + x));
            }
        }
        ImageLoader copying("copying", bufferOf(c.bytes));
        bool copiedAlpha = false;
        ASSERT_TRUE(copying.decode()) << c.name;
        ASSERT_TRUE(copying.copyRect(0, 0, 5, 3, *copied, 2, 1, c.pad, c.maskMode, 0x00C08040, copiedAlpha, c.useAlpha))
            << c.name;
        ImageLoader loader("direct", bufferOf(c.bytes));
        bool directAlpha = false;
        // This loader has not been decoded before, so the call has to take the direct path and not
        // copy a picture it already holds.
        ASSERT_TRUE(loader.decodeInto(*direct, 2, 1, c.pad, c.maskMode, 0x00C08040, directAlpha, c.useAlpha)) << c.name;
        EXPECT_EQ(directAlpha, copiedAlpha) << c.name;
        EXPECT_FALSE(direct->isLocked()) << c.name;
        // Compares all 48 positions and not just the 15 of the picture, so padding and untouched
        // background count too.
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(direct->pixel(x, y), copied->pixel(x, y)) << c.name << " at " << x << "," << y;
        }
        EXPECT_TRUE(loader.decode()) << c.name;
    }
}

// A picture that does not fit, will not lock or will not decode leaves the
// data unlocked and fails; one decoded before is copied.
TEST(ImageLoader, DecodingIntoImageDataFailsAsACopyFails)
{
    const std::string png = testing_support::makePng(4, 4, std::vector<std::uint32_t>(16, 0xFF0000FF));
    bool hasAlpha = false;
    {
        ImageLoader loader("picture", bufferOf(png));
        auto data = memoryData(5, 5);
        // Four columns from x = 2 would end in column 5, but the data has only columns 0 to 4.
        EXPECT_FALSE(loader.decodeInto(*data, 2, 0, false, false, 0, hasAlpha, true));
        EXPECT_FALSE(data->isLocked());
        // At (0, 0) the same picture would fit, so the failing lock is the only reason left for
        // the second refusal.
        data->setLocksFail(true);
        EXPECT_FALSE(loader.decodeInto(*data, 0, 0, false, false, 0, hasAlpha, true));
    }
    {
        testing_support::LogCapture log;
        // The end chunk of a PNG takes 12 bytes, so cutting 20 also damages the chunk before it. A
        // failure here comes after the data fitted and could be locked, which is why the unlocked
        // state is checked again.
        ImageLoader loader("cut.png", bufferOf(png.substr(0, png.size() - 20)));
        auto data = memoryData(4, 4);
        EXPECT_FALSE(loader.decodeInto(*data, 0, 0, false, false, 0, hasAlpha, true));
        EXPECT_FALSE(data->isLocked());
        EXPECT_TRUE(log.contains("cut.png"));
    }
    {
        ImageLoader loader("picture", bufferOf(png));
        ASSERT_TRUE(loader.decode());
        auto data = memoryData(4, 4);
        EXPECT_TRUE(loader.decodeInto(*data, 0, 0, false, false, 0, hasAlpha, true));
        EXPECT_EQ(data->pixel(3, 3), 0xFF0000FFu);
        // Copying from the decoded picture does not use it up; the loader still holds it
        // afterwards.
        EXPECT_TRUE(loader.isDecoded());
    }
}

TEST(ImageLoader, DamagedPicturesFailWithALogLine)
{
    testing_support::LogCapture log;
    const std::string png = testing_support::makePng(16, 16, std::vector<std::uint32_t>(256, 0xFF336699));
    std::string badCrc = png;
    // Offset 40 is the last letter of the second chunk's type, after 8 signature bytes, the 25
    // byte header chunk and 4 length bytes. A chunk's checksum covers its type, so it no longer
    // matches.
    badCrc[40] = static_cast<char>(badCrc[40] ^ 0x55);
    const std::string hugeHeader = [&] {
        std::string bytes = png;
        // The width is stored from offset 16 on with its highest byte first, so 16 becomes
        // 0x7F000010. The header's checksum stays as it was.
        bytes[16] = 0x7F; // width far beyond any texture
        return bytes;
    }();
    // Half the file keeps the whole header; 20 bytes end right after the width, before the height.
    // The last one has a valid signature followed by nonsense.
    for (const std::string& bytes : {png.substr(0, png.size() / 2), png.substr(0, 20), badCrc, hugeHeader,
                                     std::string("\x89PNG\r\n\x1a\n garbage garbage garbage")}) {
        ImageLoader loader("damaged.png", bufferOf(bytes));
        EXPECT_FALSE(loader.decode());
        EXPECT_FALSE(loader.isDecoded());
        int width = 0, height = 0;
        // size may succeed where decode fails, as a header can be whole while the picture data is
        // not. If it does, the width has to be positive.
        if (loader.size(width, height)) {
            EXPECT_GT(width, 0);
        }
    }
    EXPECT_TRUE(log.contains("PNG"));
    const std::string jpeg = testing_support::makeJpeg(16, 16, std::vector<std::uint32_t>(256, 0xFF336699));
    // Thirty bytes are enough to be told as a JPEG but end long before any picture data. The
    // decoder completes a JPEG cut within its picture data, but not one cut this early.
    ImageLoader headerOnly("short.jpg", bufferOf(jpeg.substr(0, 30)));
    EXPECT_FALSE(headerOnly.decode());
}

TEST(ImageLoader, JpegThatEndsEarlyIsEndedForIt)
{
    // Busy pixels, so that most of the file is picture data after the header.
    std::vector<std::uint32_t> pixels(64 * 64);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    const std::string jpeg = testing_support::makeJpeg(64, 64, pixels);
    // Three quarters of the file keep the header and part of the picture data. Unlike a cut PNG
    // this decodes, and the size is still the full one from the header.
    ImageLoader loader("cut.jpg", bufferOf(jpeg.substr(0, jpeg.size() * 3 / 4)));
    ASSERT_TRUE(loader.decode());
    int width = 0, height = 0;
    ASSERT_TRUE(loader.size(width, height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 64);
}

TEST(ImageLoader, PicturesAreReadFromLooseFilesOrTheArchive)
{
    testing_support::DataFolder data;
    const std::string png = testing_support::makePng(3, 2, std::vector<std::uint32_t>(6, 0xFF0000FF));
    data.write("loose.png", png);
    {
        // The block ends the writer's life, and close is checked, before FileArchive opens the
        // same file.
        Vantor::ArchiveWriter writer((data.path() / "data.dat").string());
        ASSERT_TRUE(writer.addEntry("images/zipped.png", png, false));
        ASSERT_TRUE(writer.addEntry("images/scrambled.png", png, true));
        ASSERT_TRUE(writer.close());
    }
    setApplicationArchive(std::make_shared<FileArchive>("data.dat", ModeZip));
    struct Case {
        const char* file;
        int mode;
        bool found;
    };
    // Mode 0 finds the loose file, and ModeZip looks only into the archive, where loose.png was
    // never added. A name that climbs out with "../" is not found.
    const Case cases[] = {
        {"loose.png", 0, true},
        {"images/zipped.png", ModeDefault, true},
        {"images/scrambled.png", ModeZip | ModeScrambled, true},
        {"loose.png", ModeZip, false},
        {"../loose.png", 0, false},
    };
    for (const Case& c : cases) {
        ImageLoader loader(c.file, c.mode);
        int width = 0, height = 0;
        EXPECT_EQ(loader.size(width, height), c.found) << c.file;
        // Asked after size, so a missing file is told apart from one that is there but cannot be
        // read.
        EXPECT_EQ(loader.fileMissing(), !c.found) << c.file;
        if (c.found) {
            EXPECT_EQ(width, 3);
            EXPECT_EQ(height, 2);
        }
    }
    // The archive is a global; dropping it keeps later tests from looking into this test's
    // data.dat.
    setApplicationArchive(nullptr);
}
