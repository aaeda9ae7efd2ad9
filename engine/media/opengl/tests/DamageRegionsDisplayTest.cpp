// Frames that draw only what changed, and frames that change most of the
// picture, on a real X display: every frame of a moving scene is drawn
// both ways, read back, and the two pictures must agree in every pixel.
#include "platform/gl/GlContext.h"
#include "testing/MovingScene.h"
#include "testing/OpenGLRendererFixture.h"
#include "testing/ScrollingScenery.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace Vantor;
using testing_support::differingPixels;
using testing_support::Picture;
using testing_support::RendererOpenGLTest;

TEST_F(RendererOpenGLTest, FramesDrawnInPartsMatchFramesDrawnWhole)
{
    testing_support::MovingScene scene([&](std::uint32_t argb) { return solidImage(8, 8, argb); });
    Graphics& graphics = *gl().mainGraphics();
    int drawnInParts = 0;
    for (int f = 0; f < 16; ++f) {
        SCOPED_TRACE(::testing::Message() << "frame " << f);
        ASSERT_TRUE(scene.moveTo(f));
        graphics.setDamageRegions(true);
        drawFrame(0xFF000000u, [&](Graphics& g) { scene.draw(g); });
        const Picture parts = backBuffer();
        drawnInParts += graphics.drawnShare() < 1.0f ? 1 : 0;
        graphics.setDamageRegions(false);
        drawFrame(0xFF000000u, [&](Graphics& g) { scene.draw(g); });
        const Picture whole = backBuffer();
        EXPECT_EQ(1.0f, graphics.drawnShare());
        EXPECT_EQ(0u, differingPixels(whole, parts));
    }
    graphics.setDamageRegions(true);
    // The frames that moved little were drawn in parts.
    EXPECT_GE(drawnInParts, 10);
}

// Frames that change in most of the picture go straight into the window,
// not through the kept picture: every frame of a scrolling scene is drawn
// both ways and the pictures must agree in every pixel. A crowd of small
// pieces hands each frame over early, and an image's own frame comes in
// between, so that the window's frame is taken up again. On a driver that
// cannot show a part of the window: where it can, every frame goes
// straight into the window (ShownPartsDisplayTest).
TEST_F(RendererOpenGLTest, FramesDrawnStraightIntoTheWindowMatchFramesDrawnThroughThePicture)
{
    platform::GlContext::allowShowingParts(false);
    testing_support::ScrollingScenery scene([&](int w, int h, std::uint32_t argb) { return solidImage(w, h, argb); });
    auto buffer = gl().createImageBuffer("between", 8, 8, true, false);
    ASSERT_TRUE(buffer);
    auto between = std::dynamic_pointer_cast<iRenderTarget>(buffer)->createGraphics();
    const auto shown = std::make_shared<ImageFrame>(buffer);
    const auto drawScene = [&](Graphics& g, int f) {
        scene.draw(g, f);
        g.reset();
        for (int k = 0; k < 300; ++k) {
            g.setColor32(0xFF000000u | static_cast<std::uint32_t>(k * 0x10305));
            g.drawRect({static_cast<float>(k % 30) * 2.1f + static_cast<float>(f) * 0.3f,
                        50.0f + static_cast<float>(k / 30), 1.5f, 1.0f});
        }
        between->beginFrame();
        between->setColor32(0xFF000000u | static_cast<std::uint32_t>(f * 0x111111));
        between->clear();
        EXPECT_TRUE(between->endFrame());
        g.reset();
        g.setFrameImage(shown);
        g.setQuadRect({0.0f, 0.0f, 8.0f, 8.0f});
        g.setOwnerPosition(40.0f - static_cast<float>(f) * 0.6f, 4.0f);
        g.draw();
    };
    const auto drawAll = [&](bool straight) {
        gl().setUnkeptFramesStraight(straight);
        std::vector<Picture> pictures;
        int unkept = 0;
        for (int f = 0; f < testing_support::ScrollingScenery::kFrames; ++f) {
            drawFrame(0xFF000000u, [&](Graphics& g) { drawScene(g, f); });
            pictures.push_back(backBuffer());
            unkept += gl().keepsPicture() ? 0 : 1;
        }
        return std::pair{pictures, unkept};
    };
    const auto [through, unkeptThrough] = drawAll(false);
    const auto [straight, unkeptStraight] = drawAll(true);
    EXPECT_EQ(0, unkeptThrough);
    // Where the driver cannot count the window's rows from the top, every
    // frame goes through the picture.
    if (GLEW_VERSION_4_5 || GLEW_ARB_clip_control) {
        EXPECT_GE(unkeptStraight, testing_support::ScrollingScenery::kFrames - 1);
    }
    for (std::size_t f = 0; f < through.size(); ++f) {
        SCOPED_TRACE(::testing::Message() << "frame " << f);
        EXPECT_EQ(0u, differingPixels(through[f], straight[f]));
    }
    // Once the scene comes to rest, the frames are drawn in parts again:
    // the first through the picture, the next over it.
    float share = 1.0f;
    for (int k = 0; k < 3; ++k) {
        drawFrame(0xFF000000u, [&](Graphics& g) { drawScene(g, testing_support::ScrollingScenery::kFrames - 1); });
        share = gl().mainGraphics()->drawnShare();
        EXPECT_EQ(0u, differingPixels(straight.back(), backBuffer()));
    }
    EXPECT_LT(share, 1.0f);
    platform::GlContext::allowShowingParts(true);
}

