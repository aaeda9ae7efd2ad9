/*
 * Checks image sprites on tiny images whose pixels are computed in place, so that each expected
 * edge, hit and alpha can be worked out by hand. The cases cover placement, hit tests, unloading,
 * setting up from a list of images, and cloning; the last test reverses pixel rows directly in an
 * image. Images are reference counted: a test holds one reference, each sprite showing the image
 * holds another, and the tests give theirs back at the end. Eager loading and the count of loads
 * in progress are shared by all images, so a test that changes them must restore them.
 */
#include "oldengine/sprite/ImageSprite.h"
#include "oldengine/sprite/MirrorImageRows.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"
#include "oldengine/window/ImageArray.h"

#include <gtest/gtest.h>

using sprite::ImageSprite;
using sprite_test::makeImage;
using sprite_test::solidImage;

namespace {

// 8 x 4: the left half opaque, the right half transparent.
window::ImageBase* halfImage()
{
    // Both halves have the same colour bits, so only the alpha can tell them apart.
    return makeImage(8, 4, [](int32_t x, int32_t) { return x < 4 ? 0xFF0000FFu : 0x000000FFu; });
}

window::ImageArray* imageList(std::initializer_list<window::ImageBase*> images)
{
    auto* list = new window::ImageArray(int32_t(images.size()));
    int32_t i = 0;
    for (window::ImageBase* image : images) {
        // The list gets a reference of its own for each image, and the caller keeps the one it
        // had. Tests give the list's references back with releaseElements before they release the
        // list itself.
        image->addRef();
        list->set(i++, image);
    }
    return list;
}

} // namespace

TEST(ImageSprite, ImageChangesKeepTheTopLeftCorner)
{
    ImageSprite sprite;
    window::ImageBase* small = solidImage(10, 6, 0xFFFFFFFF);
    window::ImageBase* large = solidImage(31, 21, 0xFFFFFFFF);
    // Placed before it has any image, the sprite must still have its corner here once one arrives.
    // The centre is what moves: with a width of 10 it is 100 + 5 = 105.
    sprite.setPosition(100, 50);
    sprite.setImage(small);
    EXPECT_EQ(sprite.x(), 100);
    EXPECT_EQ(sprite.centerX, 105);
    sprite.setImage(large);
    EXPECT_EQ(sprite.x(), 100);
    EXPECT_EQ(sprite.y(), 50);
    EXPECT_EQ(sprite.getBounds().width, 31);
    sprite.setSourceRect(util::RectangleNM(0, 0, 7, 7));
    EXPECT_EQ(sprite.x(), 100);
    EXPECT_EQ(sprite.width(), 7);
    // One reference is the test's and one the sprite's. Setting null drops the sprite's, which
    // leaves 1.
    EXPECT_EQ(large->getReferenceCount(), 2);
    sprite.setImage(nullptr);
    EXPECT_FALSE(sprite.isShowing());
    EXPECT_EQ(large->getReferenceCount(), 1);
    small->release();
    large->release();
}

TEST(ImageSprite, SettingTheSameImageChangesNothing)
{
    ImageSprite sprite;
    window::ImageBase* image = solidImage(10, 6, 0xFFFFFFFF);
    sprite.setImage(image);
    sprite_test::step(sprite, 1);
    sprite.setPosition(5, 5);
    // The steps let the sprite settle after the image and the move, so that a dirty flag seen
    // below could only come from setting the image again.
    sprite_test::step(sprite, 2);
    sprite.setImage(image);
    EXPECT_FALSE(sprite.dirty);
    EXPECT_EQ(sprite.x(), 5);
    image->release();
}

TEST(ImageSprite, PixelHitFollowsTheAlphaInsideTheSourceRectangle)
{
    ImageSprite sprite;
    window::ImageBase* image = halfImage();
    sprite.setImage(image);
    sprite.setPosition(10, 20); // covers x 10-17, y 20-23
    // Column 13 is the last opaque one (image column 3) and 14 the first transparent one. The
    // points at x 9, x 18 and y 24 lie just outside the sprite.
    const struct {
        int32_t x, y;
        bool hit;
    } cases[] = {{10, 20, true}, {13, 23, true}, {14, 20, false}, {9, 20, false}, {10, 24, false}, {18, 21, false}};
    for (const auto& c : cases)
        EXPECT_EQ(sprite.hittestMouse(c.x, c.y), c.hit) << c.x << "," << c.y;
    // With this flag the bounds alone decide: x 15 is image column 5, which is transparent, and it
    // still counts as a hit.
    sprite.rectangularHit = true;
    EXPECT_TRUE(sprite.hittestMouse(15, 21));
    sprite.rectangularHit = false;
    // The right and bottom edges of the source rectangle are outside it.
    sprite.setSourceRect(util::RectangleNM(0, 0, 3, 2));
    EXPECT_TRUE(sprite.hittestPixel(12, 21, 1));
    // Image column 3 is opaque, but a source rectangle 3 wide ends at column 2, so x 13 misses. In
    // the same way y 22 is row 2 of a rectangle 2 high.
    EXPECT_FALSE(sprite.hittestPixel(13, 21, 1));
    EXPECT_FALSE(sprite.hittestPixel(12, 22, 1));
    // No alpha can reach 256, so even an opaque pixel misses.
    EXPECT_FALSE(sprite.hittestPixel(10, 20, 256));
    image->release();
}

