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
        g.setFrameImage(image->frame(0));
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
        std::function<void(HiddenBatchesTest&)> cover;
    };
    const Case cases[] = {
        {"picture", [](HiddenBatchesTest& t) { t.drawImage(t.wall, 10, 10, 100, 80); }},
        {"picture scaled along the axes", [](HiddenBatchesTest& t) { t.drawImage(t.wall, 0.5f, 0, 150.5f, 95); }},
        {"picture with its colour tinted",
         [](HiddenBatchesTest& t) {
             t.g.setColor32(0xFF4080C0u);
             t.drawImage(t.wall, 10, 10, 100, 80);
         }},
        {"opaque fill",
         [](HiddenBatchesTest& t) {
             t.g.setColor32(0xFF000000u);
             t.g.drawRect({0, 0, 60, 60});
         }},
        {"picture inside a clip that leaves it whole",
         [](HiddenBatchesTest& t) {
             t.g.pushClip(Quad(RectF{0, 0, 150, 100}));
             t.drawImage(t.wall, 10, 10, 100, 80);
             t.g.popClip();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(redDrawnUnder([&] { c.cover(*this); }));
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
    struct Case {
        const char* what;
        std::function<void(HiddenBatchesTest&)> cover;
    };
    const Case cases[] = {
        {"translucent picture",
         [](HiddenBatchesTest& t) {
             t.g.setAlpha(0.99f);
             t.drawImage(t.wall, 10, 10, 100, 80);
         }},
        {"picture with a transparent pixel", [&](HiddenBatchesTest& t) { t.drawImage(holed, 10, 10, 100, 80); }},
        {"picture written to after it was judged",
         [&](HiddenBatchesTest& t) {
             ImageFrame::fillPixels(*painted->frame(0), 30, 30, 1, 1, 0x00000000u);
             t.drawImage(painted, 10, 10, 100, 80);
         }},
        {"picture covering part of the sprite", [](HiddenBatchesTest& t) { t.drawImage(t.wall, 28, 10, 100, 80); }},
        {"turned picture",
         [](HiddenBatchesTest& t) {
             t.g.setRotation(0.01f);
             t.drawImage(t.wall, 10, 10, 100, 80);
         }},
        {"picture cut by a clip away from the sprite",
         [](HiddenBatchesTest& t) {
             t.g.pushClip(Quad(RectF{40, 0, 100, 100}));
             t.drawImage(t.wall, 10, 10, 100, 80);
             t.g.popClip();
         }},
        {"picture added onto what lies beneath",
         [](HiddenBatchesTest& t) {
             t.g.setBlendMode(kBlendAdditive);
             t.drawImage(t.wall, 10, 10, 100, 80);
         }},
        {"picture scaled so that its edge filters over the sprite",
         [](HiddenBatchesTest& t) { t.drawImage(t.wall, 19.5f, 19.5f, 20, 20); }},
        {"translucent fill",
         [](HiddenBatchesTest& t) {
             t.g.setColor32(0xFE000000u);
             t.g.drawRect({0, 0, 60, 60});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(redDrawnUnder([&] { c.cover(*this); }));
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