// A picture that stands still at a fraction of a pixel, filtered between
// texels of every shade, and a small piece that moves over it: the frames
// drawn in parts redraw only pieces of the picture, which must come out as
// in the whole frames. The driver may fill a picture laid flat on the
// screen piece by piece, each piece from where it starts; these pieces
// must not be the parts' own.
TEST_F(RendererOpenGLTest, FilteredPicturesDrawnInPartsMatchThemDrawnWhole)
{
    constexpr int kWidth = 61, kHeight = 47;
    auto pattern = gl().createImage("pattern", kWidth, kHeight, false);
    const auto& frame = pattern->frame(0);
    ASSERT_TRUE(frame->imageData()->lock(false));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            *frame->pixelAddress(x, y) = 0xFF000000u | static_cast<std::uint32_t>((x * 37 + y * 11) % 256) << 16 |
                                         static_cast<std::uint32_t>((x * 5 + y * 53) % 256) << 8 |
                                         static_cast<std::uint32_t>((x * y * 7) % 256);
    frame->imageData()->unlock();
    const auto piece = solidImage(4, 4, 0xFFFFFFFFu);
    // Laid one to one and stretched, both at fractions of a pixel.
    const struct {
        float x, y, w, h;
    } layouts[] = {{-0.37f, 0.61f, kWidth, kHeight}, {2.29f, -1.83f, 59.3f, 66.1f}};
    Graphics& graphics = *gl().mainGraphics();
    for (const auto& layout : layouts) {
        SCOPED_TRACE(::testing::Message() << "picture at " << layout.x << ", " << layout.y);
        const auto drawScene = [&](Graphics& g, int f) {
            g.reset();
            g.setFrameImage(frame);
            g.setQuadRect({0.0f, 0.0f, layout.w, layout.h});
            g.setOwnerPosition(layout.x, layout.y);
            g.draw();
            g.reset();
            g.setFrameImage(piece->frame(0));
            g.setColor32(0xFF2040C0u);
            g.setQuadRect({0.0f, 0.0f, 4.0f, 4.0f});
            g.setOwnerPosition(7.0f + static_cast<float>(f) * 3.0f, 9.0f + static_cast<float>(f) * 2.0f);
            g.draw();
        };
        int drawnInParts = 0;
        for (int f = 0; f < 12; ++f) {
            SCOPED_TRACE(::testing::Message() << "frame " << f);
            graphics.setDamageRegions(true);
            drawFrame(0xFF000000u, [&](Graphics& g) { drawScene(g, f); });
            const Picture parts = backBuffer();
            drawnInParts += graphics.drawnShare() < 1.0f ? 1 : 0;
            graphics.setDamageRegions(false);
            drawFrame(0xFF000000u, [&](Graphics& g) { drawScene(g, f); });
            EXPECT_EQ(0u, differingPixels(backBuffer(), parts));
        }
        graphics.setDamageRegions(true);
        EXPECT_GE(drawnInParts, 8);
    }
}

// Scenery drifting under an opaque panel that hides most of it, with a light
// blinking on the panel (a message over a moving menu): the frames redraw
// only the scenery around the panel and the light, and every one must come
// out as the same frame drawn whole.
TEST_F(RendererOpenGLTest, ScenesMovingUnderAnOpaquePanelAreRedrawnOnlyAroundIt)
{
    testing_support::ScrollingScenery scene([&](int w, int h, std::uint32_t argb) { return solidImage(w, h, argb); });
    const auto panel = solidImage(8, 8, 0xFFF4E8D0u);
    panel->frame(0)->scanOpaque();
    const auto light = solidImage(4, 4, 0xFFFF3020u);
    const auto drawScene = [&](Graphics& g, int f) {
        scene.draw(g, f);
        g.reset();
        g.setFrameImage(panel->frame(0));
        g.setQuadRect({0.0f, 0.0f, 48.0f, 40.0f});
        g.setOwnerPosition(8.0f, 6.0f);
        g.draw();
        g.reset();
        g.setFrameImage(light->frame(0));
        g.setColor32(f % 2 ? 0x60FFFFFFu : 0xE0FFFFFFu);
        g.setQuadRect({0.0f, 0.0f, 4.0f, 4.0f});
        g.setOwnerPosition(44.0f, 36.0f);
        g.draw();
    };
    Graphics& graphics = *gl().mainGraphics();
    const auto drawAll = [&](bool inParts) {
        graphics.setHiddenCulling(inParts);
        graphics.setDamageRegions(inParts);
        std::vector<Picture> pictures;
        std::vector<float> shares;
        for (int f = 0; f < testing_support::ScrollingScenery::kFrames; ++f) {
            drawFrame(0xFF000000u, [&](Graphics& g) { drawScene(g, f); });
            pictures.push_back(backBuffer());
            shares.push_back(graphics.drawnShare());
        }
        return std::pair{pictures, shares};
    };
    const auto [whole, wholeShares] = drawAll(false);
    const auto [parts, partShares] = drawAll(true);
    graphics.setHiddenCulling(true);
    graphics.setDamageRegions(true);
    for (std::size_t f = 0; f < whole.size(); ++f) {
        SCOPED_TRACE(::testing::Message() << "frame " << f);
        EXPECT_EQ(1.0f, wholeShares[f]);
        EXPECT_EQ(0u, differingPixels(whole[f], parts[f]));
        // Around the panel lies under half of the picture. The first frame
        // changes most of it, and goes straight into the window; the next
        // is drawn whole into the picture kept from then on.
        if (f > 1) {
            EXPECT_LT(partShares[f], 0.6f);
        }
    }
}
