#pragma once
// One OpenGL window and renderer for a test program on the shared X display
// (Xvfb with Mesa in the test run), and helpers to read back what it drew.
#include "engine/media/Graphics.h"
#include "engine/media/ImageManager.h"
#include "engine/media/opengl/RendererOpenGL.h"
#include "platform/window/Window.h"
#include "testing/GoldenImage.h"
#include "testing/SharedDisplay.h"

#include <gtest/gtest.h>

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

    static inline platform::Window* window = nullptr;
    static inline std::shared_ptr<RendererOpenGL>* renderer = nullptr;
    static inline int initCode = Renderer::kUnknown;
};

inline std::uint32_t pixelOf(ImageData& data, int x, int y)
{
    EXPECT_TRUE(data.lock(true));
    const std::uint32_t value = *data.pixelAddress(x, y);
    data.unlock();
    return value;
}

} // namespace testing_support
