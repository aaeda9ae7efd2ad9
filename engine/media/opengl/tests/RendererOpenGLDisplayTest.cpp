// The OpenGL renderer on a real X display.
#include "engine/media/opengl/GlBatchPrograms.h"
#include "engine/media/opengl/ImageDataOpenGL.h"
#include "engine/media/opengl/TexelCentres.h"
#include "testing/FakeGameWindow.h"
#include "testing/OpenGLRendererFixture.h"

#include <GL/glew.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Vantor;
using testing_support::kSize;
using testing_support::near;
using testing_support::Picture;
using testing_support::pixelOf;
using testing_support::RendererOpenGLTest;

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

TEST_F(RendererOpenGLTest, BlendModesCombineSourceAndTarget)
{
    // Source 0x80FF8000 over target 0x40204060 (alpha, red, green, blue).
    struct Case {
        int mode;
        std::uint32_t expected;
    };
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
        auto graphics = std::dynamic_pointer_cast<iRenderTarget>(buffer)->createGraphics();
        graphics->beginFrame();
        graphics->setColor32(0x80FF8000u);
        graphics->setBlendMode(c.mode);
        graphics->drawRect({0.0f, 0.0f, 4.0f, 4.0f});
        ASSERT_TRUE(graphics->endFrame());
        EXPECT_TRUE(near(c.expected, pixelOf(*buffer, 1, 1)));
    }
}

// A shader that does not build would leave every batch to the slower fixed
// function without a word; the pictures alone would not tell.
TEST_F(RendererOpenGLTest, BatchProgramsBuildWhereTheDriverHasShaders)
{
    const auto* language = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    if (!language || std::atof(language) < 1.3)
        GTEST_SKIP() << "batches are drawn fixed-function on this driver";
    EXPECT_TRUE(GlBatchPrograms::create());
}

// Batch after batch of one frame, each is drawn with its own colour, texture
// and blending, whatever the batch before it left set.
TEST_F(RendererOpenGLTest, EachBatchIsDrawnWithItsOwnColourTextureAndBlending)
{
    const auto grey = solidImage(8, 8, 0xFF808080u);
    const auto white = solidImage(8, 8, 0xFFFFFFFFu);
    drawFrame(0xFF000000u, [&](Graphics& graphics) {
        auto image = [&](const std::shared_ptr<Image>& picture, float x, std::uint32_t colour, int mode) {
            graphics.reset();
            graphics.setFrameImage(picture->frame(0));
            graphics.setColor32(colour);
            graphics.setBlendMode(mode);
            graphics.setQuadRect({0.0f, 0.0f, 8.0f, 8.0f});
            graphics.setOwnerPosition(x, 0.0f);
            graphics.draw();
        };
        image(grey, 0.0f, 0xFFFFFFFFu, kBlendAlpha);
        image(white, 8.0f, 0xFF00FF00u, kBlendAlpha);
        graphics.reset();
        graphics.setColor32(0xFF0000FFu);
        graphics.drawRect({16.0f, 0.0f, 8.0f, 8.0f});
        image(grey, 24.0f, 0xFFFF0000u, kBlendAlpha);
        image(grey, 24.0f, 0xFFFFFFFFu, kBlendAdditive);
        // The main context's settings stay with the tests after this one.
        graphics.reset();
    });
    const Picture picture = backBuffer();
    EXPECT_TRUE(near(0xFF808080u, picture.at(4, 4)));
    EXPECT_TRUE(near(0xFF00FF00u, picture.at(12, 4)));
    EXPECT_TRUE(near(0xFF0000FFu, picture.at(20, 4)));
    EXPECT_TRUE(near(0xFFFF8080u, picture.at(28, 4)));
}

TEST_F(RendererOpenGLTest, TexturesOfImagesDroppedOnAnotherThreadGoOnTheRenderThread)
{
    auto image = solidImage(8, 8, 0xFFFFFFFFu);
    drawFrame(0xFF000000u, [&](Graphics& graphics) {
        graphics.setFrameImage(image->frame(0));
        graphics.setQuadRect({0.0f, 0.0f, 8.0f, 8.0f});
        graphics.draw();
    });
    auto data = std::dynamic_pointer_cast<ImageDataOpenGL>(image->frame(0)->imageData());
    ASSERT_TRUE(data);
    const GLuint texture = data->textureName();
    ASSERT_TRUE(glIsTexture(texture));

    // The loader thread lets go of the last reference; it has no context.
    Graphics& graphics = *gl().mainGraphics();
    graphics.setFrameImage(nullptr);
    gl().setCurrentImage(nullptr);
    data.reset();
    std::thread([&image] { image.reset(); }).join();
    EXPECT_TRUE(glIsTexture(texture)) << "not deleted off the render thread";

    gl().beginFrame();
    gl().endFrame();
    EXPECT_FALSE(glIsTexture(texture));
}

