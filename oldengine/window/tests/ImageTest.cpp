/*
 * Loads pictures from memory, archive items and files beside the program, then checks pixels,
 * sizes, flags and trace lines. The pictures are mostly built by the fixtures from known samples,
 * so an expected pixel can be computed: a gradient pixel is (x + y) & 0xFF in each colour with
 * full alpha. A name starting with + is looked up in the open archive, and a bar separates a
 * picture from its mask, so the archive has to be open before such an image is made. Reading the
 * pixels field only looks, while getData may decode first, and several tests depend on that
 * difference.
 */
#include "oldengine/window/Graphics.h"
#include "oldengine/window/ImageDecoding.h"
#include "oldengine/window/ImageWin32.h"
#include "oldengine/window/ImageWinDX.h"
#include "oldengine/window/tests/ImageFixtures.h"
#include "testing/ArchiveFixture.h"
#include "testing/LogCapture.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

using window::ImageBase;
using window::ImageWin32;
using namespace window_test;

namespace {

// Holds a reference for the test and releases it at the end.
struct Image {
    // Takes over the reference that new or clone handed out and adds none of its own.
    explicit Image(ImageBase* i) : image(i) {}
    explicit Image(const char* name) : image(new ImageWin32(lang::String(name))) {}
    ~Image() { image->release(); }
    ImageBase* operator->() const { return image; }
    // Goes through getData, so an image that was unloaded or deferred is decoded here. There is no
    // null check: use it only on a picture expected to load.
    uint32_t pixel(int x, int y) const { return image->getData()[size_t(y) * image->width + x]; }
    ImageBase* image;
};

// A grey gradient picture of the size, each pixel (x + y) & 0xFF.
std::string greyPng(int width, int height)
{
    // Samples go in row by row, which is the order the encoder expects.
    std::vector<uint8_t> samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            samples.push_back(uint8_t(x + y));
    return png(samples, width, height, platform::PngColour::Grey);
}

// While this lives, eager loading is off and one load counts as in progress, so an image made from
// a name takes only its size. Declare it before the images it is meant to affect. Its end turns
// eager loading on again for the tests that follow.
class DeferredLoading {
public:
    DeferredLoading()
    {
        ImageBase::setEagerLoading(false);
        ImageBase::addImageLoadsInProgress(1);
    }
    // Ends the load in progress early but leaves eager loading off. The flag keeps the destructor
    // from taking the count down a second time.
    void finish()
    {
        if (m_active)
            ImageBase::addImageLoadsInProgress(-1);
        m_active = false;
    }
    ~DeferredLoading()
    {
        finish();
        ImageBase::setEagerLoading(true);
    }

private:
    bool m_active = true;
};

} // namespace

TEST(Image, DecodesByContent)
{
    struct Case {
        const char* what;
        std::string bytes;
        // The first pixel as alpha, red, green, blue from the top byte down, so the PNG bytes 11
        // 22 33 44 become 0x44112233.
        uint32_t first;
        // Set only for the four-channel PNG. Grey with alpha does keep 0x80 in its pixel, yet the
        // flag stays false.
        bool hasAlpha;
    };
    const Case cases[] = {
        {"grey PNG", png({0x40}, 1, 1, platform::PngColour::Grey), 0xFF404040, false},
        {"grey and alpha PNG", png({0x40, 0x80}, 1, 1, platform::PngColour::GreyAlpha), 0x80404040, false},
        {"RGB PNG", png({0x11, 0x22, 0x33}, 1, 1, platform::PngColour::Rgb), 0xFF112233, false},
        {"four-channel PNG", png({0x11, 0x22, 0x33, 0x44}, 1, 1, platform::PngColour::Rgba), 0x44112233, true},
        {"grey JPEG", jpeg(std::vector<uint8_t>(64, 0x80), 8, 8, 1), 0xFF808080, false},
        {"GIF", redGif(), 0xFFFF0000, false},
    };
    for (const Case& c : cases) {
        Image image(new ImageWin32(reinterpret_cast<const uint8_t*>(c.bytes.data()), int32_t(c.bytes.size())));
        ASSERT_NE(image->pixels, nullptr) << c.what;
        EXPECT_EQ(image.pixel(0, 0), c.first) << c.what;
        EXPECT_EQ(image->hasAlpha, c.hasAlpha) << c.what;
        EXPECT_TRUE(image->dirty) << c.what;
    }
}

