// The Direct3D graphics' own arithmetic and its failures, without a display.
#include "oldengine/window/GraphicsWWinDX.h"
#include "oldengine/window/GraphicsIWinDX.h"
#include "oldengine/window/ImageWinDX.h"
#include "platform/system/MessageBox.h"
#include "testing/LogCapture.h"
#include "testing/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using window::Graphics;
using window::GraphicsWWinDX;
using Stack = GraphicsWWinDX::QMMatrixStack;

namespace {

void expectPoint(const Stack& stack, float x, float y, float wantX, float wantY)
{
    float outX = 0, outY = 0;
    Stack::apply(*stack.top(), x, y, outX, outY);
    EXPECT_NEAR(wantX, outX, 1e-4);
    EXPECT_NEAR(wantY, outY, 1e-4);
}

TEST(QMMatrixStack, TheTransformGivenLastAppliesFirst)
{
    Stack stack;
    EXPECT_EQ(nullptr, stack.top());
    stack.push();
    stack.translate(100, 50);
    stack.rotate(90);
    stack.scale(2, 1);
    // (1, 0) scaled to (2, 0), turned to (0, 2), moved to (100, 52).
    expectPoint(stack, 1, 0, 100, 52);
    stack.push();
    stack.loadIdentity();
    expectPoint(stack, 1, 0, 1, 0);
    stack.pop();
    expectPoint(stack, 1, 0, 100, 52);
    stack.pop();
    stack.pop(); // logged, nothing happens
    EXPECT_EQ(0u, stack.depth());
}

TEST(GraphicsWWinDX, TransformsOutsideDrawingLeaveTheMatrixAlone)
{
    auto* graphics = new GraphicsWWinDX(nullptr);
    graphics->scaleX = 2.0;
    graphics->translate(10, 0);
    EXPECT_EQ(20, graphics->translateX);
    EXPECT_FALSE(graphics->rotate(90));
    EXPECT_FALSE(graphics->flip(3));
    EXPECT_FALSE(graphics->scale(2.0, 2.0));
    EXPECT_EQ(0u, graphics->matrices().depth());
    graphics->release();
}

// A graphics the frame did not make has no lost-device flag: a loss it meets
// is left to whoever made it, and nothing is posted.
TEST(GraphicsWWinDX, WithoutALostDeviceFlagALossIsNotSignalled)
{
    testing_support::LogCapture log;
    auto* graphics = new GraphicsWWinDX(nullptr);
    graphics->signalDeviceLost();
    EXPECT_TRUE(log.lines().empty());
    graphics->release();
}

// Before a scene begins a render mode is only answered: blending (0) and
// adding (1) are taken, so a saved state brings them back; others are not.
TEST(GraphicsWWinDX, RenderModesOutsideASceneAreOnlyAnswered)
{
    auto* graphics = new GraphicsWWinDX(nullptr);
    for (const auto& [mode, taken] : {std::pair{0, true}, {1, true}, {2, false}, {-1, false}})
        EXPECT_EQ(taken, graphics->setRenderMode(mode)) << mode;
    graphics->renderMode = 1;
    Graphics::GraphicsDataStorage* blending = graphics->saveState(nullptr);
    blending->renderMode = 0;
    graphics->restoreState(blending);
    EXPECT_EQ(0, graphics->renderMode);
    delete blending;
    graphics->release();
}

TEST(GraphicsWWinDX, TextureSizesFollowTheDeviceDemands)
{
    struct Case {
        int32_t width, height;
        bool powerOfTwo, squareOnly;
        int32_t maximum, wantWidth, wantHeight;
    } cases[] = {
        {100, 60, false, false, 1024, 100, 60},    {100, 60, true, false, 1024, 128, 64},
        {100, 60, true, true, 1024, 128, 128},     {1, 1, true, false, 1024, 2, 2},
        {800, 600, true, false, 1024, 1024, 1024}, {1500, 60, true, false, 1024, 1500, 64},
        {100, 60, false, true, 512, 100, 100},
    };
    for (const Case& c : cases) {
        int32_t width = c.width, height = c.height;
        GraphicsWWinDX::textureSize(width, height, c.powerOfTwo, c.squareOnly, c.maximum, c.maximum);
        EXPECT_EQ(c.wantWidth, width) << c.width << "x" << c.height;
        EXPECT_EQ(c.wantHeight, height) << c.width << "x" << c.height;
    }
}

TEST(GraphicsWWinDXDeathTest, NoDirect3DEndsTheProcessWithAFailureCode)
{
    EXPECT_EXIT(
        {
            testing_support::MessageBoxRecorder boxes;
            GraphicsWWinDX::setLibraryLoader([] { return std::unique_ptr<platform::d3d9::Library>(); });
            auto* graphics = new GraphicsWWinDX(nullptr);
            graphics->beginDrawing();
        },
        ::testing::ExitedWithCode(1), "");
}

} // namespace

