/*
 * Pictures are built blank or from a name, and their pixels and failure flag are checked after
 * masking, loading, cloning and clearing. A name starting with "+" is looked up in an archive that
 * the test opens first, and "|" joins a picture to its masks. Loading runs inside the constructor,
 * so the archive and the static loading switches must be set before the picture is made. Images
 * are counted references, and each test releases those it creates.
 */
#include "games/larder/engine/Image.h"
#include "oldengine/window/ImageBase.h"
#include "oldengine/window/ImageDecoding.h"
#include "testing/ArchiveFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using larder::Image;

TEST(LarderImage, MaskBlueBecomesInvertedAlphaTiled)
{
    auto* image = new Image(5, 3, 1, false);
    std::fill_n(image->pixels(), 15, 0x00123456u);
    auto* mask = new Image(2, 2, 1, false);
    // Alpha becomes 255 minus the mask's blue: 0 gives 0xFF, 0xFF gives 0x00 and 0x80 gives 0x7F.
    // The mask repeats from the top left, so pixel (x, y) reads mask pixel (x % 2, y % 2) and row
    // 2 equals row 0.
    const uint32_t tile[] = {0xFF000000u, 0xFF0000FFu, 0xFF000080u, 0xFF000000u};
    std::copy_n(tile, 4, mask->pixels());
    mask->name = "mask.png";
    image->name = "picture.png";
    image->applyMask(mask);
    EXPECT_TRUE(image->hasAlpha);
    EXPECT_STREQ(image->name.c_str(), "picture.png|mask.png");
    const uint32_t* p = image->pixels();
    const uint32_t expected[3][5] = {
        {0xFF, 0x00, 0xFF, 0x00, 0xFF}, {0x7F, 0xFF, 0x7F, 0xFF, 0x7F}, {0xFF, 0x00, 0xFF, 0x00, 0xFF}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(p[y * 5 + x] >> 24, expected[y][x]) << x << "," << y;
            // Masking replaces only the top byte; the colour stays.
            EXPECT_EQ(p[y * 5 + x] & 0xFFFFFFu, 0x123456u);
        }
    mask->release();
    image->release();
}

TEST(LarderImage, MissingArchiveItemFailsOnceAndIsNotRetried)
{
    lang_test::ArchiveFixture archive;
    archive.open({{"other", "x"}});
    auto* image = new Image(lang::String("+missing"));
    EXPECT_TRUE(image->loadFailed);
    EXPECT_EQ(image->pixels(), nullptr);
    // An explicit second load leaves the failure standing.
    image->load();
    EXPECT_TRUE(image->loadFailed);
    image->release();
}

// Bytes that no decoder takes fail the picture for good, unless the data
// loader is reading a manifest with decoding deferred: then the picture
// stays to be tried again.
TEST(LarderImage, DataNoDecoderTakesFailsThePictureUnlessDecodingIsDeferred)
{
    lang_test::ArchiveFixture archive;
    archive.open({{"junk", "abcdefghij"}});
    auto* failed = new Image(lang::String("+junk"));
    EXPECT_FALSE(failed->hasPixels());
    EXPECT_TRUE(failed->loadFailed);
    failed->release();

    // Both settings are static and outlive this test, so they are put back right after the
    // constructor; the later load() then runs under the normal rules.
    window::ImageBase::setEagerLoading(false);
    window::ImageBase::addImageLoadsInProgress(1);
    auto* deferred = new Image(lang::String("+junk"));
    window::ImageBase::addImageLoadsInProgress(-1);
    window::ImageBase::setEagerLoading(true);
    EXPECT_FALSE(deferred->hasPixels());
    EXPECT_FALSE(deferred->loadFailed);
    // Tried again once the manifest is read, it fails for good.
    deferred->load();
    EXPECT_TRUE(deferred->loadFailed);
    deferred->release();
}

// "picture|mask" masks a picture; the mask's own name is split the same
// way, so a long chain would nest one load inside the other.
TEST(LarderImage, AChainOfMasksEndsAtItsLimit)
{
    static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                        0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04,
                                        0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                        0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    lang_test::ArchiveFixture archive;
    // The length is passed explicitly because the data holds zero bytes, at which a plain C string
    // would end.
    archive.open({{"dot", std::string(reinterpret_cast<const char*>(gif), sizeof gif)}});
    // Gives one picture name followed by the asked number of masks: chain(2) is "+dot|+dot|+dot".
    auto chain = [](int masks) {
        std::string name = "+dot";
        for (int i = 0; i < masks; ++i)
            name += "|+dot";
        return lang::String(name.c_str());
    };
    auto* masked = new Image(chain(window::kMaxMasks));
    EXPECT_FALSE(masked->loadFailed);
    EXPECT_TRUE(masked->hasAlpha);
    masked->release();
    // Far past the limit the whole picture fails and has no pixels, rather than keeping the masks
    // that fit.
    auto* endless = new Image(chain(30000));
    EXPECT_TRUE(endless->loadFailed);
    EXPECT_EQ(endless->pixels(), nullptr);
    endless->release();
}

TEST(LarderImage, RefusesNamesOutsideTheDataFolder)
{
    // An absolute path, a direct climb, and a path that goes down one folder but up two, ending
    // above its start.
    for (const char* name : {"/etc/passwd", "../secret.png", "a/../../b.png"}) {
        auto* image = new Image(lang::String(name));
        EXPECT_TRUE(image->loadFailed) << name;
        image->release();
    }
}

TEST(LarderImage, BlankDibStartsZeroedAndClones)
{
    auto* image = new Image(3, 2, 2, true);
    ASSERT_TRUE(image->hasDIB());
    // Index 5 is the last of the 3 x 2 pixels.
    EXPECT_EQ(image->pixels()[5], 0u);
    image->pixels()[5] = 7;
    Image* copy = image->clone();
    EXPECT_TRUE(copy->hasDIB());
    EXPECT_EQ(copy->pixels()[5], 7u);
    // The rectangle overhangs the picture on all sides and is cut to it, so the last pixel is
    // cleared too.
    image->clearRect(-1, -1, 10, 10);
    EXPECT_EQ(image->pixels()[5], 0u);
    copy->release();
    image->release();
}

TEST(LarderImage, OversizedBlankPictureHasNoPixels)
{
    // The sides multiply to 2^40 pixels, a product that would wrap to 0 in 32 bits. The refused
    // picture reports width 0, not the width asked for.
    auto* image = new Image(1 << 20, 1 << 20, 1, false);
    EXPECT_EQ(image->width, 0);
    EXPECT_EQ(image->pixels(), nullptr);
    image->release();
}

} // namespace
