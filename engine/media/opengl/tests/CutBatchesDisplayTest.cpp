// Batches largely under opaque pictures drawn later are drawn only into the
// parts that show, on a real X display: every frame of a scene like a menu
// over scrolling scenery is drawn so, read back, drawn again with every
// batch whole and read back, and the two pictures must agree in every pixel.
#include "testing/OpenGLRendererFixture.h"
#include "testing/ScrollingScenery.h"

#include <gtest/gtest.h>

using namespace Vantor;
using testing_support::differingPixels;
using testing_support::Picture;
using testing_support::RendererOpenGLTest;
using testing_support::ScrollingScenery;

TEST_F(RendererOpenGLTest, FramesWithBatchesCutToWhatShowsMatchFramesDrawnWhole)
{
    ScrollingScenery scene([&](int w, int h, std::uint32_t argb) { return solidImage(w, h, argb); });
    Graphics& graphics = *gl().mainGraphics();
    double cut = 0.0;
    for (int f = 0; f < ScrollingScenery::kFrames; ++f) {
        SCOPED_TRACE(::testing::Message() << "frame " << f);
        graphics.setHiddenCulling(true);
        graphics.setDamageRegions(true);
        drawFrame(0xFF000000u, [&](Graphics& g) { scene.draw(g, f); });
        cut += graphics.hiddenPixels();
        const Picture parts = backBuffer();
        graphics.setHiddenCulling(false);
        graphics.setDamageRegions(false);
        drawFrame(0xFF000000u, [&](Graphics& g) { scene.draw(g, f); });
        EXPECT_EQ(0u, differingPixels(backBuffer(), parts));
    }
    graphics.setHiddenCulling(true);
    graphics.setDamageRegions(true);
    // Most of the sky and hills under the ground was cut off in every frame
    // (the tiles' edges may filter with what lies beside them).
    EXPECT_GE(cut, ScrollingScenery::kFrames * 64.0 * 14.0);
}