TEST(ImageSprite, MirroredSpriteIsHitWhereItsPixelsAreDrawn)
{
    ImageSprite sprite;
    window::ImageBase* image = halfImage();
    sprite.setImage(image);
    sprite.setPosition(10, 20);
    sprite.setFlipType(ImageSprite::flipHorizontal); // the opaque half is drawn on the right
    // Mirrored in a width of 8, x 10 shows image column 7, which is transparent, and x 17 shows
    // column 0, which is opaque.
    EXPECT_FALSE(sprite.hittestMouse(10, 21));
    EXPECT_TRUE(sprite.hittestMouse(17, 21));
    image->release();
}

TEST(ImageSprite, SourceRectangleReachingPastTheImageHitsNothingThere)
{
    ImageSprite sprite;
    window::ImageBase* image = solidImage(4, 4, 0xFFFFFFFF);
    sprite.setImage(image);
    sprite.setSourceRect(util::RectangleNM(2, 2, 40, 40));
    // The rectangle starts at (2, 2), so an offset of 1 reads pixel (3, 3), the image's last. An
    // offset of 30 would read (32, 32), inside the rectangle but past the image, and must miss.
    EXPECT_TRUE(sprite.hittestPixel(sprite.left() + 1, sprite.top() + 1, 1));
    EXPECT_FALSE(sprite.hittestPixel(sprite.left() + 30, sprite.top() + 30, 1));
    image->release();
}

TEST(ImageSprite, OpaqueEdgesFromEverySide)
{
    ImageSprite sprite;
    // An opaque block at columns 2-4, rows 1-2 of a 7 x 5 image.
    window::ImageBase* image =
        makeImage(7, 5, [](int32_t x, int32_t y) { return x >= 2 && x <= 4 && y >= 1 && y <= 2 ? 0xFF00FF00u : 0u; });
    sprite.setImage(image);
    sprite.setPosition(100, 200);
    const struct {
        char side;
        int32_t x, y;
        bool found;
        int32_t answer;
    } cases[] = {{'L', 0, 201, true, 102}, {'R', 0, 201, true, 104}, {'T', 103, 0, true, 201},
                 {'B', 103, 0, true, 202}, {'L', 0, 204, false, 0},  {'X', 103, 201, false, 0}};
    // The block lies at x 102 to 104 and y 201 to 202 on the screen. L and R search along the row
    // y, T and B along the column x. Row 204 is image row 4, which is empty, and X names no side,
    // so both answer false.
    for (const auto& c : cases) {
        // The search writes its answer into the coordinates passed, so each case works on copies.
        // L and R answer in x, T and B in y.
        int32_t x = c.x, y = c.y;
        EXPECT_EQ(sprite.findOpaqueEdge(x, y, c.side, 1), c.found) << c.side;
        if (c.found) {
            EXPECT_EQ(c.side == 'L' || c.side == 'R' ? x : y, c.answer) << c.side;
        }
    }
    image->release();
}

TEST(ImageSprite, UnloadFreesOnlyPixelsThatCanBeLoadedAgain)
{
    ImageSprite sprite;
    window::ImageBase* made = solidImage(4, 4, 0xFFFFFFFF);
    sprite.setImage(made);
    sprite.unloadImage(); // no name to load it from again
    EXPECT_NE(made->pixels, nullptr);
    EXPECT_EQ(made->width, 4);
    made->name = "+missing";
    // Now that there is a name, the pixels are freed, but the width stays known so the sprite's
    // layout does not depend on the pixels being loaded.
    sprite.unloadImage();
    EXPECT_EQ(made->pixels, nullptr);
    EXPECT_EQ(made->width, 4);
    made->release();
}

