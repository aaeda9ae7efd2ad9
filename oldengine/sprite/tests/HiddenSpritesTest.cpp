// Sprites wholly under opaque sprites drawn after them, at the top or in
// containers, are not drawn, and the screen is the same as when every
// sprite is drawn.
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/ImageSprite.h"
#include "oldengine/sprite/tests/CanvasFixtures.h"
#include "oldengine/window/ImageWinDX.h"
#include "testing/ImageFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace {

// A picture as a file gives it: decoded, and judged opaque or not.
window::ImageBase* decoded(int w, int h, uint32_t argb, bool withHole = false)
{
    // Indexes run row by row, so pixel (x, y) is at y * w + x. Each third pixel has its colour
    // bits flipped, while the exclusive-or with 0x00FFFFFF leaves the alpha as given.
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), argb);
    // Stripes, so that a picture drawn a pixel astray shows.
    for (size_t i = 0; i < pixels.size(); i += 3)
        pixels[i] ^= 0x00FFFFFFu;
    // The hole is the pixel at column 1, row 1. It is cleared after the stripes, so no stripe can
    // put colour back into it.
    if (withHole)
        pixels[size_t(w) + 1] = 0;
    // The pixels take the way through an encoded PNG so that the image is built by decoding. The
    // caller owns the reference returned.
    const std::string png = testing_support::makePng(w, h, pixels);
    return new window::ImageWinDX(reinterpret_cast<const uint8_t*>(png.data()), int32_t(png.size()));
}

// Takes over the caller's reference to the image, which is why a freshly decoded picture can be
// passed straight in. The sprite keeps a reference of its own, and the caller owns the sprite
// returned.
sprite::ImageSprite* imageSprite(window::ImageBase* image, int32_t x, int32_t y)
{
    auto* s = new sprite::ImageSprite;
    s->setImage(image);
    s->setPosition(x, y);
    image->release();
    return s;
}

// The cover most cases use: 60 x 60 opaque pixels, top-left at (x, y).
sprite::ImageSprite* grey(int32_t x, int32_t y) { return imageSprite(decoded(60, 60, 0xFF808080u), x, y); }

// A container with its top-left corner at (x, y) that takes over the
// references of the children given (drawn in that order).
sprite::FancyContainer* holding(sprite::FancyContainer* container, int32_t x, int32_t y,
                                std::initializer_list<sprite::SpriteBase*> children)
{
    container->setPosition(x, y);
    // A child's position counts from the container's corner: a child at (30, 30) in a container at
    // (50, 50) lands at (80, 80) on the screen. The container holds each child once it is added,
    // so the reference passed in is given back here.
    for (sprite::SpriteBase* child : children) {
        container->bringToFront(child);
        child->release();
    }
    return container;
}

sprite::FancyContainer* holding(int32_t x, int32_t y, int32_t w, int32_t h,
                                std::initializer_list<sprite::SpriteBase*> children)
{
    return holding(new sprite::FancyContainer(w, h), x, y, children);
}

// An image sprite whose kind paints more than its image.
class FramedSprite : public sprite::ImageSprite {
public:
    // The extra bar lies outside the picture. For a 60 x 60 picture at (80, 80) it spans x 76 to
    // 143 and y 76 to 77, so the image's bounds no longer tell all that this sprite paints.
    void paint(window::Graphics* g) override
    {
        ImageSprite::paint(g);
        g->fillRect(left() - 4, top() - 4, width() + 8, 2, 0xFFFFFF00u);
    }
};

class HiddenSpritesTest : public ::testing::Test {
protected:
    // Releases only the last canvas, because hiddenUnder releases the one before whenever it makes
    // a new one.
    void TearDown() override { canvas->release(); }

    // Paints the canvas with the red sprite on the screen at (100, 100)
    // under the cover made, once leaving out what is hidden and once drawing
    // everything; answers how many sprites were left out. Both pictures
    // must agree. The red sprite stands at the top, or in what place makes
    // of it (which takes over its reference); the cover may draw it too.
    int32_t hiddenUnder(const std::function<sprite::SpriteBase*(sprite::SpriteBase* red)>& makeCover,
                        const std::function<sprite::SpriteBase*(sprite::SpriteBase* red)>& place = nullptr)
    {
        // Each call starts on a new canvas. The old one still holds the sprites of the case before
        // and has had its culling switched off.
        canvas->release();
        canvas = new sprite_test::ScreenCanvas;
        auto* red = imageSprite(decoded(16, 16, 0xFFFF0000u), 100, 100);
        sprite::SpriteBase* placed = place ? place(red) : red;
        canvas->bringToFront("red", placed, -1);
        // The canvas now keeps the sprite alive, so the plain pointer red can still be handed to
        // makeCover. The cover has to be added after it, since only a sprite drawn later can hide
        // an earlier one.
        placed->release();
        sprite::SpriteBase* cover = makeCover(red);
        canvas->bringToFront("cover", cover, -1);
        cover->release();
        canvas->paint();
        // The count and a copy of the pixels are taken now, because the second paint replaces
        // both.
        const int32_t hidden = canvas->hiddenSprites.hiddenSprites();
        const std::vector<uint32_t> culled = canvas->screen->pixels();
        canvas->hiddenSprites.setEnabled(false);
        // Wipes the first picture, so that its leftover pixels can't stand in for something the
        // second paint fails to draw.
        canvas->screen->fill(0xFF2040A0u);
        canvas->paint();
        EXPECT_EQ(0, canvas->hiddenSprites.hiddenSprites());
        EXPECT_TRUE(culled == canvas->screen->pixels());
        return hidden;
    }

