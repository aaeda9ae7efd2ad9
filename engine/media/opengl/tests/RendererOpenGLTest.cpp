// The OpenGL renderer on a real X display (Xvfb with Mesa in the test run).
#include "engine/media/opengl/RendererOpenGL.h"
#include "engine/media/Graphics.h"
#include "engine/media/ImageManager.h"
#include "engine/media/opengl/ImageDataOpenGL.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TaskRender.h"
#include "platform/window/Window.h"
#include "testing/GoldenImage.h"
#include "testing/SharedDisplay.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <thread>

using namespace Vantor;
using testing_support::Picture;

namespace {

// The window, the renderer and the picture read back share this side, so a point in the scene and
// a pixel of that picture have the same coordinates.
constexpr int kSize = 64;

// Shift 0 is blue, 8 green, 16 red and 24 alpha: channelOf(0x80FF8000, 16) is 255. The result is
// signed so that near() can subtract two channels either way round.
int channelOf(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFFu); }

::testing::AssertionResult near(std::uint32_t expected, std::uint32_t actual, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8) {
        // Channels are compared one by one, alpha included, because rounding may move each by a
        // step. At the default tolerance a difference of 2 passes and 3 fails.
        if (std::abs(channelOf(expected, shift) - channelOf(actual, shift)) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "expected " << expected << ", got " << actual;
    }
    return ::testing::AssertionSuccess();
}

// One window and renderer for the program on its one display connection:
// making a context takes long.
class RendererOpenGLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Without a display the statics keep their null values and SetUp() skips. With a window
        // already made, a second call keeps the existing pair.
        if (!testing_support::sharedDisplay() || window)
            return;
        platform::WindowOptions options;
        options.title = "RendererOpenGL";
        options.width = kSize;
        options.height = kSize;
        window = platform::Window::create(options).release();
        if (!window)
            return;
        // The static is a plain pointer to a shared_ptr, so program exit destroys neither it nor
        // the renderer. The lambda captures nothing, as window is static too.
        renderer = new std::shared_ptr<RendererOpenGL>(std::make_shared<RendererOpenGL>(
            std::make_shared<ImageManager>(), [] { return window; }, kSize, kSize));
        initCode = (*renderer)->init();
    }
    void SetUp() override
    {
        // The display is checked first: without one, window is null and initCode is still
        // kUnknown, so the assertions below would report failures instead of a skip. A skip or
        // fatal failure here keeps the test body from running, which is why gl() can dereference
        // renderer unchecked.
        platform::VideoSystem* video = testing_support::sharedDisplay();
        if (!video)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(video->ok());
        ASSERT_TRUE(window);
        ASSERT_EQ(Renderer::kNone, initCode);
    }

    static RendererOpenGL& gl() { return **renderer; }

    static Picture backBuffer() { return testing_support::readBackBuffer(kSize, kSize); }

    std::shared_ptr<Image> solidImage(int width, int height, std::uint32_t argb)
    {
        auto image = gl().createImage("solid", width, height, false);
        EXPECT_TRUE(ImageFrame::fillPixels(*image->frame(0), 0, 0, width, height, argb));
        return image;
    }

    // A frame of the main context: cleared to a colour, then drawn.
    template <class Draw>
    void drawFrame(std::uint32_t background, Draw draw)
    {
        Graphics& graphics = *gl().mainGraphics();
        graphics.beginFrame();
        // The colour has to be set before clear(), which fills the target with it.
        graphics.setColor32(background);
        graphics.clear();
        draw(graphics);
        graphics.endFrame();
    }

    static platform::Window* window;
    static std::shared_ptr<RendererOpenGL>* renderer;
    static int initCode;
};

platform::Window* RendererOpenGLTest::window = nullptr;
std::shared_ptr<RendererOpenGL>* RendererOpenGLTest::renderer = nullptr;
// Starts as something other than kNone, so an init() that never ran cannot pass for a success in
// SetUp().
int RendererOpenGLTest::initCode = Renderer::kUnknown;

std::uint32_t pixelOf(ImageData& data, int x, int y)
{
    EXPECT_TRUE(data.lock(true));
    // The value is copied out while the data is locked; the address is not used after unlock().
    const std::uint32_t value = *data.pixelAddress(x, y);
    data.unlock();
    return value;
}

} // namespace

// A plain TEST, not the fixture: the window source returns null, so init() ends at that check and
// the test needs no display.
TEST(RendererOpenGLInit, WithoutAWindowReportsIt)
{
    RendererOpenGL renderer(
        std::make_shared<ImageManager>(), [] { return nullptr; }, kSize, kSize);
    EXPECT_EQ(Renderer::kNoWindow, renderer.init());
    EXPECT_FALSE(renderer.initialised());
    EXPECT_EQ("No window handle.", Renderer::errorText(Renderer::kNoWindow));
}

