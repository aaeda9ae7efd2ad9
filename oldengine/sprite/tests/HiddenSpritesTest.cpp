// Sprites wholly under opaque sprites drawn after them are not drawn, and
// the screen is the same as when every sprite is drawn.
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ImageSprite.h"
#include "oldengine/sprite/tests/CanvasFixtures.h"
#include "oldengine/window/ImageWinDX.h"
#include "testing/ImageFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A picture as a file gives it: decoded, and judged opaque or not.
window::ImageBase* decoded(int w, int h, uint32_t argb, bool withHole = false)
{
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), argb);
    // Stripes, so that a picture drawn a pixel astray shows.
    for (size_t i = 0; i < pixels.size(); i += 3)
        pixels[i] ^= 0x00FFFFFFu;
    if (withHole)
        pixels[size_t(w) + 1] = 0;
    const std::string png = testing_support::makePng(w, h, pixels);
    return new window::ImageWinDX(reinterpret_cast<const uint8_t*>(png.data()), int32_t(png.size()));
}

sprite::ImageSprite* imageSprite(window::ImageBase* image, int32_t x, int32_t y)
{
    auto* s = new sprite::ImageSprite;
    s->setImage(image);
    s->setPosition(x, y);
    image->release();
    return s;
}

// An image sprite whose kind paints more than its image.
class FramedSprite : public sprite::ImageSprite {
public:
    void paint(window::Graphics* g) override
    {
        ImageSprite::paint(g);
        g->fillRect(left() - 4, top() - 4, width() + 8, 2, 0xFFFFFF00u);
    }
};

class HiddenSpritesTest : public ::testing::Test {
protected:
    void TearDown() override { canvas->release(); }

    // Paints the canvas with the red sprite at (100, 100) under the cover
    // made, once leaving out what is hidden and once drawing everything;
    // answers how many sprites were left out. Both pictures must agree.
    int32_t hiddenUnder(const std::function<sprite::SpriteBase*()>& makeCover)
    {
        canvas->release();
        canvas = new sprite_test::ScreenCanvas;
        auto* red = imageSprite(decoded(16, 16, 0xFFFF0000u), 100, 100);
        canvas->bringToFront("red", red, -1);
        red->release();
        sprite::SpriteBase* cover = makeCover();
        canvas->bringToFront("cover", cover, -1);
        cover->release();
        canvas->paint();
        const int32_t hidden = canvas->hiddenSprites.hiddenSprites();
        const std::vector<uint32_t> culled = canvas->screen->pixels();
        canvas->hiddenSprites.setEnabled(false);
        canvas->screen->fill(0xFF2040A0u);
        canvas->paint();
        EXPECT_EQ(0, canvas->hiddenSprites.hiddenSprites());
        EXPECT_TRUE(culled == canvas->screen->pixels());
        return hidden;
    }

    sprite_test::ScreenCanvas* canvas = new sprite_test::ScreenCanvas;
};

TEST_F(HiddenSpritesTest, ASpriteUnderAnOpaqueSpriteIsNotDrawn)
{
    struct Case {
        const char* what;
        std::function<sprite::SpriteBase*()> cover;
    };
    const Case cases[] = {
        {"picture", [] { return imageSprite(decoded(60, 60, 0xFF808080u), 80, 80); }},
        {"picture doubled in size",
         [] {
             auto* s = imageSprite(decoded(30, 30, 0xFF808080u), 80, 80);
             s->setUniformScale(2.0);
             return s;
         }},
        {"picture tinted at full alpha",
         [] {
             auto* s = imageSprite(decoded(60, 60, 0xFF808080u), 80, 80);
             s->setColorBalance(255, 40, 200, 128);
             return s;
         }},
        {"cell of an animation",
         [] {
             window::ImageBase* image = decoded(120, 60, 0xFF808080u);
             auto* s = new sprite::AnimateSprite(image, 2, 1);
             image->release();
             s->setPosition(80, 80);
             return s;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(1, hiddenUnder(c.cover));
    }
}

TEST_F(HiddenSpritesTest, ASpriteThatMightShowThroughIsDrawn)
{
    struct Case {
        const char* what;
        std::function<sprite::SpriteBase*()> cover;
    };
    const Case cases[] = {
        {"translucent picture",
         [] {
             auto* s = imageSprite(decoded(60, 60, 0xFF808080u), 80, 80);
             s->setAlphaBalance(127);
             return s;
         }},
        {"picture with a transparent pixel", [] { return imageSprite(decoded(60, 60, 0xFF808080u, true), 80, 80); }},
        {"picture drawn on after it was decoded",
         [] {
             window::ImageBase* image = decoded(60, 60, 0xFF808080u);
             window::Graphics* g = image->getGraphics();
             g->fillRect(2, 2, 4, 4, 0x00000000u);
             g->release();
             return imageSprite(image, 80, 80);
         }},
        {"picture covering part of the sprite", [] { return imageSprite(decoded(60, 60, 0xFF808080u), 110, 80); }},
        {"picture whose source reaches past it",
         [] {
             auto* s = imageSprite(decoded(40, 40, 0xFF808080u), 80, 80);
             s->setSourceRect(util::RectangleNM(0, 0, 60, 60));
             return s;
         }},
        {"turned picture",
         [] {
             auto* s = imageSprite(decoded(60, 60, 0xFF808080u), 80, 80);
             s->rotateBy(5.0);
             return s;
         }},
        {"picture cut by a clip away from the sprite",
         [] {
             auto* s = imageSprite(decoded(60, 60, 0xFF808080u), 80, 80);
             const util::RectangleNM clip(110, 0, 200, 600);
             s->setClipRect(&clip);
             return s;
         }},
        {"kind that paints more than its picture",
         [] {
             auto* s = new FramedSprite;
             window::ImageBase* image = decoded(60, 60, 0xFF808080u);
             s->setImage(image);
             image->release();
             s->setPosition(80, 80);
             return s;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(0, hiddenUnder(c.cover));
    }
}

} // namespace