TEST(ImageSprite, ManifestEntryWithAMaskAppliesItToACopy)
{
    window::ImageBase* picture = solidImage(4, 2, 0xFF102030);
    window::ImageBase* mask = makeImage(4, 2, [](int32_t x, int32_t) { return x < 2 ? 0xFFFFFFFFu : 0xFF000000u; });
    window::ImageArray* images = imageList({picture, mask});
    // With two images the second is the mask; the two numbers become the sprite's x and y.
    lang::IntArray* numbers = sprite_test::numbers({30, 40});
    ImageSprite sprite;
    EXPECT_TRUE(sprite.init(images, numbers));
    EXPECT_EQ(sprite.x(), 30);
    EXPECT_EQ(sprite.y(), 40);
    ASSERT_NE(sprite.image, picture);
    // Pixel 0 lies under the white half of the mask and pixel 3 under the black half, which keeps
    // the picture's full alpha.
    EXPECT_EQ(sprite.image->getData()[0] >> 24, 0u); // white mask: transparent
    EXPECT_EQ(sprite.image->getData()[3] >> 24, 255u);
    EXPECT_EQ(picture->getData()[0] >> 24, 255u); // the manifest's image is untouched

    // Without a mask there is nothing to apply, so the sprite shares the list's image instead of a
    // copy. Null numbers are accepted.
    ImageSprite single;
    window::ImageArray* one = imageList({picture});
    EXPECT_TRUE(single.init(one, nullptr));
    EXPECT_EQ(single.image, picture);

    images->releaseElements();
    images->release();
    one->releaseElements();
    one->release();
    numbers->release();
    picture->release();
    mask->release();
}

TEST(ImageSprite, DeferredManifestEntryNamesPictureAndMaskTogether)
{
    window::ImageBase* picture = solidImage(4, 2, 0xFF102030);
    window::ImageBase* mask = solidImage(4, 2, 0xFF000000);
    picture->name = "+pic";
    mask->name = "+pic_mask";
    window::ImageArray* images = imageList({picture, mask});
    // With eager loading off and a load in progress, init puts both names into one, joined by a
    // bar, so that the mask stays tied to its picture.
    window::ImageBase::setEagerLoading(false);
    window::ImageBase::addImageLoadsInProgress(1);
    ImageSprite sprite;
    sprite.init(images, nullptr);
    // Both settings are restored before the assertion below, which would leave the test early on
    // failure and pass them on to later tests.
    window::ImageBase::addImageLoadsInProgress(-1);
    window::ImageBase::setEagerLoading(true);
    ASSERT_NE(sprite.image, nullptr);
    EXPECT_STREQ(sprite.image->name.c_str(), "+pic|+pic_mask");
    images->releaseElements();
    images->release();
    picture->release();
    mask->release();
}

TEST(ImageSprite, CloneSharesTheImage)
{
    ImageSprite sprite;
    window::ImageBase* image = halfImage();
    sprite.setImage(image);
    sprite.setSourceRect(util::RectangleNM(1, 1, 3, 2));
    sprite.rectangularHit = true;
    sprite.setPosition(7, 9);
    auto* copy = static_cast<ImageSprite*>(sprite.clone());
    EXPECT_STREQ(copy->getClassName(), "ImageSprite");
    EXPECT_EQ(copy->image, image);
    // The test, the original and the copy hold one reference each.
    EXPECT_EQ(image->getReferenceCount(), 3);
    EXPECT_EQ(copy->sourceRect.width, 3);
    EXPECT_TRUE(copy->rectangularHit);
    EXPECT_EQ(copy->x(), 7);
    copy->release();
    image->release();
}

TEST(MirrorImageRows, ReversesTheRowsInsideTheRectangle)
{
    window::ImageBase* image = makeImage(4, 2, [](int32_t x, int32_t y) { return uint32_t(y * 4 + x); });
    image->dirty = false;
    // The rectangle asks for 10 columns from column 1, but the image ends at column 3. Only 1, 2,
    // 3 are reversed, to 3, 2, 1; column 0 and the second row stay.
    const util::RectangleNM firstRow(1, 0, 10, 1);
    EXPECT_TRUE(sprite::mirrorImageRows(image, &firstRow));
    EXPECT_EQ(std::vector<uint32_t>(image->pixels, image->pixels + 8), (std::vector<uint32_t>{0, 3, 2, 1, 4, 5, 6, 7}));
    EXPECT_TRUE(image->dirty);
    // Null means the whole image. The first row, now 0, 3, 2, 1, becomes 1, 2, 3, 0, and 4, 5, 6,
    // 7 becomes 7, 6, 5, 4.
    EXPECT_TRUE(sprite::mirrorImageRows(image, nullptr));
    EXPECT_EQ(std::vector<uint32_t>(image->pixels, image->pixels + 8), (std::vector<uint32_t>{1, 2, 3, 0, 7, 6, 5, 4}));
    EXPECT_FALSE(sprite::mirrorImageRows(nullptr, nullptr));
    image->release();
}