TEST(Image, ColourJpegKeepsItsChannels)
{
    std::vector<uint8_t> samples;
    for (int i = 0; i < 64; ++i)
        samples.insert(samples.end(), {0xF0, 0x80, 0x10});
    const std::string bytes = jpeg(samples, 8, 8, 3);
    Image image(new ImageWin32(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size())));
    // JPEG loses a little even at full quality, hence the tolerance of 3. Red and blue lie far
    // apart, so swapped channels would still be caught.
    const uint32_t p = image.pixel(3, 3);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(int(p >> 16 & 0xFF), 0xF0, 3);
    EXPECT_NEAR(int(p >> 8 & 0xFF), 0x80, 3);
    EXPECT_NEAR(int(p & 0xFF), 0x10, 3);
}

TEST(Image, JpegIsFedInPiecesAndEndsCleanlyWhenCutShort)
{
    // A comment longer than one piece of input is skipped across pieces.
    const std::string commented = jpeg(std::vector<uint8_t>(64, 0x30), 8, 8, 1, 6000);
    Image skipped(new ImageWin32(reinterpret_cast<const uint8_t*>(commented.data()), int32_t(commented.size())));
    ASSERT_NE(skipped->pixels, nullptr);
    EXPECT_EQ(skipped.pixel(7, 7), 0xFF303030u);

    // Data that stops inside the picture gets an end marker after a warning.
    std::vector<uint8_t> noise;
    // Uneven samples compress badly, which makes the picture data much longer than the headers.
    // Half of the file then still holds the whole header and stops inside the picture.
    for (int i = 0; i < 64 * 64; ++i)
        noise.push_back(uint8_t(i * 37));
    const std::string whole = jpeg(noise, 64, 64, 1);
    const std::string cut = whole.substr(0, whole.size() / 2);
    testing_support::LogCapture log;
    Image image(new ImageWin32(reinterpret_cast<const uint8_t*>(cut.data()), int32_t(cut.size())));
    // A cut JPEG keeps its size and the pixels it has, unlike the cut PNG and GIF in the next
    // test, which end with none.
    EXPECT_NE(image->pixels, nullptr);
    EXPECT_EQ(image->width, 64);
    EXPECT_TRUE(log.contains("JPEG decoder"));
}

TEST(Image, DamagedPicturesFailWithATraceLine)
{
    const std::string goodPng = greyPng(16, 16);
    const std::string goodGif = redGif();
    struct Case {
        const char* what;
        std::string bytes;
        const char* trace;
    };
    // Each case breaks at a chosen place. A PNG has 8 signature bytes, 4 of length, 4 of type and
    // 13 of header data, so bytes 29 to 32 are the header's check sum. 70000 x 70000 is 4.9
    // billion pixels, more than 32 bits can count. The GIF palette starts at byte 13 and needs 6
    // bytes, so 15 bytes leave 2 of them. The JPEG string gives its length because it contains a
    // zero byte.
    const Case cases[] = {
        {"PNG cut short", goodPng.substr(0, goodPng.size() / 2), "PNG decoder"},
        {"PNG claiming 70000 x 70000", pngHeaderOnly(70000, 70000), "PNG decoder"},
        {"PNG with a bad check sum", goodPng.substr(0, 29) + "xxxx" + goodPng.substr(33), "PNG decoder"},
        {"not a JPEG", std::string("\xFF\x00garbage", 9), "JPEG decoder"},
        {"GIF cut inside its palette", goodGif.substr(0, 15), "GIF decoder"},
    };
    for (const Case& c : cases) {
        // Starts listening before the image is made, since the decoding and its trace line happen
        // in the constructor.
        testing_support::LogCapture log;
        Image image(new ImageWin32(reinterpret_cast<const uint8_t*>(c.bytes.data()), int32_t(c.bytes.size())));
        EXPECT_EQ(image->pixels, nullptr) << c.what;
        EXPECT_TRUE(image->loadFailed) << c.what;
        EXPECT_TRUE(log.contains(c.trace)) << c.what;
    }
}

