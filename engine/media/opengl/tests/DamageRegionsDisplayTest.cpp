// Frames that draw only what changed, and frames that change most of the
// picture, on a real X display: every frame of a moving scene is drawn
// both ways, read back, and the two pictures must agree in every pixel.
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
// between, so that the window's frame is taken up again.
TEST_F(RendererOpenGLTest, FramesDrawnStraightIntoTheWindowMatchFramesDrawnThroughThePicture)
{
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
}