TEST_F(RendererOpenGLTest, ImageDataIsMadeSquareWithinTheTextureLimit)
{
    struct Case {
        int width, height;
        bool made;
        int textureSide;
    };
    // The longer side becomes the side of the square, with no rounding up to a power of two: 100 x
    // 50 gives 100. One side over 1024 is enough for a refusal, as in 1025 x 10, and so is a
    // negative one. A refusal is a null pointer.
    const Case cases[] = {{100, 50, true, 100}, {1024, 1024, true, 1024}, {1025, 10, false, 0}, {-1, 4, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        for (const auto& data : {gl().createImageData("data", c.width, c.height, false),
                                 gl().createImageBuffer("buffer", c.width, c.height, true, false)}) {
            ASSERT_EQ(c.made, data != nullptr);
            if (data) {
                EXPECT_EQ(c.textureSide, data->textureWidth());
                EXPECT_EQ(c.textureSide, data->textureHeight());
            }
        }
    }
}

TEST_F(RendererOpenGLTest, DrawsATreeOfSpritesLikeTheGoldenPicture)
{
    // Four quadrants show any flip or turn of the texture.
    auto quadrants = gl().createImage("quadrants", 16, 16, false);
    const ImageFrame& frame = *quadrants->frame(0);
    // Red is top left, green top right, blue bottom left and white bottom right, so no two corners
    // can be swapped unnoticed.
    ImageFrame::fillPixels(frame, 0, 0, 8, 8, 0xFFFF0000u);
    ImageFrame::fillPixels(frame, 8, 0, 8, 8, 0xFF00FF00u);
    ImageFrame::fillPixels(frame, 0, 8, 8, 8, 0xFF0000FFu);
    ImageFrame::fillPixels(frame, 8, 8, 8, 8, 0xFFFFFFFFu);

    SmartPtr<GameTree> root(new GameTree());
    auto* background = new Sprite(0.0f, 0.0f, quadrants);
    background->setScale(2.0f);
    background->becomeChildOf(root.get());
    auto* turned = new Sprite(48.0f, 16.0f, solidImage(16, 8, 0x80FFFF00u));
    turned->setAnchorPoint(AnchorPoint::kCenter);
    turned->setRotation(0.5f);
    turned->becomeChildOf(root.get());
    // A larger child drawn additively, clipped to the group's 12 x 12 (the
    // clip shape lies in the parent's space).
    auto* group = new Sprite(6.0f, 40.0f, 12.0f, 12.0f);
    group->setClipRect({6.0f, 40.0f, 12.0f, 12.0f});
    group->becomeChildOf(root.get());
    // At (-4, -4) in a group at (6, 40) the child spans 2 to 26 across and 36 to 60 down. It
    // sticks out on all four sides, and the clip leaves 6 to 18 by 40 to 52.
    auto* clipped = new Sprite(-4.0f, -4.0f, solidImage(24, 24, 0xFF4080C0u));
    clipped->setBlendMode(kBlendAdditive);
    clipped->becomeChildOf(group);
    auto* small = new Sprite(40.0f, 40.0f, quadrants);
    small->becomeChildOf(root.get());
    auto* outline = new Sprite(24.0f, 36.0f, 12.0f, 20.0f);
    outline->setDrawKind(GraphicsSettings::kDrawLines);
    outline->setColor32(0xFFFF8000u);
    outline->becomeChildOf(root.get());
    // A glyph-like picture: its alpha shapes it, the sprite's colour fills it.
    auto glyph = solidImage(8, 8, 0xFF102030u);
    // Clears the alpha of the middle 4 x 4 and keeps its colour, leaving a ring two pixels wide
    // that only alpha can reveal.
    ImageFrame::fillPixels(*glyph->frame(0), 2, 2, 4, 4, 0x00102030u);
    glyph->frame(0)->imageData()->setAlphaOnly(true);
    auto* tinted = new Sprite(4.0f, 54.0f, glyph);
    tinted->setColor32(0xFF00FFFFu);
    tinted->becomeChildOf(root.get());

    drawFrame(0xFF202020u, [&](Graphics& graphics) { TaskRender::drawNode(*root, graphics); });
    EXPECT_TRUE(testing_support::matchesGolden(backBuffer(), QM_GOLDEN_DIR "/sprite_tree.png", 8));
}

TEST_F(RendererOpenGLTest, BlendModesCombineSourceAndTarget)
{
    // Source 0x80FF8000 over target 0x40204060 (alpha, red, green, blue).
    struct Case {
        int mode;
        std::uint32_t expected;
    };
    // kBlendAlpha weighs source and target by the source alpha, 128/255: red is 255 x 0.502 + 32 x
    // 0.498 = 144 (0x90), and alpha is mixed the same way to 0x60. kBlendAdditive adds the
    // weighted source to the full target: red 128 + 32 = 160 (0xA0). In the sum red stops at 255,
    // as 255 + 32 is too large; in the product green is 128 x 64 / 255 = 32 (0x20).
    const Case cases[] = {
        {kBlendAlpha, 0x60906030u},      {kBlendAdditive, 0x80A08060u},
        {kBlendMultiply, 0xC0FFC060u}, // a plain sum
        {kBlendCopy, 0x20202000u}, // a product
        {kBlendCopyColor, 0x80FF8000u},  {kBlendBuffer, 0x80FF8000u},
        {kBlendAlphaMax, 0x80906030u}, // the larger alpha stays
        {kBlendKeepColour, 0x80204060u}, // only the source alpha is written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // An image buffer has an alpha channel; its pixels, written first,
        // are the target, and the pass reads its result back into them.
        auto buffer = gl().createImageBuffer("blend", 4, 4, true, false);
        ASSERT_TRUE(buffer);
        ASSERT_TRUE(ImageFrame::fillPixels(ImageFrame(buffer), 0, 0, 4, 4, 0x40204060u));
        // The buffer comes back as image data; the cast reaches its render target side, which
        // makes the Graphics that draws into it.
        auto graphics = std::dynamic_pointer_cast<iRenderTarget>(buffer)->createGraphics();
        graphics->beginFrame();
        graphics->setColor32(0x80FF8000u);
        graphics->setBlendMode(c.mode);
        graphics->drawRect({0.0f, 0.0f, 4.0f, 4.0f});
        ASSERT_TRUE(graphics->endFrame());
        // The rectangle covers the whole buffer, so any pixel would serve.
        EXPECT_TRUE(near(c.expected, pixelOf(*buffer, 1, 1)));
    }
}

TEST_F(RendererOpenGLTest, AnImageDrawnIntoIsShownUpright)
{
    // 16 x 8 in a square texture of 16 x 16: red above, blue below.
    auto image = gl().createRenderImage("label", 16, 8, true);
    ASSERT_EQ(1, image->frameCount());
    auto graphics = image->createGraphics();
    graphics->beginFrame();
    graphics->setColor32(0xFFFF0000u);
    graphics->drawRect({0.0f, 0.0f, 16.0f, 4.0f});
    graphics->setColor32(0xFF0000FFu);
    graphics->drawRect({0.0f, 4.0f, 16.0f, 4.0f});
    ASSERT_TRUE(graphics->endFrame());

    SmartPtr<GameTree> root(new GameTree());
    (new Sprite(0.0f, 0.0f, image))->becomeChildOf(root.get());
    drawFrame(0xFF000000u, [&](Graphics& main) { TaskRender::drawNode(*root, main); });
    const Picture picture = backBuffer();
    // Rows 0 to 3 are red and 4 to 7 blue. Row 10 lies below the image but within the height of
    // its 16 x 16 texture, so drawing the unused half would show there.
    EXPECT_TRUE(near(0xFFFF0000u, picture.at(8, 1)));
    EXPECT_TRUE(near(0xFF0000FFu, picture.at(8, 6)));
    EXPECT_TRUE(near(0xFF000000u, picture.at(8, 10))) << "nothing below the image";

    // Pixels written into the image are the picture the next pass draws
    // over, and that pass comes back into them the same way up.
    auto data = image->frame(0)->imageData();
    ASSERT_TRUE(ImageFrame::fillPixels(*image->frame(0), 0, 0, 16, 8, 0xFF00FF00u));
    graphics->beginFrame();
    graphics->setColor32(0xFFFFFFFFu);
    // Only rows 0 and 1 are painted and nothing is cleared, so row 7 must still hold the green
    // written above. A picture read back upside down would have white there.
    graphics->drawRect({0.0f, 0.0f, 16.0f, 2.0f});
    ASSERT_TRUE(graphics->endFrame());
    EXPECT_TRUE(near(0xFFFFFFFFu, pixelOf(*data, 8, 0)));
    EXPECT_TRUE(near(0xFF00FF00u, pixelOf(*data, 8, 7)));
}

TEST_F(RendererOpenGLTest, TexturesOfImagesDroppedOnAnotherThreadGoOnTheRenderThread)
{
    auto image = solidImage(8, 8, 0xFFFFFFFFu);
    // Drawing the image once gives it a texture: glIsTexture() is true only for a name that has
    // been bound.
    drawFrame(0xFF000000u, [&](Graphics& graphics) {
        graphics.setFrameImage(image->frame(0));
        graphics.setQuadRect({0.0f, 0.0f, 8.0f, 8.0f});
        graphics.draw();
    });
    auto data = std::dynamic_pointer_cast<ImageDataOpenGL>(image->frame(0)->imageData());
    ASSERT_TRUE(data);
    // The name is kept as a plain number, so it can still be asked about once the image data is
    // gone.
    const GLuint texture = data->textureName();
    ASSERT_TRUE(glIsTexture(texture));

    // The loader thread lets go of the last reference; it has no context.
    Graphics& graphics = *gl().mainGraphics();
    // The graphics, the renderer and the local data pointer must each let go first. Otherwise the
    // reset on the other thread would not drop the last reference, and the test would not exercise
    // a release there.
    graphics.setFrameImage(nullptr);
    gl().setCurrentImage(nullptr);
    data.reset();
    // join() makes sure the image is gone before the check, and keeps the captured reference valid
    // while the thread runs.
    std::thread([&image] { image.reset(); }).join();
    EXPECT_TRUE(glIsTexture(texture)) << "not deleted off the render thread";

    // An empty frame is enough: the texture waiting since the other thread's release is deleted
    // here, where the context is current.
    gl().beginFrame();
    gl().endFrame();
    EXPECT_FALSE(glIsTexture(texture));
}