TEST(Image, TooShortDataIsNoFailureButANamedItemIsNotReadAgain)
{
    // Six bytes are only a signature. From memory that leaves an image without pixels and no
    // failure mark, while the same bytes under an archive name below do set loadFailed.
    Image fromMemory(new ImageWin32(reinterpret_cast<const uint8_t*>("GIF89a"), 6));
    EXPECT_EQ(fromMemory->pixels, nullptr);
    EXPECT_FALSE(fromMemory->loadFailed);

    lang_test::ArchiveFixture archive;
    archive.open({{"tiny", "GIF89a"}});
    Image named("+tiny");
    EXPECT_EQ(named->pixels, nullptr);
    EXPECT_TRUE(named->loadFailed);
}

TEST(Image, LoadsArchiveItemsAndFilesBesideTheProgram)
{
    lang_test::ArchiveFixture archive;
    archive.open({{"title", greyPng(3, 2)}});
    FolderBesideProgram beside;
    beside.write("art/title.png", greyPng(4, 5));
    // The folder the game was started from is never looked at.
    testing_support::TempFolder startedFrom;
    // A decoy at the same relative path, but under the working directory. It must not be found
    // when its name is asked for below.
    startedFrom.write(beside.name() + "/art/elsewhere.png", greyPng(4, 5));
    // Declared after the folder, so the previous working directory is back before the folder
    // object ends.
    WorkingDirectory cwd(startedFrom.path());

    Image item("+title");
    EXPECT_EQ(item->width, 3);
    EXPECT_EQ(item.pixel(2, 1), 0xFF030303u);
    const std::string relative = beside.name() + "/art/title.png";
    const std::string backslashed = beside.name() + "\\art\\title.png";
    // The games name files as the program's folder, a backslash and the name.
    const std::string absolute = platform::programFolder().string() + "\\" + backslashed;
    // Slashes, backslashes and the full path with mixed separators must all reach the same 4 x 5
    // picture.
    for (const std::string& name : {relative, backslashed, absolute}) {
        Image file(name.c_str());
        EXPECT_EQ(file->width, 4) << name;
        EXPECT_EQ(file->height, 5) << name;
    }

    testing_support::LogCapture log;
    // The names fail for different reasons: no such item, no such file, a file present only in the
    // working directory, a path with .. in it although it leads to a real picture, and absolute
    // paths outside the program's folder.
    const std::string missing[] = {"+nothing",
                                   beside.name() + "/nothing.png",
                                   beside.name() + "/art/elsewhere.png",
                                   beside.name() + "/art/../art/title.png",
                                   "/etc/passwd",
                                   (startedFrom.path() / beside.name() / "art/elsewhere.png").string()};
    for (const std::string& name : missing) {
        Image image(name.c_str());
        EXPECT_TRUE(image->loadFailed) << name;
        EXPECT_EQ(image->getData(), nullptr) << name;
    }
    // One line for each name: asking a failed image for its data again must not log a second time.
    EXPECT_EQ(log.lines().size(), std::size(missing));
}

