// Frames that draw only what changed, on a real X display: every frame of a
// moving scene is drawn so, read back, drawn again whole and read back, and
// the two pictures must agree in every pixel.
#include "testing/OpenGLRendererFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vantor;
using testing_support::differingPixels;
using testing_support::kSize;
using testing_support::Picture;
using testing_support::RendererOpenGLTest;

namespace {

struct Piece {
    float x, y, w, h;
    std::uint32_t colour;
    int blendMode;
    // 0: the plain image, 1: the soft one (translucent pixels), 2: the one
    // whose pixels change.
    int image;
};

} // namespace

TEST_F(RendererOpenGLTest, FramesDrawnInPartsMatchFramesDrawnWhole)
{
    const auto plain = solidImage(8, 8, 0xFFFFFFFFu);
    const auto soft = solidImage(8, 8, 0x80FFFFFFu);
    const auto changing = solidImage(8, 8, 0xFF00FF00u);
    const std::shared_ptr<Image> images[] = {plain, soft, changing};

    // The scene at frame f: drifting clouds, a piece that comes and goes,
    // one that changes colour, two that swap places in the drawing order,
    // an additive spark, and at frame 12 everything moved at once.
    const auto scene = [](int f) {
        std::vector<Piece> pieces;
        pieces.push_back({0, 0, 64, 64, 0xFF305070u, kBlendAlpha, 0});
        const float shift = f >= 12 ? 20.0f : 0.0f;
        pieces.push_back({static_cast<float>(2 * f) + shift, 4, 12, 6, 0xB0FFFFFFu, kBlendAlpha, 1});
        pieces.push_back({50.0f - static_cast<float>(f) - shift, 20, 10, 5, 0xFFE0E0E0u, kBlendAlpha, 1});
        if (f >= 3 && f < 8)
            pieces.push_back({30, 30, 6, 6, 0xFFFF0000u, kBlendAlpha, 0});
        pieces.push_back({8, 40, 8, 8, f % 3 == 0 ? 0xFF0000FFu : 0xFFFFFF00u, kBlendAlpha, 0});
        const Piece a{40, 44, 12, 12, 0xC000FF00u, kBlendAlpha, 0}, b{46, 50, 12, 12, 0xC0FF00FFu, kBlendAlpha, 0};
        if (f < 6) {
            pieces.push_back(a);
            pieces.push_back(b);
        } else {
            pieces.push_back(b);
            pieces.push_back(a);
        }
        pieces.push_back({static_cast<float>(f) * 1.5f + shift, static_cast<float>(f) * 1.25f, 5, 5, 0x80FF8000u,
                          kBlendAdditive, 1});
        pieces.push_back({20, 52, 8, 8, 0xFFFFFFFFu, kBlendAlpha, 2});
        return pieces;
    };
    const auto draw = [&](int f) {
        drawFrame(0xFF000000u, [&](Graphics& graphics) {
            for (const Piece& piece : scene(f)) {
                graphics.reset();
                graphics.setFrameImage(images[piece.image]->frame(0));
                graphics.setColor32(piece.colour);
                graphics.setBlendMode(piece.blendMode);
                graphics.setQuadRect({0.0f, 0.0f, piece.w, piece.h});
                graphics.setOwnerPosition(piece.x, piece.y);
                graphics.draw();
            }
        });
    };

    Graphics& graphics = *gl().mainGraphics();
    int drawnInParts = 0;
    for (int f = 0; f < 16; ++f) {
        SCOPED_TRACE(::testing::Message() << "frame " << f);
        if (f == 9)
            ASSERT_TRUE(ImageFrame::fillPixels(*changing->frame(0), 2, 2, 4, 4, 0xFFFF00FFu));
        graphics.setDamageRegions(true);
        draw(f);
        const Picture parts = backBuffer();
        drawnInParts += graphics.drawnShare() < 1.0f ? 1 : 0;
        graphics.setDamageRegions(false);
        draw(f);
        const Picture whole = backBuffer();
        EXPECT_EQ(1.0f, graphics.drawnShare());
        EXPECT_EQ(0u, differingPixels(whole, parts));
    }
    graphics.setDamageRegions(true);
    // The frames that moved little were drawn in parts.
    EXPECT_GE(drawnInParts, 10);
}