TEST_F(RendererOpenGLTest, EveryFrameStartsBlackWhateverTheLastOneLeft)
{
    drawFrame(0xFFFFFFFFu, [](Graphics&) {});
    // A frame that draws only a corner: the rest is black, not the white
    // of the frame before (the back buffer has not been shown in between).
    Graphics& graphics = *gl().mainGraphics();
    graphics.beginFrame();
    graphics.setColor32(0xFFFF0000u);
    graphics.drawRect({0.0f, 0.0f, 8.0f, 8.0f});
    ASSERT_TRUE(graphics.endFrame());
    const Picture picture = backBuffer();
    EXPECT_TRUE(near(0xFFFF0000u, picture.at(2, 2)));
    EXPECT_TRUE(near(0xFF000000u, picture.at(kSize / 2, kSize / 2)));
}

TEST_F(RendererOpenGLTest, AFrameHandedOverEarlyKeepsEveryQuadAcrossAnotherTargetsFrame)
{
    // More one-pixel squares than a batch holds, so that the first ones
    // are drawn while the frame is filled; an image buffer's frame comes in
    // between, and the frame taken up again must not start black again.
    constexpr int kSquares = 1200;
    constexpr int kColumns = 40;
    auto label = gl().createRenderImage("label", 8, 8, true);
    ASSERT_TRUE(label);
    auto inner = label->createGraphics();
    ASSERT_TRUE(inner);
    Graphics& graphics = *gl().mainGraphics();
    graphics.beginFrame();
    graphics.reset();
    graphics.setColor32(0xFFFF0000u);
    for (int i = 0; i < kSquares; ++i) {
        graphics.drawRect({static_cast<float>(i % kColumns), static_cast<float>(i / kColumns), 1.0f, 1.0f});
        if (i == kSquares - 100) {
            inner->beginFrame();
            inner->reset();
            inner->setColor32(0xFF00FF00u);
            inner->drawRect({0.0f, 0.0f, 8.0f, 8.0f});
            ASSERT_TRUE(inner->endFrame());
        }
    }
    graphics.reset();
    graphics.setFrameImage(label->frame(0));
    graphics.setQuadRect({0.0f, 0.0f, 8.0f, 8.0f});
    graphics.setOwnerPosition(48.0f, 48.0f);
    graphics.draw();
    graphics.reset();
    ASSERT_TRUE(graphics.endFrame());

    const Picture picture = backBuffer();
    int missing = 0;
    for (int i = 0; i < kSquares; ++i)
        missing += near(0xFFFF0000u, picture.at(i % kColumns, i / kColumns)) ? 0 : 1;
    EXPECT_EQ(missing, 0);
    EXPECT_TRUE(near(0xFF000000u, picture.at(kColumns + 2, 2)));
    EXPECT_TRUE(near(0xFF00FF00u, picture.at(52, 52)));
}

TEST_F(RendererOpenGLTest, AFullScreenPictureIsScaledAndLetterBoxedOnBlack)
{
    // A game of 32 x 16 on a display that offers only 64 x 64: one scale
    // (0.5 game units a pixel) keeps the shape, black strips above and below.
    auto game = std::make_shared<input_test::FakeWindow>();
    game->width = 32;
    game->height = 16;
    game->fullscreen = true;
    auto letterboxed = std::make_shared<RendererOpenGL>(
        std::make_shared<ImageManager>(), [] { return window; }, 32, 16);
    letterboxed->setDisplayModeSource([] {
        DisplayModes screen;
        screen.desktop = DisplayMode(kSize, kSize, 1, 0);
        screen.modes = {DisplayMode(kSize, kSize, 1, 0)};
        return std::vector<DisplayModes>{screen};
    });
    letterboxed->setGameWindow(game);
    ASSERT_EQ(Renderer::kNone, letterboxed->init());
    EXPECT_EQ(letterboxed->placement(), (PicturePlacement{0.0f, 8.0f, 0.5f, 0.5f}));
    EXPECT_EQ(game->scaleX, 0.5f);

    Graphics& graphics = *letterboxed->mainGraphics();
    graphics.beginFrame();
    graphics.setColor32(0xFF0000FFu);
    graphics.clear(); // a scene's background stays inside the picture
    graphics.setColor32(0xFFFFFFFFu);
    graphics.drawRect({0.0f, 0.0f, 16.0f, 16.0f});
    ASSERT_TRUE(graphics.endFrame());
    const Picture picture = backBuffer();
    EXPECT_TRUE(near(0xFF000000u, picture.at(32, 8))) << "above the picture";
    EXPECT_TRUE(near(0xFFFFFFFFu, picture.at(8, 20))) << "the left half of the game";
    EXPECT_TRUE(near(0xFF0000FFu, picture.at(48, 40))) << "the right half of the game";
    EXPECT_TRUE(near(0xFF000000u, picture.at(32, 56))) << "below the picture";
    // The pointer over the picture's last pixel is in the game's last unit.
    EXPECT_EQ(game->pixelToGame(63.0f, 47.0f), (Point_t<float>{31.5f, 15.5f}));
    letterboxed->resetState();
}