TEST(Image, MaskIsTiledAndItsInvertedBlueBecomesAlpha)
{
    // Each mask sample is x * 10 + y, from 0 to 99, so every place in the tile has its own value
    // and a shifted or transposed tile would show.
    std::vector<uint8_t> maskSamples;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            maskSamples.push_back(uint8_t(x * 10 + y));
    lang_test::ArchiveFixture archive;
    archive.open({{"pic", greyPng(25, 12)}, {"pic_mask", png(maskSamples, 10, 10, platform::PngColour::Grey)}});

    Image image("+pic|+pic_mask");
    ASSERT_NE(image->pixels, nullptr);
    EXPECT_TRUE(image->hasAlpha);
    // The points lie on both sides of the tile seams and at the picture's last row and column. At
    // (24, 11) the mask is read at (4, 1), which holds 41, so alpha is 255 - 41 = 214 over grey
    // 35.
    for (int y : {0, 9, 10, 11})
        for (int x : {0, 9, 10, 19, 20, 24}) {
            const uint32_t expected = uint32_t(255 - ((x % 10) * 10 + y % 10)) << 24 | uint32_t(x + y) * 0x010101u;
            EXPECT_EQ(image.pixel(x, y), expected) << x << "," << y;
        }

    // A reload by the name applies the mask again.
    image->unload();
    // The size outlasts the unload. The pixels come back only with the pixel call below, where the
    // mask at (0, 1) holds 1 and gives alpha 254.
    EXPECT_EQ(image->width, 25);
    EXPECT_EQ(image.pixel(20, 11) >> 24, uint32_t(255 - 1));
}

TEST(Image, MaskWithoutPixelsLeavesTheImage)
{
    lang_test::ArchiveFixture archive;
    archive.open({{"pic", greyPng(4, 4)}});
    testing_support::LogCapture log;
    Image missingMask("+pic|+nothing");
    // A mask that cannot be loaded does not fail the picture: it stays as decoded, opaque and
    // without the alpha flag.
    EXPECT_FALSE(missingMask->hasAlpha);
    EXPECT_EQ(missingMask.pixel(3, 3), 0xFF060606u);

    Image image("+pic");
    // A width of 0 gives a mask with no pixels to tile, and applying it must change nothing.
    Image empty(new ImageWin32(0, 5, 1, false));
    image->applyMask(empty.image);
    EXPECT_FALSE(image->hasAlpha);
}

// The mask's own name is split the same way, one load inside the other.
TEST(Image, AChainOfMasksEndsAtItsLimit)
{
    lang_test::ArchiveFixture archive;
    archive.open({{"pic", greyPng(2, 2)}});
    // Builds a picture name followed by the given number of masks: chain(2) is +pic|+pic|+pic.
    auto chain = [](int masks) {
        std::string name = "+pic";
        for (int i = 0; i < masks; ++i)
            name += "|+pic";
        return name;
    };
    // Exactly the limit still loads. Far past it the whole image fails and has no pixels, unlike a
    // missing mask, which is just left out. Without the limit 30000 names would mean as many
    // nested loads.
    Image masked(chain(window::kMaxMasks).c_str());
    EXPECT_TRUE(masked->hasAlpha);
    testing_support::LogCapture log;
    Image endless(chain(30000).c_str());
    EXPECT_TRUE(endless->loadFailed);
    EXPECT_EQ(endless->pixels, nullptr);
}

TEST(Image, SetMaskNamesTheMaskAndCloneCopies)
{
    lang_test::ArchiveFixture archive;
    archive.open({{"pic", greyPng(4, 4)},
                  {"m1", png(std::vector<uint8_t>(4, 0), 2, 2, platform::PngColour::Grey)},
                  {"m2", png(std::vector<uint8_t>(4, 0xFF), 2, 2, platform::PngColour::Grey)}});
    Image image("+pic");
    Image m1("+m1"), m2("+m2");
    // The second call replaces the mask in the name instead of adding to the chain. The black m1
    // gives alpha 255 and the white m2 gives 0, so the pixel at (1, 1) ends as grey 2 with alpha
    // 0.
    image->setMask(m1.image);
    image->setMask(m2.image);
    EXPECT_STREQ(image->name.c_str(), "+pic|+m2");
    EXPECT_EQ(image.pixel(1, 1), 0x00020202u);

    // The copy keeps the class, the name with its mask, and the pixels as already masked: (3, 2)
    // is grey 5 with alpha 0.
    Image copy(image->clone());
    EXPECT_STREQ(copy->getClassName(), "ImageWin32");
    EXPECT_STREQ(copy->name.c_str(), "+pic|+m2");
    EXPECT_TRUE(copy->hasAlpha);
    EXPECT_EQ(copy.pixel(3, 2), 0x00050505u);
}

