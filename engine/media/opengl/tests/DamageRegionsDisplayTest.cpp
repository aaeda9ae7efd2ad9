// Frames that draw only what changed, on a real X display: every frame of a
// moving scene is drawn so, read back, drawn again whole and read back, and
// the two pictures must agree in every pixel.
#include "testing/MovingScene.h"
#include "testing/OpenGLRendererFixture.h"

#include <gtest/gtest.h>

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
