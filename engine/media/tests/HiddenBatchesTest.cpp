// Batches wholly under opaque pictures drawn after them never reach the
// renderer; anything that might still show through is drawn.
#include "engine/media/Graphics.h"
#include "testing/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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
        {"part of a texture among opaque texels, scaled at fractions",
         [&] {
             auto part = std::make_shared<ImageFrame>(wall->frame(0)->imageData(), 0, 0, 50, 40);
             part->scanOpaque();
             drawFrame(part, 19.5f, 19.5f, 20, 20);
         }},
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
    // the transparent pixels around it.
    auto framed = renderer->solidImage("framed", 100, 80, 0xFF808080u);
    ASSERT_TRUE(ImageFrame::fillPixels(*framed->frame(0), 50, 0, 1, 41, 0x00000000u));
    ASSERT_TRUE(ImageFrame::fillPixels(*framed->frame(0), 0, 40, 51, 1, 0x00000000u));
    auto part = std::make_shared<ImageFrame>(framed->frame(0)->imageData(), 0, 0, 50, 40);
    part->scanOpaque();
    ASSERT_TRUE(part->isOpaque());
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

// How a batch drawn before covers reached the renderer: the areas its draws
// were narrowed to, none for a draw of the whole shape.
struct SkyDraws {
    int whole = 0;
    std::vector<RectF> parts;
};

class CutBatchesTest : public HiddenBatchesTest {
protected:
    std::shared_ptr<Image> sky = opaque("sky", 200, 100, 0xFF80A0FFu);
    // How wide the sky is drawn, from the target's left edge.
    float skyWidth = 200.0f;

    // The sky over the whole target, then the covers as set up, in one frame.
    SkyDraws skyUnder(const std::function<void()>& covers)
    {
        renderer->clearRecording();
        g.reset();
        g.beginFrame();
        drawImage(sky, 0, 0, skyWidth, 100);
        covers();
        g.reset();
        EXPECT_TRUE(g.endFrame());
        SkyDraws draws;
        for (const auto& batch : renderer->batches()) {
            if (batch.slice.image != sky->frame(0)->imageData()) {
                EXPECT_FALSE(batch.narrowedTo) << "a cover drawn narrowed";
                continue;
            }
            if (batch.narrowedTo)
                draws.parts.push_back(*batch.narrowedTo);
            else
                ++draws.whole;
        }
        return draws;
    }

    // A strip of opaque tiles side by side, as a scrolling ground is drawn.
    void drawStrip(float x, float y, int tiles, float tileWidth, float height)
    {
        for (int i = 0; i < tiles; ++i)
            drawImage(wall, x + static_cast<float>(i) * tileWidth, y, tileWidth, height);
    }
};

// Parts are given in the coordinates of the vertices, half a pixel up and
// left of the pixels they cover.
RectF vertexBox(float left, float top, float right, float bottom)
{
    return {left - 0.5f, top - 0.5f, right - left, bottom - top};
}

TEST_F(CutBatchesTest, ABatchLargelyUnderLaterCoversIsDrawnOnlyWhereItShows)
{
    struct Case {
        const char* what;
        std::function<void()> covers;
        std::vector<RectF> parts;
    };
    const Case cases[] = {
        {"ground over the lower part", [&] { drawImage(wall, 0, 40, 200, 60); }, {vertexBox(0, 0, 200, 40)}},
        // More tiles than the covers kept: they join into one.
        {"ground of tiles, the seams at fractions",
         [&] { drawStrip(-20.25f, 40, 6, 40, 60); },
         {vertexBox(0, 0, 200, 40)}},
        {"panel in the middle",
         [&] { drawImage(wall, 50, 20, 100, 60); },
         {vertexBox(0, 0, 200, 20), vertexBox(0, 80, 200, 100), vertexBox(0, 20, 50, 80), vertexBox(150, 20, 200, 80)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SkyDraws draws = skyUnder(c.covers);
        EXPECT_EQ(0, draws.whole);
        EXPECT_EQ(c.parts, draws.parts);
    }
    // A sky reaching two targets' widths past the right edge is judged by
    // what lies inside: a fifth of its box is covered, but most of what the
    // device fills.
    skyWidth = 600.0f;
    const SkyDraws wide = skyUnder([&] { drawImage(wall, 0, 40, 200, 60); });
    skyWidth = 200.0f;
    EXPECT_EQ(0, wide.whole);
    EXPECT_EQ(std::vector<RectF>{vertexBox(0, 0, 200, 40)}, wide.parts);
    // A translucent sky would come out otherwise where parts meet and the
    // device draws it twice: it is drawn once, in the box of what shows.
    const auto groundAndPanel = [&] {
        drawImage(wall, 0, 60, 200, 40);
        drawImage(wall, 50, 10, 50, 20);
    };
    EXPECT_EQ(4u, skyUnder(groundAndPanel).parts.size());
    sky = renderer->solidImage("haze", 200, 100, 0x80FFFFFFu);
    const SkyDraws translucent = skyUnder(groundAndPanel);
    EXPECT_EQ(0, translucent.whole);
    EXPECT_EQ(std::vector<RectF>{vertexBox(0, 0, 200, 60)}, translucent.parts);
    // The last draw leaves the device unnarrowed.
    EXPECT_FALSE(renderer->batches().back().narrowedTo);
}

TEST_F(CutBatchesTest, ABatchMostlyShowingOrOnADeviceThatCannotNarrowIsDrawnWhole)
{
    struct Case {
        const char* what;
        std::function<void()> covers;
    };
    const Case cases[] = {
        {"a fifth covered", [&] { drawImage(wall, 0, 80, 200, 20); }},
        {"covered by a translucent picture",
         [&] {
             g.setAlpha(0.5f);
             drawImage(wall, 0, 40, 200, 60);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SkyDraws draws = skyUnder(c.covers);
        EXPECT_EQ(1, draws.whole);
        EXPECT_TRUE(draws.parts.empty());
    }
    renderer->narrows = false;
    const SkyDraws draws = skyUnder([&] { drawImage(wall, 0, 40, 200, 60); });
    renderer->narrows = true;
    EXPECT_EQ(1, draws.whole);
    EXPECT_TRUE(draws.parts.empty());
}

} // namespace