namespace {

TEST(GraphicsIWinDX, CentredFormPutsTheSourceRectangleOnThePoint)
{
    auto* target = new window::ImageWinDX(10, 10, 1, false);
    auto* source = new window::ImageWinDX(4, 4, 1, false);
    for (int i = 0; i < 16; ++i)
        source->pixels[i] = 0xFF000000u | uint32_t(i);
    auto* g = new window::GraphicsIWinDX(target, nullptr);
    g->translateX = 1;
    EXPECT_TRUE(g->drawImage(source, 5, 5, util::RectangleNM(2, 2, 2, 2), 3.0, 3.0, 45.0, 3));
    // Source pixels (2..3, 2..3) land at (5..6, 4..5): centred on (5, 5), moved by the translation.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 5 && x <= 6 && y >= 4 && y <= 5;
            const uint32_t want = inside ? 0xFF000000u | uint32_t((y - 4 + 2) * 4 + (x - 5 + 2)) : 0u;
            EXPECT_EQ(want, target->pixels[y * 10 + x]) << x << "," << y;
        }
    g->release();
    source->release();
    target->release();
}

TEST(GraphicsIWinDX, ATextureImageHandsOutAGraphicsThatDrawsIntoIt)
{
    auto* image = new window::ImageWinDX(8, 8, 1, false);
    image->dirty = false;
    window::Graphics* g = image->getGraphics();
    ASSERT_NE(nullptr, g);
    EXPECT_TRUE(g->isInstanceOf("GraphicsIWinDX"));
    g->color.argb = 0xFF204060u;
    g->fillRect(2, 2, 3, 3);
    g->release();
    EXPECT_EQ(0xFF204060u, image->pixels[3 * 8 + 3]);
    EXPECT_EQ(0u, image->pixels[0]);
    // Its textures are made again from the new pixels.
    EXPECT_TRUE(image->dirty);
    image->release();
}

} // namespace

// An image is known as one holding textures from its first texture until it
// is freed, and a lost device's release of every texture empties each one
// known and forgets them all.
TEST(ImageWinDX, ImagesHoldingTexturesAreKnownUntilFreed)
{
    using window::ImageWinDX;
    auto* kept = new ImageWinDX(1, 1, 0, false);
    auto* freed = new ImageWinDX(1, 1, 0, false);
    auto* never = new ImageWinDX(1, 1, 0, false);
    kept->adoptTexture(nullptr);
    freed->adoptTexture(nullptr);
    EXPECT_TRUE(ImageWinDX::isTextureImageRegistered(kept));
    EXPECT_TRUE(ImageWinDX::isTextureImageRegistered(freed));
    EXPECT_FALSE(ImageWinDX::isTextureImageRegistered(never));
    freed->release();
    EXPECT_FALSE(ImageWinDX::isTextureImageRegistered(freed));

    ImageWinDX::releaseAllTextures(true);
    EXPECT_EQ(kept->textureCount(), 0u);
    EXPECT_FALSE(ImageWinDX::isTextureImageRegistered(kept));
    kept->release();
    never->release();
}
