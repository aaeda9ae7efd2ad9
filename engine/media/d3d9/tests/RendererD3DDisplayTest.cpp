// The Direct3D renderer on a real X display, side by side with the OpenGL
// renderer: the same drawing gives the same pixels.
#include "engine/frame/input/GameWindowWin32.h"
#include "engine/media/ImageFrame.h"
#include "engine/media/d3d9/ImageDataD3D.h"
#include "engine/media/d3d9/RendererD3D.h"
#include "engine/media/opengl/ImageDataOpenGL.h"
#include "platform/d3d9/GlDevice.h"
#include "platform/d3d9/GlResources.h"
#include "testing/MovingScene.h"
#include "testing/OpenGLRendererFixture.h"
#include "testing/ScrollingScenery.h"

#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace Vantor;
using testing_support::kSize;
using testing_support::near;
using testing_support::pixelOf;

namespace {

// One game window with a Direct3D renderer and one OpenGL renderer, for
// the whole program: making contexts takes long.
class RendererD3DTest : public testing_support::RendererOpenGLTest {
protected:
    static void SetUpTestSuite()
    {
        RendererOpenGLTest::SetUpTestSuite();
        if (!testing_support::sharedDisplay() || d3dWindow)
            return;
        d3dWindow = new std::shared_ptr<GameWindowWin32>(
            GameWindowWin32::createFromManifest("RendererD3D", kSize, kSize, true, nullptr));
        d3d = new std::shared_ptr<RendererD3D>(
            std::make_shared<RendererD3D>(std::make_shared<ImageManager>(), *d3dWindow, nullptr));
        d3dCode = (*d3d)->init();
    }
    void SetUp() override
    {
        RendererOpenGLTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(Renderer::kNone, d3dCode) << Renderer::errorText(d3dCode);
    }

    static RendererD3D& dx() { return **d3d; }
    static platform::d3d9::GlDevice& device() { return dynamic_cast<platform::d3d9::GlDevice&>(*dx().device()); }

    static std::shared_ptr<Image> solid(Renderer& renderer, int width, int height, std::uint32_t argb)
    {
        auto image = renderer.createImage("solid", width, height, false);
        EXPECT_TRUE(ImageFrame::fillPixels(*image->frame(0), 0, 0, width, height, argb));
        return image;
    }

    // One frame on the main target of a renderer; the picture before it is shown.
    template <class Draw>
    static testing_support::Picture frame(Renderer& renderer, std::uint32_t background, Draw draw)
    {
        Graphics& graphics = *renderer.mainGraphics();
        graphics.beginFrame();
        graphics.setColor32(background);
        graphics.clear();
        graphics.setColor32(0xFFFFFFFFu);
        draw(graphics);
        EXPECT_TRUE(graphics.endFrame());
        testing_support::Picture picture;
        if (&renderer == &dx()) {
            auto snapshot = dx().backBuffer();
            picture.width = snapshot->width();
            picture.height = snapshot->height();
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x)
                    picture.pixels.push_back(pixelOf(*snapshot, x, y) | 0xFF000000u);
        } else {
            picture = testing_support::readBackBuffer(kSize, kSize);
        }
        renderer.present();
        return picture;
    }

    // The middle pixel of an 8 x 8 image data drawn whole at the corner of
    // a Direct3D frame.
    static std::uint32_t shownMiddle(const std::shared_ptr<ImageData>& data)
    {
        auto whole = std::make_shared<ImageFrame>(data, 0, 0, 8, 8);
        return frame(dx(), 0xFF000000u, [&](Graphics& g) {
            g.setFrameImage(whole);
            g.setQuadRect({0.0f, 0.0f, 8.0f, 8.0f});
            g.draw();
        }).at(4, 4);
    }

    static inline std::shared_ptr<GameWindowWin32>* d3dWindow = nullptr;
    static inline std::shared_ptr<RendererD3D>* d3d = nullptr;
    static inline int d3dCode = Renderer::kUnknown;
};

