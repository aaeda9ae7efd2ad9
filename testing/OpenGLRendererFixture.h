#pragma once
// One OpenGL window and renderer for a test program on the shared X display
// (Xvfb with Mesa in the test run), and helpers to read back what it drew.
#include "engine/media/Graphics.h"
#include "engine/media/ImageFrame.h"
#include "engine/media/ImageManager.h"
#include "engine/media/RenderTarget.h"
#include "engine/media/opengl/RendererOpenGL.h"
#include "platform/window/Window.h"
#include "testing/GoldenImage.h"
#include "testing/SharedDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace testing_support {

using namespace Vantor;

constexpr int kSize = 64;

inline int channelOf(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFFu); }

inline ::testing::AssertionResult near(std::uint32_t expected, std::uint32_t actual, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8) {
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
        if (!testing_support::sharedDisplay() || window)
            return;
        platform::WindowOptions options;
        options.title = "RendererOpenGL";
        options.width = kSize;
        options.height = kSize;
        window = platform::Window::create(options).release();
        if (!window)
            return;
        renderer = new std::shared_ptr<RendererOpenGL>(std::make_shared<RendererOpenGL>(
            std::make_shared<ImageManager>(), [] { return window; }, kSize, kSize));
        initCode = (*renderer)->init();
    }
    void SetUp() override
    {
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
        graphics.setColor32(background);
        graphics.clear();
        draw(graphics);
        graphics.endFrame();
    }

    // What draw puts into a new image buffer of the renderer (kSize square,
    // first filled with a translucent colour so that what blending leaves
    // of it shows), read back whole; empty when no buffer could be made.
    template <class Draw>
    static Picture drawnInImage(Renderer& renderer, Draw draw)
    {
        // The OpenGL renderer makes its image buffers in whatever context
        // is current: its own, once it has begun a frame.
        gl().beginFrame();
        gl().endFrame();
        Picture picture;
        auto buffer = renderer.createImageBuffer("drawn", kSize, kSize, true, false);
        EXPECT_TRUE(buffer && ImageFrame::fillPixels(ImageFrame(buffer), 0, 0, kSize, kSize, 0x40204060u));
        if (!buffer)
            return picture;
        auto graphics = std::dynamic_pointer_cast<iRenderTarget>(buffer)->createGraphics();
        graphics->beginFrame();
        graphics->setColor32(0xFFFFFFFFu);
        draw(*graphics);
        EXPECT_TRUE(graphics->endFrame());
        EXPECT_TRUE(buffer->lock(true));
        picture.width = picture.height = kSize;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                picture.pixels.push_back(*buffer->pixelAddress(x, y));
        buffer->unlock();
        return picture;
    }

    static inline platform::Window* window = nullptr;
    static inline std::shared_ptr<RendererOpenGL>* renderer = nullptr;
    static inline int initCode = Renderer::kUnknown;
};

// Pixels that differ between two pictures of one size; all of the larger
// when their sizes differ.
inline std::size_t differingPixels(const Picture& a, const Picture& b)
{
    if (a.pixels.size() != b.pixels.size())
        return std::max(a.pixels.size(), b.pixels.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        differing += a.pixels[i] == b.pixels[i] ? 0 : 1;
    return differing;
}

inline std::uint32_t pixelOf(ImageData& data, int x, int y)
{
    EXPECT_TRUE(data.lock(true));
    const std::uint32_t value = *data.pixelAddress(x, y);
    data.unlock();
    return value;
}

} // namespace testing_support