TEST_F(RendererOpenGLTest, UnseenFramesFillNoPixelOfTheWindowButImagesAreDrawnAsAlways)
{
    drawFrame(0xFF0000FFu, [](Graphics&) {});
    auto buffer = gl().createImageBuffer("unseen", 4, 4, true, false);
    ASSERT_TRUE(buffer);
    ASSERT_TRUE(ImageFrame::fillPixels(ImageFrame(buffer), 0, 0, 4, 4, 0x40204060u));
    auto inner = std::dynamic_pointer_cast<iRenderTarget>(buffer)->createGraphics();
    gl().setFramesUnseen(true);
    drawFrame(0xFFFF0000u, [&](Graphics& graphics) {
        graphics.setColor32(0xFFFFFFFFu);
        graphics.drawRect({0.0f, 0.0f, 8.0f, 8.0f});
        inner->beginFrame();
        inner->setColor32(0xFF00FF00u);
        inner->drawRect({0.0f, 0.0f, 4.0f, 4.0f});
        EXPECT_TRUE(inner->endFrame());
    });
    const Picture unseen = backBuffer();
    gl().setFramesUnseen(false);
    EXPECT_TRUE(near(0xFF0000FFu, unseen.at(2, 2))) << "nothing drawn over the last frame";
    EXPECT_TRUE(near(0xFF0000FFu, unseen.at(kSize / 2, kSize / 2))) << "nor cleared";
    EXPECT_TRUE(near(0xFF00FF00u, pixelOf(*buffer, 1, 1))) << "an image is drawn into all the same";

    drawFrame(0xFFFF0000u, [](Graphics&) {});
    EXPECT_TRUE(near(0xFFFF0000u, backBuffer().at(kSize / 2, kSize / 2))) << "the next frame seen is filled again";
}

