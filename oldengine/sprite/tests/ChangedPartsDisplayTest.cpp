// A paint of the Direct3D screen that draws only what changed since the
// last paint leaves every pixel as a whole paint would, frame after frame
// of a moving scene.
#include "oldengine/sprite/ImageSprite.h"
#include "oldengine/util/Vector.h"
#include "oldengine/window/ImageWinDX.h"
#include "platform/window/WindowEvent.h"
#include "testing/DirectScreenFixture.h"
#include "testing/ImageFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class ChangedPartsDisplayTest : public testing_support::DirectScreenTest {
protected:
    // A striped picture of w x h with its top-left corner at (x, y), so
    // that a pixel drawn astray shows.
    sprite::ImageSprite* add(int32_t w, int32_t h, uint32_t argb, int32_t x, int32_t y)
    {
        std::vector<uint32_t> pixels(size_t(w) * size_t(h), argb);
        for (size_t i = 0; i < pixels.size(); i += 3)
            pixels[i] ^= 0x00FFFFFFu;
        const std::string png = testing_support::makePng(w, h, pixels);
        auto* image = new window::ImageWinDX(reinterpret_cast<const uint8_t*>(png.data()), int32_t(png.size()));
        auto* s = new sprite::ImageSprite;
        s->setImage(image);
        image->release();
        s->setPosition(x, y);
        sprites.addElement(s);
        s->release();
        return s;
    }

    // One paint of the sprites, as the canvas paints them, then the picture
    // the window shows.
    testing_support::Picture paintSprites(const std::function<void(window::Graphics&)>& over = nullptr)
    {
        window::Graphics* g = graphics->create();
        for (int32_t i = 0; i < sprites.count(); ++i)
            static_cast<sprite::SpriteBase*>(sprites.get(i))->draw(g);
        if (over)
            over(*g);
        g->dispose();
        g->release();
        testing_support::Picture picture;
        picture.width = kWidth;
        picture.height = kHeight;
        picture.pixels.resize(size_t(kWidth) * kHeight);
        graphics->getBackBuffer(0, 0, kWidth, kHeight, picture.pixels.data());
        return picture;
    }

    // The pixels in which a picture differs from the same paint drawn whole.
    int differingFromWhole(const testing_support::Picture& picture,
                           const std::function<void(window::Graphics&)>& over = nullptr)
    {
        graphics->setDamageRegions(false);
        const testing_support::Picture whole = paintSprites(over);
        graphics->setDamageRegions(true);
        int count = 0;
        for (size_t i = 0; i < whole.pixels.size(); ++i)
            count += whole.pixels[i] == picture.pixels[i] ? 0 : 1;
        return count;
    }

    // Paints frames of the scene, moved on by step before each: each frame
    // drawn in its changed parts, then whole, must show the same pixels.
    // Answers the largest share of the picture a frame drew in parts.
    float expectEveryFrameAlike(int frames, const std::function<void(int)>& step,
                                const std::function<void(window::Graphics&)>& over = nullptr)
    {
        float largest = 0.0f;
        paintSprites(over);
        for (int frame = 0; frame < frames; ++frame) {
            step(frame);
            const testing_support::Picture parts = paintSprites(over);
            largest = std::max(largest, graphics->drawnShare());
            EXPECT_EQ(0, differingFromWhole(parts, over)) << "frame " << frame;
        }
        return largest;
    }

    util::Vector sprites{10};
};

TEST_F(ChangedPartsDisplayTest, AMovingSceneDrawnInItsChangedPartsIsTheSameAsDrawnWhole)
{
    add(800, 520, 0xFF304050u, 0, 0); // the background, black below it
    sprite::ImageSprite* still = add(90, 70, 0xFF20A020u, 255, 165);
    sprite::ImageSprite* glider = add(61, 41, 0xFFFF0000u, 70, 200);
    glider->setAlphaBalance(90); // translucent over the still one as it passes
    sprite::ImageSprite* spinner = add(50, 30, 0xFF8080FFu, 575, 385);
    spinner->setUniformScale(1.3);
    sprite::ImageSprite* blinker = add(40, 40, 0xFFFFFF00u, 130, 540);
    sprite::ImageSprite* fader = add(120, 40, 0xFF00FFFFu, 440, 100);
    const util::RectangleNM window(480, 100, 50, 60);
    fader->setClipRect(&window); // half of it shows
    (void)still;
    int32_t lineY = 50;

    const float share = expectEveryFrameAlike(
        12,
        [&](int frame) {
            lineY += 7;
            glider->movePosition(23, 1);
            spinner->rotateBy(17);
            if (frame % 3 == 0)
                blinker->setVisible(!blinker->isVisible());
            fader->setAlphaBalance(128 - frame * 9);
        },
        [&](window::Graphics& g) {
            // A fill and a line of the paint itself, one moving.
            g.fillRect(20, 20, 30, 30, 0x80FF00FFu);
            g.color.argb = 0xFFFFFFFFu;
            g.drawLine(700, lineY, 760, lineY + 40, 3);
        });
    EXPECT_LT(share, 0.5f) << "a few moving sprites draw a small part of the picture";
}

TEST_F(ChangedPartsDisplayTest, AStillSceneDrawsNothingAndAChangeOfMostOfItDrawsItWhole)
{
    add(800, 600, 0xFF304050u, 0, 0);
    sprite::ImageSprite* cover = add(700, 500, 0xFF20A020u, 50, 50);
    paintSprites();
    paintSprites();
    EXPECT_EQ(0.0f, graphics->drawnShare()) << "nothing changed";
    cover->setAlphaBalance(60);
    const testing_support::Picture parts = paintSprites();
    EXPECT_EQ(1.0f, graphics->drawnShare()) << "most of the picture changed";
    EXPECT_EQ(0, differingFromWhole(parts));
}

TEST_F(ChangedPartsDisplayTest, APaintAfterFramesNobodySawDrawsWhole)
{
    add(800, 600, 0xFF304050u, 0, 0);
    sprite::ImageSprite* glider = add(61, 41, 0xFFFF0000u, 70, 200);
    paintSprites();
    device(*graphics).setFramesUnseen(true);
    glider->movePosition(40, 0);
    paintSprites();
    device(*graphics).setFramesUnseen(false);
    glider->movePosition(40, 0);
    const testing_support::Picture parts = paintSprites();
    EXPECT_EQ(1.0f, graphics->drawnShare()) << "the unseen frame left no picture to keep";
    EXPECT_EQ(0, differingFromWhole(parts));
}

TEST_F(ChangedPartsDisplayTest, AWindowRestoredOrResizedDrawsWhole)
{
    add(800, 600, 0xFF304050u, 0, 0);
    for (const auto type : {platform::WindowEventType::Restored, platform::WindowEventType::Resized}) {
        paintSprites();
        paintSprites();
        ASSERT_EQ(0.0f, graphics->drawnShare());
        platform::WindowEvent event;
        event.type = type;
        event.x = kWidth;
        event.y = kHeight;
        frame->windowProc(event);
        paintSprites();
        EXPECT_EQ(1.0f, graphics->drawnShare()) << int(type);
    }
}

} // namespace
