// Batches wholly under opaque pictures drawn after them never reach the
// renderer; anything that might still show through is drawn.
#include "engine/media/Graphics.h"
#include "testing/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Vantor;
using testing_support::RecordingRenderer;

namespace {

class HiddenBatchesTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingRenderer> renderer = RecordingRenderer::create(200, 100);
    Graphics& g = *renderer->mainGraphics();
    std::shared_ptr<Image> red = opaque("red", 16, 16, 0xFFFF0000u);
    std::shared_ptr<Image> wall = opaque("wall", 100, 80, 0xFF808080u);

    // A picture as the loader leaves it: pixels, then judged opaque or not.
    std::shared_ptr<Image> opaque(const std::string& name, int w, int h, std::uint32_t argb)
    {
        auto image = renderer->solidImage(name, w, h, argb);
        image->frame(0)->scanOpaque();
        return image;
    }

    void drawImage(const std::shared_ptr<Image>& image, float x, float y, float w, float h)
    {
        drawFrame(image->frame(0), x, y, w, h);
    }
    void drawFrame(const std::shared_ptr<ImageFrame>& frame, float x, float y, float w, float h)
    {
        g.setFrameImage(frame);
        g.setQuadRect({0, 0, w, h});
        g.setOwnerPosition(x, y);
        g.draw();
        g.reset();
    }

    // Draws the red sprite, then the cover as set up, in one frame; whether
    // the red sprite reached the renderer.
    bool redDrawnUnder(const std::function<void()>& cover)
    {
        renderer->clearRecording();
        g.reset();
        g.beginFrame();
        drawImage(red, 20, 20, 16, 16);
        cover();
        g.reset();
        EXPECT_TRUE(g.endFrame());
        for (const auto& batch : renderer->batches()) {
            if (batch.slice.image == red->frame(0)->imageData())
                return true;
        }
        return false;
    }
};

TEST_F(HiddenBatchesTest, ASpriteUnderAnOpaqueCoverIsLeftOut)
{
    struct Case {
        const char* what;
        std::function<void()> cover;
    };
    const Case cases[] = {
        {"picture", [&] { drawImage(wall, 10, 10, 100, 80); }},
        {"part of a texture, unscaled at whole pixels",
         [&] {
             auto part = std::make_shared<ImageFrame>(wall->frame(0)->imageData(), 0, 0, 50, 40);
             part->scanOpaque();
             drawFrame(part, 10, 10, 50, 40);
         }},
        {"picture scaled along the axes", [&] { drawImage(wall, 0.5f, 0, 150.5f, 95); }},
        {"picture with its colour tinted",
         [&] {
             g.setColor32(0xFF4080C0u);
             drawImage(wall, 10, 10, 100, 80);
         }},
        {"opaque fill",
         [&] {
             g.setColor32(0xFF000000u);
             g.drawRect({0, 0, 60, 60});
         }},
        {"picture inside a clip that leaves it whole",
         [&] {
             g.pushClip(Quad(RectF{0, 0, 150, 100}));
             drawImage(wall, 10, 10, 100, 80);
             g.popClip();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(redDrawnUnder(c.cover));
        EXPECT_EQ(1u, g.hiddenBatches());
        EXPECT_EQ(256.0, g.hiddenPixels());
    }
}

TEST_F(HiddenBatchesTest, ASpriteThatMightShowThroughIsDrawn)
{
    auto holed = renderer->solidImage("holed", 100, 80, 0xFF808080u);
    ASSERT_TRUE(ImageFrame::fillPixels(*holed->frame(0), 30, 30, 1, 1, 0x00000000u));
    holed->frame(0)->scanOpaque();
    auto painted = opaque("painted", 100, 80, 0xFF808080u);
    // A frame of part of its texture, whose edges filtering may mix with
    // the pixels around it.
    auto part = std::make_shared<ImageFrame>(wall->frame(0)->imageData(), 0, 0, 50, 40);
    part->scanOpaque();
    struct Case {
        const char* what;
        std::function<void()> cover;
    };
    const Case cases[] = {
        {"translucent picture",
         [&] {
             g.setAlpha(0.99f);
             drawImage(wall, 10, 10, 100, 80);
         }},
        {"picture with a transparent pixel", [&] { drawImage(holed, 10, 10, 100, 80); }},
        {"picture written to after it was judged",
         [&] {
             ImageFrame::fillPixels(*painted->frame(0), 30, 30, 1, 1, 0x00000000u);
             drawImage(painted, 10, 10, 100, 80);
         }},
        {"picture covering part of the sprite", [&] { drawImage(wall, 28, 10, 100, 80); }},
        {"turned picture",
         [&] {
             g.setRotation(0.01f);
             drawImage(wall, 10, 10, 100, 80);
         }},
        {"picture cut by a clip away from the sprite",
         [&] {
             g.pushClip(Quad(RectF{40, 0, 100, 100}));
             drawImage(wall, 10, 10, 100, 80);
             g.popClip();
         }},
        {"picture added onto what lies beneath",
         [&] {
             g.setBlendMode(kBlendAdditive);
             drawImage(wall, 10, 10, 100, 80);
         }},
        {"part of a texture scaled so that its edge filters over the sprite",
         [&] { drawFrame(part, 19.5f, 19.5f, 20, 20); }},
        {"translucent fill",
         [&] {
             g.setColor32(0xFE000000u);
             g.drawRect({0, 0, 60, 60});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(redDrawnUnder(c.cover));
        EXPECT_EQ(0u, g.hiddenBatches());
    }
}

TEST_F(HiddenBatchesTest, OnlyLaterCoversHideAndCullingCanBeTurnedOff)
{
    // A cover drawn first hides nothing drawn over it.
    renderer->clearRecording();
    g.beginFrame();
    drawImage(wall, 10, 10, 100, 80);
    drawImage(red, 20, 20, 16, 16);
    EXPECT_TRUE(g.endFrame());
    EXPECT_EQ(2u, renderer->batches().size());

    g.setHiddenCulling(false);
    EXPECT_TRUE(redDrawnUnder([&] { drawImage(wall, 10, 10, 100, 80); }));
    EXPECT_EQ(0u, g.hiddenBatches());
    g.setHiddenCulling(true);
}

} // namespace