TEST(Image, DeferredDecodingKeepsOnlyTheSizeUntilFirstUse)
{
    lang_test::ArchiveFixture archive;
    archive.open({{"big", greyPng(640, 480)},
                  {"broken", pngHeaderOnly(8, 8)},
                  {"gif", redGif()},
                  {"jpg", jpeg(std::vector<uint8_t>(64 * 48, 7), 64, 48, 1)}});
    DeferredLoading deferred;
    // Only the headers matter at this point. The broken item has a valid header and no picture
    // data, so nothing can fail until it is decoded.
    Image big("+big"), broken("+broken"), gif("+gif"), jpg("+jpg");
    EXPECT_EQ(big->width, 640);
    EXPECT_EQ(big->height, 480);
    EXPECT_EQ(big->pixels, nullptr);
    EXPECT_FALSE(big->loadFailed);
    EXPECT_EQ(gif->width, 1);
    EXPECT_EQ(jpg->height, 48);
    EXPECT_EQ(jpg->pixels, nullptr);
    EXPECT_FALSE(broken->loadFailed);

    // The load has to be over before the pixels are asked for. Eager loading is still off, so it
    // is getData that decodes.
    deferred.finish();
    // 639 + 479 = 1118, and its low byte is 94, so the expected pixel is 0xFF5E5E5E.
    EXPECT_EQ(big.pixel(639, 479), uint32_t(0xFF000000u | ((639 + 479) & 0xFF) * 0x010101u));
    // This call must come before the check of loadFailed, because it is what tries the decoding.
    EXPECT_EQ(broken->getData(), nullptr);
    EXPECT_TRUE(broken->loadFailed);
}

// A picture hides what is drawn under it only while every pixel has full
// alpha: judged as it is decoded, and dropped once the pixels change.
TEST(Image, OpaqueOnlyWhileEveryPixelHasFullAlpha)
{
    std::vector<uint8_t> full;
    for (int i = 0; i < 16; ++i)
        full.insert(full.end(), {0x33, 0x66, 0x99, 0xFF});
    std::vector<uint8_t> holed = full;
    // Byte 3 of pixel 5 is its alpha, so a single pixel at (1, 1) is enough to make the picture
    // not opaque.
    holed[5 * 4 + 3] = 0x80;
    lang_test::ArchiveFixture archive;
    archive.open({{"grey", greyPng(4, 4)},
                  {"holed", png(holed, 4, 4, platform::PngColour::Rgba)},
                  {"full", png(full, 4, 4, platform::PngColour::Rgba)},
                  {"mask", png(std::vector<uint8_t>(4, 0), 2, 2, platform::PngColour::Grey)}});
    EXPECT_TRUE(Image("+grey")->isOpaque());
    // This picture has an alpha channel, but every value in it is 0xFF. The values decide, not the
    // presence of the channel.
    EXPECT_TRUE(Image("+full")->isOpaque());
    EXPECT_FALSE(Image("+holed")->isOpaque());
    // Not loaded yet, or gone.
    Image unloaded("+full");
    unloaded->unload();
    EXPECT_FALSE(unloaded->isOpaque());

    Image masked("+full");
    Image mask("+mask");
    // The mask is all 0, which inverts to alpha 255 everywhere. The answer still turns false,
    // since changed pixels are not judged again.
    masked->applyMask(mask.image);
    EXPECT_FALSE(masked->isOpaque());

    Image drawnOn(new window::ImageWinDX(lang::String("+full")));
    drawnOn->load();
    ASSERT_TRUE(drawnOn->isOpaque());
    window::Graphics* g = drawnOn->getGraphics();
    // Even a fill with full alpha drops the answer, for the same reason.
    g->fillRect(0, 0, 1, 1, 0xFF000000u);
    g->release();
    EXPECT_FALSE(drawnOn->isOpaque());

    // The copy takes the answer over with the pixels and stays valid after the temporary it was
    // cloned from is released at the end of this statement.
    Image copy(Image("+full")->clone());
    EXPECT_TRUE(copy->isOpaque());
}