    // Made up front so that the first hiddenUnder call, and TearDown in a test that never calls
    // it, have a canvas to release.
    sprite_test::ScreenCanvas* canvas = new sprite_test::ScreenCanvas;
};

// The red sprite fills pixels 100 to 115 both ways, and the usual cover at (80, 80) fills 80 to
// 139. The expected count is exactly 1 in each case: when red sits in a container, red is counted
// and its container is not.
TEST_F(HiddenSpritesTest, ASpriteUnderAnOpaqueSpriteIsNotDrawn)
{
    struct Case {
        const char* what;
        std::function<sprite::SpriteBase*(sprite::SpriteBase*)> cover;
        // Left null, the red sprite stays directly on the canvas at (100, 100).
        std::function<sprite::SpriteBase*(sprite::SpriteBase*)> place = nullptr;
    };
    const Case cases[] = {
        {"picture", [](sprite::SpriteBase*) { return imageSprite(decoded(60, 60, 0xFF808080u), 80, 80); }},
        {"picture doubled in size",
         [](sprite::SpriteBase*) {
             // At its own size the picture ends at pixel 109 and misses 110 to 115 of the red
             // sprite, so it counts as a cover only if it is measured after scaling.
             auto* s = imageSprite(decoded(30, 30, 0xFF808080u), 80, 80);
             s->setUniformScale(2.0);
             return s;
         }},
        {"picture tinted at full alpha",
         [](sprite::SpriteBase*) {
             auto* s = imageSprite(decoded(60, 60, 0xFF808080u), 80, 80);
             // The tint changes colours only. The last value stays at 128, full alpha; the
             // translucent case in the next test uses 127.
             s->setColorBalance(255, 40, 200, 128);
             return s;
         }},
        {"cell of an animation",
         [](sprite::SpriteBase*) {
             window::ImageBase* image = decoded(120, 60, 0xFF808080u);
             // Two columns and one row split the 120 x 60 picture into cells of 60 x 60. The cell
             // shown therefore spans 80 to 139, like the plain cover.
             auto* s = new sprite::AnimateSprite(image, 2, 1);
             image->release();
             s->setPosition(80, 80);
             return s;
         }},
        {"picture of the sprite's own size", [](sprite::SpriteBase*) { return imageSprite(decoded(16, 16, 0xFF808080u), 100, 100); }},
        {"picture in a container",
         [](sprite::SpriteBase*) { return holding(50, 50, 200, 200, {grey(30, 30)}); }},
        {"picture over a sprite in a container", [](sprite::SpriteBase*) { return grey(80, 80); },
         [](sprite::SpriteBase* red) {
             // Inside a container at (40, 40) this puts the red sprite back at (100, 100) on the
             // screen.
             red->setPosition(60, 60);
             return holding(40, 40, 300, 300, {red});
         }},
        {"picture in a container in a dialog over a sprite in another container",
         [](sprite::SpriteBase*) {
             auto* dialog = new sprite::DialogSprite;
             dialog->setSize(400, 400);
             // The offsets add up through both levels: 20 + 10 + 50 = 80, so the grey picture
             // again spans 80 to 139 and covers a sprite that belongs to a different container.
             return holding(dialog, 20, 20, {holding(10, 10, 300, 300, {grey(50, 50)})});
         },
         [](sprite::SpriteBase* red) {
             red->setPosition(60, 60);
             return holding(40, 40, 300, 300, {red});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(1, hiddenUnder(c.cover, c.place));
    }
}

// Each case alters a cover in one respect that could let red show, and expects nothing to be left
// out. Partial cover is enough to fail: a container at x 80 and 30 wide cuts its picture off at
// 109, so columns 110 to 115 of red remain visible.
TEST_F(HiddenSpritesTest, ASpriteThatMightShowThroughIsDrawn)
{
    struct Case {
        const char* what;
        std::function<sprite::SpriteBase*(sprite::SpriteBase*)> cover;
        std::function<sprite::SpriteBase*(sprite::SpriteBase*)> place = nullptr;
    };
    const Case cases[] = {
        {"translucent picture",
         [](sprite::SpriteBase*) {
             auto* s = imageSprite(decoded(60, 60, 0xFF808080u), 80, 80);
             // One step below the full value of 128 is enough to disqualify the picture.
             s->setAlphaBalance(127);
             return s;
         }},
        {"picture with a transparent pixel", [](sprite::SpriteBase*) { return imageSprite(decoded(60, 60, 0xFF808080u, true), 80, 80); }},
        {"picture drawn on after it was decoded",
         [](sprite::SpriteBase*) {
             window::ImageBase* image = decoded(60, 60, 0xFF808080u);
             window::Graphics* g = image->getGraphics();
             // The fill touches pixels 2 to 5 of the picture, on the screen 82 to 85, nowhere near
             // the red sprite. The picture is still refused, so opacity is judged for the whole
             // image and not just for the part over red.
             g->fillRect(2, 2, 4, 4, 0x00000000u);
             g->release();
             return imageSprite(image, 80, 80);
         }},
        {"picture covering part of the sprite", [](sprite::SpriteBase*) { return imageSprite(decoded(60, 60, 0xFF808080u), 110, 80); }},
        {"picture whose source reaches past it",
         [](sprite::SpriteBase*) {
             auto* s = imageSprite(decoded(40, 40, 0xFF808080u), 80, 80);
             // The sprite takes its 60 x 60 size from the source rectangle, but the picture has
             // only 40 x 40 pixels to give, so its bounds promise more than it can paint.
             s->setSourceRect(util::RectangleNM(0, 0, 60, 60));
             return s;
         }},
        {"turned picture",
         [](sprite::SpriteBase*) {
             auto* s = imageSprite(decoded(60, 60, 0xFF808080u), 80, 80);
             s->rotateBy(5.0);
             return s;
         }},
        {"picture cut by a clip away from the sprite",
         [](sprite::SpriteBase*) {
             auto* s = imageSprite(decoded(60, 60, 0xFF808080u), 80, 80);
             // The clip starts at x 110, so columns 100 to 109 of the red sprite stay uncovered
             // although the cover's bounds enclose it.
             const util::RectangleNM clip(110, 0, 200, 600);
             s->setClipRect(&clip);
             return s;
         }},
        {"kind that paints more than its picture",
         [](sprite::SpriteBase*) {
             auto* s = new FramedSprite;
             window::ImageBase* image = decoded(60, 60, 0xFF808080u);
             s->setImage(image);
             image->release();
             s->setPosition(80, 80);
             return s;
         }},
        {"picture of the sprite's size a pixel astray", [](sprite::SpriteBase*) { return imageSprite(decoded(16, 16, 0xFF808080u), 101, 100); }},
        {"mirrored picture of the sprite's size",
         [](sprite::SpriteBase*) {
             auto* s = imageSprite(decoded(16, 16, 0xFF808080u), 100, 100);
             // The same picture at the same place hides red when it is not mirrored, so the flip
             // alone decides this case.
             s->setFlipType(sprite::SpriteBase::flipHorizontal);
             return s;
         }},
        {"picture in a translucent container",
         [](sprite::SpriteBase*) {
             sprite::FancyContainer* box = holding(50, 50, 200, 200, {grey(30, 30)});
             // The picture inside is at full alpha; the container's own alpha has to count against
             // it.
             box->setAlphaBalance(127);
             return box;
         }},
        {"picture in a container that moves it away from the sprite",
         [](sprite::SpriteBase*) { return holding(200, 200, 200, 200, {grey(80, 80)}); }},
        {"picture in a container whose bounds cut it short of the sprite",
         [](sprite::SpriteBase*) { return holding(80, 80, 30, 200, {grey(0, 0)}); }},
        {"picture in a turned container",
         [](sprite::SpriteBase*) {
             sprite::FancyContainer* box = holding(50, 50, 200, 200, {grey(30, 30)});
             box->rotateBy(5.0);
             return box;
         }},
        {"picture in a container scaled about its centre, far from it",
         [](sprite::SpriteBase*) {
             sprite::FancyContainer* box = holding(100, 100, 400, 400, {grey(-20, -20)});
             // Before scaling, the picture starts at 80 and would cover red. Doubled about the
             // container's centre at 300, it runs from 300 - 2 * 220 = -140 to 300 - 2 * 160 =
             // -20, well clear of it.
             box->setUniformScale(2.0);
             return box;
         }},
        {"picture in a mirrored container",
         [](sprite::SpriteBase*) {
             sprite::FancyContainer* box = holding(80, 80, 100, 60, {grey(0, 0)});
             // Mirroring within the width of 100 moves the picture from 80-139 to 120-179, past
             // the red sprite's last column at 115.
             box->setFlipType(sprite::SpriteBase::flipHorizontal);
             return box;
         }},
        {"sprite drawn again in a container over the picture",
         [](sprite::SpriteBase* red) {
             // holding gives back one reference per child, so red needs another one here. It is
             // then drawn twice, under the grey picture and again above it, and must not be left
             // out on account of the lower place.
             red->addRef();
             return holding(0, 0, 800, 600, {grey(80, 80), red});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(0, hiddenUnder(c.cover, c.place));
    }
}

} // namespace
