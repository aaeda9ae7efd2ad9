// Leaving out the sprites that opaque sprites hide changes no pixel of the
// Direct3D screen.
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
    // astray shows; with a hole, one pixel is transparent.
    void add(int32_t w, int32_t h, uint32_t argb, int32_t x, int32_t y, double scale = 1.0, int32_t alpha = 128,
             bool withHole = false)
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
        sprites.addElement(s);
        s->release();
    }

    // The sprites drawn as the canvas draws them.
    testing_support::Picture draw(bool culling)
    {
        hidden.setEnabled(culling);
        return paint([&](window::GraphicsWWinDX& g) {
            hidden.mark(sprites);
            for (int32_t i = 0; i < sprites.count(); ++i) {
                auto* each = static_cast<sprite::SpriteBase*>(sprites.get(i));
                if (!hidden.hidden(i))
                    each->draw(&g);
            }
        });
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
    const testing_support::Picture culled = draw(true);
    EXPECT_EQ(6, hidden.hiddenSprites());
    const testing_support::Picture whole = draw(false);
    EXPECT_EQ(0, hidden.hiddenSprites());
    ASSERT_EQ(whole.pixels.size(), culled.pixels.size());
    int differing = 0;
    for (size_t i = 0; i < whole.pixels.size(); ++i)
        differing += whole.pixels[i] == culled.pixels[i] ? 0 : 1;
    EXPECT_EQ(0, differing);
}

} // namespace