// Which batches lie on texel centres: a frame at texels (4, 4) of a 32 x 32
// texture, its 12 x 10 texels drawn as quads of two triangles.
TEST(TexelCentres, OnlyUnscaledUnturnedQuadsOnWholePixelsQualify)
{
    struct Corner {
        float x, y, u, v;
    };
    struct Case {
        const char* what;
        std::vector<Corner> corners;
        bool onCentres;
    };
    // Corners in pixels and texels, clockwise from the top left.
    const auto quad = [](float x, float y, float w, float h, float u, float v, float tw, float th) {
        return std::vector<Corner>{{x, y, u, v}, {x + w, y, u + tw, v}, {x + w, y + h, u + tw, v + th},
                                   {x, y + h, u, v + th}};
    };
    const auto two = [](std::vector<Corner> a, const std::vector<Corner>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"one to one", quad(3, 4, 12, 10, 4, 4, 12, 10), true},
        {"a hair astray", quad(3.00001f, 4, 12, 10, 4, 4, 12, 10), true},
        {"two quads one to one", two(quad(3, 4, 12, 10, 4, 4, 12, 10), quad(40, 7, 12, 10, 4, 4, 12, 10)), true},
        {"half a pixel across", quad(3.5f, 4, 12, 10, 4, 4, 12, 10), false},
        {"half a pixel down", quad(3, 4.5f, 12, 10, 4, 4, 12, 10), false},
        {"scaled", quad(3, 4, 24, 10, 4, 4, 12, 10), false},
        {"mirrored", quad(3, 4, 12, 10, 16, 4, -12, 10), false},
        {"half a texel in", quad(3, 4, 12, 10, 4.5f, 4, 12, 10), false},
        {"turned a quarter",
         {{3, 4, 4, 14}, {13, 4, 4, 4}, {13, 16, 16, 4}, {3, 16, 16, 14}},
         false},
        {"second quad scaled", two(quad(3, 4, 12, 10, 4, 4, 12, 10), quad(40, 7, 13, 10, 4, 4, 12, 10)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Vertex> vertices;
        std::vector<std::uint16_t> indices;
        constexpr std::uint32_t kFirst = 100;
        for (std::size_t q = 0; q < c.corners.size(); q += 4) {
            for (std::size_t k = 0; k < 4; ++k) {
                const Corner& corner = c.corners[q + k];
                // Where the drawing context puts them: half a pixel up and left.
                vertices.push_back({corner.x - 0.5f, corner.y - 0.5f, 0.0f, 0xFFFFFFFFu, corner.u / 32.0f,
                                    corner.v / 32.0f});
            }
            const auto f = static_cast<std::uint16_t>(kFirst + q);
            for (int k : {0, 1, 2, 0, 2, 3})
                indices.push_back(static_cast<std::uint16_t>(f + k));
        }
        EXPECT_EQ(c.onCentres, onTexelCentres(vertices, kFirst, indices, 32, 32));
    }
    const std::vector<Vertex> none(4);
    const std::uint16_t beyond[] = {0, 1, 4};
    EXPECT_FALSE(onTexelCentres(none, 0, beyond, 32, 32));
    EXPECT_FALSE(onTexelCentres(none, 0, {}, 32, 32));
}

// Sampling the nearest texel where pixel centres lie on texel centres must
// not change one pixel, on the screen and in an image: pictures cut from a
// sheet whose neighbours differ, drawn one to one, astray, scaled,
// mirrored, clipped, translucent and tinted.
TEST_F(RendererOpenGLTest, NearestTexelsOnTexelCentresGiveTheSamePicture)
{
    auto sheet = solidImage(32, 32, 0xFF00FF00u);
    auto cut = std::make_shared<ImageFrame>(sheet->frame(0)->imageData(), 4, 4, 12, 10);
    ASSERT_TRUE(ImageFrame::fillPixels(*cut, 0, 0, 12, 10, 0xC0E08020u));
    for (int x = 0; x < 12; x += 3)
        ASSERT_TRUE(ImageFrame::fillPixels(*cut, x, 0, 1, 10, 0xFF2060C0u));
    ASSERT_TRUE(ImageFrame::fillPixels(*cut, 0, 5, 12, 1, 0x40FFFFFFu));
    const auto scene = [&](Graphics& g) {
        const auto draw = [&](RectF rect) {
            g.setFrameImage(cut);
            g.setQuadRect(rect);
            g.draw();
        };
        draw({2.0f, 2.0f, 12.0f, 10.0f});
        draw({16.0f, 2.0f, 12.0f, 10.0f});
        draw({30.25f, 2.0f, 12.0f, 10.0f});
        draw({44.0f, 2.5f, 12.0f, 10.0f});
        draw({2.0f, 14.0f, 18.0f, 15.0f});
        g.setFlipHorizontal(true);
        draw({22.0f, 14.0f, 12.0f, 10.0f});
        g.setFlipHorizontal(false);
        g.pushClip(Quad(RectF{38.0f, 16.0f, 7.0f, 5.0f}));
        draw({36.0f, 14.0f, 12.0f, 10.0f});
        g.popClip();
        g.setColor32(0x80FFA040u);
        draw({2.0f, 34.0f, 12.0f, 10.0f});
        g.setColor32(0xFFFFFFFFu);
    };
    const auto onScreen = [&](bool nearest) {
        gl().setNearestOnTexelCentres(nearest);
        drawFrame(0xFF102030u, [&](Graphics& graphics) {
            graphics.reset();
            scene(graphics);
            graphics.reset();
        });
        return backBuffer();
    };
    const auto inImage = [&](bool nearest) {
        gl().setNearestOnTexelCentres(nearest);
        return drawnInImage(gl(), scene);
    };
    EXPECT_EQ(0u, testing_support::differingPixels(onScreen(false), onScreen(true)));
    EXPECT_EQ(0u, testing_support::differingPixels(inImage(false), inImage(true)));
    gl().setNearestOnTexelCentres(true);
}
