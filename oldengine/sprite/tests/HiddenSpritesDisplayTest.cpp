// Leaving out the sprites that opaque sprites hide, at the top or in
// containers, changes no pixel of the Direct3D screen.
#include "oldengine/sprite/FancyContainer.h"
#include "oldengine/sprite/HiddenSprites.h"
#include "oldengine/sprite/ImageSprite.h"
#include "oldengine/util/Vector.h"
#include "oldengine/window/ImageWinDX.h"
#include "testing/DirectScreenFixture.h"
#include "testing/ImageFiles.h"

#include <gtest/gtest.h>

namespace {

class HiddenSpritesDisplayTest : public testing_support::DirectScreenTest {
protected:
    // A picture decoded from a file, striped so that one drawn a pixel
    // astray shows; with a hole, one pixel is transparent. Added on top of
    // the sprites, or of the container's children.
    void add(int32_t w, int32_t h, uint32_t argb, int32_t x, int32_t y, double scale = 1.0, int32_t alpha = 128,
             bool withHole = false, sprite::FancyContainer* into = nullptr)
    {
        std::vector<uint32_t> pixels(size_t(w) * size_t(h), argb);
        for (size_t i = 0; i < pixels.size(); i += 3)
            pixels[i] ^= 0x00FFFFFFu;
        if (withHole)
            pixels[size_t(w) * 2 + 2] = 0;
        const std::string png = testing_support::makePng(w, h, pixels);
        auto* image = new window::ImageWinDX(reinterpret_cast<const uint8_t*>(png.data()), int32_t(png.size()));
        auto* s = new sprite::ImageSprite;
        s->setImage(image);
        image->release();
        s->setUniformScale(scale);
        s->setAlphaBalance(alpha);
        s->setPosition(x, y);
        if (into)
            into->bringToFront(s);
        else
            sprites.addElement(s);
        s->release();
    }

    // An empty container on top of the sprites, its top-left at (x, y).
    sprite::FancyContainer* container(int32_t x, int32_t y, int32_t w, int32_t h, int32_t alpha = 128)
    {
        auto* box = new sprite::FancyContainer(w, h);
        box->setPosition(x, y);
        box->setAlphaBalance(alpha);
        sprites.addElement(box);
        box->release();
        return box;
    }

    // The sprites drawn as the canvas draws them.
    testing_support::Picture draw(bool culling)
    {
        hidden.setEnabled(culling);
        return paint([&](window::GraphicsWWinDX& g) {
            const sprite::HiddenSprites::Picture picture(hidden, sprites);
            for (int32_t i = 0; i < sprites.count(); ++i)
                static_cast<sprite::SpriteBase*>(sprites.get(i))->drawInPicture(&g);
        });
    }

    // Draws the scene with and without leaving out what is hidden, expects
    // that many left out, and every pixel alike.
    void expectTheSameWithout(int32_t hiddenCount)
    {
        const testing_support::Picture culled = draw(true);
        EXPECT_EQ(hiddenCount, hidden.hiddenSprites());
        const testing_support::Picture whole = draw(false);
        EXPECT_EQ(0, hidden.hiddenSprites());
        ASSERT_EQ(whole.pixels.size(), culled.pixels.size());
        int differing = 0;
        for (size_t i = 0; i < whole.pixels.size(); ++i)
            differing += whole.pixels[i] == culled.pixels[i] ? 0 : 1;
        EXPECT_EQ(0, differing);
    }

    util::Vector sprites{10};
    sprite::HiddenSprites hidden;
};

TEST_F(HiddenSpritesDisplayTest, ACoveredSceneIsTheSameWithAndWithoutHiddenSprites)
{
    for (int32_t x : {100, 140, 400, 600})
        for (int32_t y : {100, 140, 400})
            add(30, 30, 0xFFFF0000u, x, y);
    add(120, 120, 0xFF406080u, 90, 90);                       // hides four
    add(61, 41, 0xFF20A020u, 390, 390, 1.5);                  // scaled: hides one
    add(120, 120, 0xFF406080u, 590, 90, 1.0, 100);            // translucent
    add(120, 120, 0xFF406080u, 590, 390, 1.0, 128, true);     // with a hole
    add(80, 80, 0xFF808080u, 120, 380);                       // one, and part of another
    expectTheSameWithout(6);
}

TEST_F(HiddenSpritesDisplayTest, ACoveredSceneOfContainersIsTheSameWithAndWithoutHiddenSprites)
{
    sprite::FancyContainer* panel = container(50, 50, 300, 300);
    for (int32_t at : {50, 90})
        add(30, 30, 0xFFFF0000u, at, at, 1.0, 128, false, panel);
    add(30, 30, 0xFFFF0000u, 10, 10, 1.0, 128, false, container(400, 50, 300, 300));
    add(30, 30, 0xFFFF0000u, 420, 320);
    add(30, 30, 0xFFFF0000u, 130, 420);
    add(120, 120, 0xFF406080u, 90, 90);                                             // hides two in the panel
    add(61, 61, 0xFF20A020u, 20, 20, 1.0, 128, false, container(380, 30, 200, 200)); // hides one in the other
    add(120, 120, 0xFF406080u, 0, 0, 1.0, 128, false, container(400, 300, 200, 200, 100)); // translucent
    add(80, 80, 0xFF406080u, 0, 0, 1.0, 128, false, container(100, 400, 20, 100));       // cut short
    expectTheSameWithout(3);
}

TEST_F(HiddenSpritesDisplayTest, APictureDrawnAsItIsHidesOneOfItsOwnSizeEdgesIncluded)
{
    add(800, 600, 0xFFFF0000u, 0, 0);
    add(800, 600, 0xFF406080u, 0, 0); // hides the screen's
    add(61, 41, 0xFFFF0000u, 333, 217, 1.0, 128, false, container(0, 0, 800, 600));
    add(61, 41, 0xFF20A020u, 33, 17, 1.0, 128, false, container(300, 200, 200, 200)); // and the odd one
    add(30, 30, 0xFFFF0000u, 101, 401);
    add(30, 30, 0xFF808080u, 101, 401, 1.01); // scaled: no cover
    expectTheSameWithout(2);
}

} // namespace