TEST_F(RendererD3DTest, BlendModesMatchTheOpenGLRenderer)
{
    // Source 0x80FF8000 over target 0x40204060 (alpha, red, green, blue).
    struct Case {
        int mode;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {kBlendAlpha, 0x60906030u},    {kBlendAdditive, 0x80A08060u},   {kBlendMultiply, 0xC0FFC060u},
        {kBlendCopy, 0x20202000u},     {kBlendCopyColor, 0x80FF8000u},  {kBlendBuffer, 0x80FF8000u},
        {kBlendAlphaMax, 0x80906030u}, {kBlendKeepColour, 0x80204060u},
    };
    for (Renderer* renderer : {static_cast<Renderer*>(&gl()), static_cast<Renderer*>(&dx())}) {
        for (const Case& c : cases) {
            // The OpenGL renderer makes its image buffers in whatever
            // context is current: its own, once it has begun a frame.
            gl().beginFrame();
            gl().endFrame();
            SCOPED_TRACE(::testing::Message() << (renderer == &dx() ? "Direct3D" : "OpenGL") << " mode " << c.mode);
            auto buffer = renderer->createImageBuffer("blend", 4, 4, true, false);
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
}

TEST_F(RendererD3DTest, ASceneLooksTheSameThroughBothRenderers)
{
    const auto scene = [](Renderer& renderer) {
        auto red = solid(renderer, 16, 8, 0xFFFF0000u);
        auto glass = solid(renderer, 20, 20, 0x8000FF00u);
        return frame(renderer, 0xFF102030u, [&](Graphics& graphics) {
            graphics.setFrameImage(red->frame(0));
            graphics.setQuadRect({4.0f, 4.0f, 16.0f, 8.0f});
            graphics.draw();
            graphics.setFrameImage(glass->frame(0));
            graphics.setQuadRect({10.0f, 6.0f, 20.0f, 20.0f});
            graphics.draw();
            graphics.setFrameImage(nullptr);
            graphics.setColor32(0xFF0000FFu);
            graphics.drawRect({40.0f, 40.0f, 10.0f, 20.0f});
        });
    };
    const testing_support::Picture opengl = scene(gl());
    const testing_support::Picture direct3d = scene(dx());
    ASSERT_EQ(opengl.pixels.size(), direct3d.pixels.size());
    int differing = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            differing += near(opengl.at(x, y) | 0xFF000000u, direct3d.at(x, y), 3) ? 0 : 1;
    EXPECT_EQ(0, differing);
    EXPECT_TRUE(near(0xFFFF0000u, direct3d.at(6, 5)));
    EXPECT_TRUE(near(0xFF0000FFu, direct3d.at(45, 50)));
    EXPECT_TRUE(near(0xFF102030u, direct3d.at(60, 2)));
}

// The driver holds every texture in process memory: once drawn, a picture
// lives there alone, and a lock on the renderer's thread reads it back whole.
TEST_F(RendererD3DTest, APictureDrawnLivesInItsTextureAloneAndComesBackWhole)
{
    // Wider than tall: the OpenGL renderer's square texture keeps its rows only.
    constexpr int kWidth = 6, kHeight = 3;
    const auto pattern = [](int x, int y) {
        return 0xFF000020u | static_cast<std::uint32_t>(x * 40) << 16 | static_cast<std::uint32_t>(y * 80) << 8;
    };
    struct Case {
        const char* name;
        Renderer* renderer;
        std::function<bool(ImageData&)> holdsPixels;
    };
    const Case cases[] = {
        {"OpenGL", &gl(), [](ImageData& data) { return dynamic_cast<ImageDataOpenGL&>(data).holdsPixels(); }},
        {"Direct3D", &dx(),
         [](ImageData& data) {
             return std::dynamic_pointer_cast<platform::d3d9::GlTexture>(dynamic_cast<ImageDataD3D&>(data).texture())
                 ->holdsPixels();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = c.renderer->createImage("pattern", kWidth, kHeight, false);
        ImageData& data = *image->frame(0)->imageData();
        ASSERT_TRUE(data.lock(false));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                *data.pixelAddress(x, y) = pattern(x, y);
        data.unlock();
        const testing_support::Picture shown = frame(*c.renderer, 0xFF000000u, [&](Graphics& graphics) {
            graphics.setFrameImage(image->frame(0));
            graphics.setQuadRect({0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight)});
            graphics.draw();
        });
        EXPECT_TRUE(near(pattern(kWidth - 1, kHeight - 1), shown.at(kWidth - 1, kHeight - 1)));
        EXPECT_FALSE(c.holdsPixels(data)) << "a second copy of the picture stays in memory";

        bool lockedElsewhere = true;
        std::thread([&] { lockedElsewhere = data.lock(true); }).join();
        EXPECT_FALSE(lockedElsewhere) << "a thread without the context cannot read the texture";
        ASSERT_TRUE(data.lock(true));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                EXPECT_EQ(pattern(x, y), *data.pixelAddress(x, y)) << x << "," << y;
        data.unlock();
        EXPECT_TRUE(c.holdsPixels(data)) << "a picture locked again keeps its pixels";
    }
}

// Leaving out what opaque pictures hide must not change one pixel, through
// either renderer: covers of every kind, over sprites hidden, partly hidden
// and shown through.
TEST_F(RendererD3DTest, ACoveredSceneIsTheSameWithAndWithoutHiddenBatches)
{
    for (Renderer* renderer : {static_cast<Renderer*>(&gl()), static_cast<Renderer*>(&dx())}) {
        SCOPED_TRACE(renderer == &dx() ? "Direct3D" : "OpenGL");
        const auto judged = [&](int width, int height, std::uint32_t argb) {
            auto image = solid(*renderer, width, height, argb);
            // Stripes, so that a picture drawn a pixel astray shows.
            for (int x = 0; x < width; x += 3)
                EXPECT_TRUE(ImageFrame::fillPixels(*image->frame(0), x, 0, 1, height, argb ^ 0x00FFFFFFu));
            image->frame(0)->scanOpaque();
            return image;
        };
        auto sprite = judged(10, 10, 0xFFFF0000u);
        auto wall = judged(30, 30, 0xFF406080u);
        auto holed = judged(20, 20, 0xFF20A020u);
        ASSERT_TRUE(ImageFrame::fillPixels(*holed->frame(0), 5, 5, 2, 2, 0x00000000u));
        holed->frame(0)->scanOpaque();
        Graphics& graphics = *renderer->mainGraphics();
        // Both frames are drawn whole: the second, the same as the first,
        // would otherwise leave the kept picture as it is.
        graphics.setDamageRegions(false);
        const auto scene = [&](bool culling) {
            graphics.setHiddenCulling(culling);
            return frame(*renderer, 0xFF102030u, [&](Graphics& g) {
                const auto draw = [&](const std::shared_ptr<Image>& image, RectF rect, float alpha = 1.0f) {
                    g.setAlpha(alpha);
                    g.setFrameImage(image->frame(0));
                    g.setQuadRect(rect);
                    g.draw();
                };
                for (float x : {2.0f, 14.0f, 40.0f})
                    for (float y : {2.0f, 14.0f, 40.0f})
                        draw(sprite, {x, y, 10.0f, 10.0f});
                draw(wall, {0.0f, 0.0f, 30.0f, 30.0f});
                draw(wall, {36.5f, 36.5f, 27.5f, 20.0f});
                draw(wall, {38.0f, 0.0f, 26.0f, 30.0f}, 0.5f);
                g.pushClip(Quad(RectF{0.0f, 36.0f, 30.0f, 8.0f}));
                draw(wall, {0.0f, 36.0f, 30.0f, 28.0f});
                g.popClip();
                draw(holed, {36.0f, 36.0f, 20.0f, 20.0f});
                g.setAlpha(1.0f);
            });
        };
        const testing_support::Picture culled = scene(true);
        const std::uint32_t hidden = graphics.hiddenBatches();
        const testing_support::Picture whole = scene(false);
        graphics.setHiddenCulling(true);
        graphics.setDamageRegions(true);
        EXPECT_EQ(5u, hidden);
        ASSERT_EQ(whole.pixels.size(), culled.pixels.size());
        int differing = 0;
        for (std::size_t i = 0; i < whole.pixels.size(); ++i)
            differing += whole.pixels[i] == culled.pixels[i] ? 0 : 1;
        EXPECT_EQ(0, differing);
    }
}

// Drawing opaque pictures and fills without blending must not change one
// pixel, through either renderer, on the screen and in an image with alpha:
// pictures cut from a sheet whose neighbours are transparent, drawn one to
// one, between pixels, scaled, turned, clipped and tinted; whole textures
// scaled; fills opaque and translucent.
TEST_F(RendererD3DTest, OpaqueDrawsAreTheSameWithAndWithoutBlending)
{
    for (Renderer* renderer : {static_cast<Renderer*>(&gl()), static_cast<Renderer*>(&dx())}) {
        SCOPED_TRACE(renderer == &dx() ? "Direct3D" : "OpenGL");
        // Stripes, so that a picture drawn a pixel astray shows.
        const auto stripe = [](const ImageFrame& frame, std::uint32_t argb) {
            EXPECT_TRUE(ImageFrame::fillPixels(frame, 0, 0, frame.width(), frame.height(), argb));
            for (int x = 0; x < frame.width(); x += 3)
                EXPECT_TRUE(ImageFrame::fillPixels(frame, x, 0, 1, frame.height(), argb ^ 0x00FFFFFFu));
        };
        auto sheet = solid(*renderer, 32, 32, 0x00FF00FFu);
        auto cut = std::make_shared<ImageFrame>(sheet->frame(0)->imageData(), 4, 4, 12, 10);
        stripe(*cut, 0xFFE08020u);
        cut->scanOpaque();
        auto tile = solid(*renderer, 16, 16, 0);
        stripe(*tile->frame(0), 0xFF2060C0u);
        tile->frame(0)->scanOpaque();
        ASSERT_TRUE(cut->isOpaque());
        ASSERT_TRUE(tile->frame(0)->isOpaque());

        const auto draw = [](Graphics& g, const std::shared_ptr<ImageFrame>& frame, RectF rect) {
            g.setFrameImage(frame);
            g.setQuadRect(rect);
            g.draw();
        };
        const auto scene = [&](Graphics& g) {
            draw(g, cut, {2.0f, 2.0f, 12.0f, 10.0f});
            draw(g, cut, {17.5f, 2.0f, 12.0f, 10.0f});
            draw(g, cut, {2.0f, 14.0f, 18.0f, 15.0f});
            draw(g, tile->frame(0), {34.0f, 2.0f, 16.0f, 16.0f});
            draw(g, tile->frame(0), {40.3f, 20.7f, 21.0f, 23.0f});
            g.pushClip(Quad(RectF{2.0f, 34.0f, 9.0f, 7.0f}));
            draw(g, tile->frame(0), {0.0f, 30.0f, 16.0f, 16.0f});
            g.popClip();
            g.setColor32(0xFFFFA040u);
            draw(g, cut, {20.0f, 34.0f, 12.0f, 10.0f});
            g.setColor32(0xFFFFFFFFu);
            g.setRotation(0.3f);
            draw(g, cut, {2.0f, 48.0f, 12.0f, 10.0f});
            g.setRotation(0.0f);
            g.setFrameImage(nullptr);
            g.setColor32(0xFF30C050u);
            g.drawRect({50.0f, 46.0f, 10.0f, 6.0f});
            g.setColor32(0x8030C050u);
            g.drawRect({50.0f, 54.0f, 10.0f, 6.0f});
            g.setColor32(0xFFFFFFFFu);
        };
        Graphics& graphics = *renderer->mainGraphics();
        const auto onScreen = [&](bool unblended) {
            graphics.setOpaqueUnblended(unblended);
            return frame(*renderer, 0xFF102030u, scene);
        };
        // The sheet's transparent neighbours show only where they are mixed in.
        const auto inImage = [&](bool unblended) {
            return drawnInImage(*renderer, [&](Graphics& g) {
                g.setOpaqueUnblended(unblended);
                scene(g);
            });
        };
        EXPECT_EQ(0u, testing_support::differingPixels(onScreen(false), onScreen(true)));
        EXPECT_EQ(0u, testing_support::differingPixels(inImage(false), inImage(true)));
        graphics.setOpaqueUnblended(true);
    }
}

TEST_F(RendererD3DTest, ALostDeviceSkipsFramesAndComesBackWithTheSamePictures)
{
    auto managed = solid(dx(), 8, 8, 0xFF00FF00u);
    auto target = dx().createRenderImage("target", 8, 8, false);
    ASSERT_TRUE(target->frame(0));
    auto targetGraphics = std::dynamic_pointer_cast<iRenderTarget>(target->frame(0)->imageData())->createGraphics();
    targetGraphics->beginFrame();
    targetGraphics->setColor32(0xFFFF00FFu);
    targetGraphics->clear();
    ASSERT_TRUE(targetGraphics->endFrame());

    device().loseDevice(false);
    Graphics& graphics = *dx().mainGraphics();
    graphics.beginFrame();
    EXPECT_TRUE(dx().isDeviceLost());
    graphics.endFrame();
    // Another program still has the screen: nothing to restore yet.
    EXPECT_EQ(Renderer::kReinitFailed, dx().restoreDevice());
    EXPECT_TRUE(dx().isDeviceLost());
    device().allowReset();
    ASSERT_EQ(Renderer::kNone, dx().restoreDevice());
    EXPECT_FALSE(dx().isDeviceLost());

    // The render target was released with the device and comes back from
    // its copy; the managed texture never left.
    const testing_support::Picture picture = frame(dx(), 0xFF000000u, [&](Graphics& g) {
        g.setFrameImage(target->frame(0));
        g.setQuadRect({0.0f, 0.0f, 8.0f, 8.0f});
        g.draw();
        g.setFrameImage(managed->frame(0));
        g.setQuadRect({16.0f, 0.0f, 8.0f, 8.0f});
        g.draw();
    });
    EXPECT_TRUE(near(0xFFFF00FFu, picture.at(4, 4)));
    EXPECT_TRUE(near(0xFF00FF00u, picture.at(20, 4)));
}

// The image manager lets an idle image buffer go even while it is the
// picture the device draws from (it counts a use only when the picture
// changes); what is drawn into it afterwards must show, not the picture the
// device was given before.
TEST_F(RendererD3DTest, AnImageBufferLetGoWhileBoundShowsWhatIsDrawnIntoItNext)
{
    auto buffer = dx().createImageBuffer("bound", 8, 8, true, false);
    ASSERT_TRUE(buffer);
    auto target = std::dynamic_pointer_cast<iRenderTarget>(buffer)->createGraphics();
    const auto fill = [&](std::uint32_t argb) {
        target->beginFrame();
        target->setColor32(argb);
        target->clear();
        ASSERT_TRUE(target->endFrame());
    };
    fill(0xFFFF0000u);
    EXPECT_TRUE(near(0xFFFF0000u, shownMiddle(buffer)));
    buffer->release();
    fill(0xFF0000FFu);
    EXPECT_TRUE(near(0xFF0000FFu, shownMiddle(buffer)));
}

// An image buffer's pixels are locked in its copy in system memory: what a
// writable lock wrote is what the buffer shows when drawn; a read-only lock
// sends nothing to the device.
TEST_F(RendererD3DTest, PixelsWrittenIntoAnImageBufferShowWhenItIsDrawn)
{
    auto buffer = dx().createImageBuffer("pixels", 8, 8, true, false);
    ASSERT_TRUE(buffer);
    const auto write = [&](bool readOnly, std::uint32_t argb) {
        ASSERT_TRUE(buffer->lock(readOnly));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                *buffer->pixelAddress(x, y) = argb;
        EXPECT_TRUE(buffer->unlock());
    };
    write(false, 0xFF00FF00u);
    EXPECT_TRUE(near(0xFF00FF00u, shownMiddle(buffer)));
    write(true, 0xFF0000FFu);
    EXPECT_TRUE(near(0xFF00FF00u, shownMiddle(buffer))) << "a read-only lock uploaded its pixels";
}

TEST_F(RendererD3DTest, FramesDrawnInPartsMatchFramesDrawnWhole)
{
    testing_support::MovingScene scene([&](std::uint32_t argb) { return solid(dx(), 8, 8, argb); });
    Graphics& graphics = *dx().mainGraphics();
    const auto draw = [&] { return frame(dx(), 0xFF000000u, [&](Graphics& g) { scene.draw(g); }); };
    int drawnInParts = 0;
    for (int f = 0; f < 16; ++f) {
        SCOPED_TRACE(::testing::Message() << "frame " << f);
        ASSERT_TRUE(scene.moveTo(f));
        graphics.setDamageRegions(true);
        const testing_support::Picture parts = draw();
        drawnInParts += graphics.drawnShare() < 1.0f ? 1 : 0;
        graphics.setDamageRegions(false);
        const testing_support::Picture whole = draw();
        EXPECT_EQ(1.0f, graphics.drawnShare());
        EXPECT_EQ(0u, testing_support::differingPixels(whole, parts));
    }
    graphics.setDamageRegions(true);
    // The frames that moved little were drawn in parts.
    EXPECT_GE(drawnInParts, 10);
}

TEST_F(RendererD3DTest, FramesWithBatchesCutToWhatShowsMatchFramesDrawnWhole)
{
    testing_support::ScrollingScenery scene([&](int w, int h, std::uint32_t argb) { return solid(dx(), w, h, argb); });
    Graphics& graphics = *dx().mainGraphics();
    const auto draw = [&](int f) { return frame(dx(), 0xFF000000u, [&](Graphics& g) { scene.draw(g, f); }); };
    double cut = 0.0;
    for (int f = 0; f < testing_support::ScrollingScenery::kFrames; ++f) {
        SCOPED_TRACE(::testing::Message() << "frame " << f);
        graphics.setHiddenCulling(true);
        graphics.setDamageRegions(true);
        const testing_support::Picture parts = draw(f);
        cut += graphics.hiddenPixels();
        graphics.setHiddenCulling(false);
        graphics.setDamageRegions(false);
        EXPECT_EQ(0u, testing_support::differingPixels(draw(f), parts));
    }
    graphics.setHiddenCulling(true);
    graphics.setDamageRegions(true);
    // Most of the sky and hills under the ground was cut off in every frame
    // (the tiles' edges may filter with what lies beside them).
    EXPECT_GE(cut, testing_support::ScrollingScenery::kFrames * 64.0 * 14.0);
}

TEST_F(RendererD3DTest, AResetRefusedWhileTheProgramHoldsDeviceObjects)
{
    std::shared_ptr<platform::d3d9::VertexBuffer> held;
    ASSERT_EQ(platform::d3d9::kOk, device().createVertexBuffer(64, 0, platform::d3d9::Pool::Default, held));
    EXPECT_EQ(Renderer::kReinitFailed, dx().restoreDevice());
    held.reset();
    EXPECT_EQ(Renderer::kNone, dx().restoreDevice());
}

} // namespace

namespace {

TEST(RendererD3DFullScreen, AWideGameIsLetterBoxedWithBlackBars)
{
    if (!testing_support::sharedDisplay())
        GTEST_SKIP() << "no X display";
    const platform::DisplayMode desktop = platform::desktopMode(0);
    if (desktop.width != 1280 || desktop.height != 1024)
        GTEST_SKIP() << "needs a 1280 x 1024 screen";
    // 1000 x 400 on 1280 x 1024: one scale of 0.78125 game units a pixel,
    // the picture 200 units (256 pixels) below the top, bars above and below.
    auto window = GameWindowWin32::createFromManifest("letterbox", 1000, 400, true, nullptr);
    window->setFullscreen(true);
    auto renderer = std::make_shared<RendererD3D>(std::make_shared<ImageManager>(), window, nullptr);
    ASSERT_EQ(Renderer::kNone, renderer->init());
    EXPECT_EQ(1280, renderer->chosenMode().width);
    EXPECT_FLOAT_EQ(0.78125f, renderer->scaleX());
    EXPECT_FLOAT_EQ(200.0f, renderer->offsetY());
    EXPECT_FLOAT_EQ(200.0f, window->offsetY);

    Graphics& graphics = *renderer->mainGraphics();
    graphics.beginFrame();
    graphics.setColor32(0xFFFFFFFFu);
    graphics.clear();
    graphics.setColor32(0xFFFF0000u);
    graphics.drawRect({0.0f, 0.0f, 10.0f, 10.0f});
    ASSERT_TRUE(graphics.endFrame());
    auto picture = renderer->backBuffer();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(near(0xFF000000u, pixelOf(*picture, 640, 100) | 0xFF000000u));
    EXPECT_TRUE(near(0xFF000000u, pixelOf(*picture, 640, 255) | 0xFF000000u));
    EXPECT_TRUE(near(0xFFFFFFFFu, pixelOf(*picture, 640, 256) | 0xFF000000u));
    EXPECT_TRUE(near(0xFFFF0000u, pixelOf(*picture, 5, 262) | 0xFF000000u));
    EXPECT_TRUE(near(0xFFFFFFFFu, pixelOf(*picture, 640, 767) | 0xFF000000u));
    EXPECT_TRUE(near(0xFF000000u, pixelOf(*picture, 640, 768) | 0xFF000000u));
    picture.reset();
    renderer.reset();
    window->destroyWindow();
}

} // namespace
