// What the device's presents put in the window, read from the X server:
// a present of a small change shows the window what a whole present does.
#include "platform/d3d9/Direct3D.h"
#include "platform/d3d9/GlDevice.h"
#include "platform/gl/GlContext.h"
#include "platform/window/Window.h"
#include "testing/SharedDisplay.h"
#include "testing/WindowPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <vector>

using platform::d3d9::Rect;
using testing_support::Picture;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

struct Fill {
    Rect area;
    std::uint32_t argb;
};

// Frames of small changes: blocks, lines and single pixels of strong
// colours, some at the picture's edges, where a scaled picture's filter
// carries them furthest.
std::vector<std::vector<Fill>> smallChanges()
{
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    std::vector<std::vector<Fill>> frames(10);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const int fills = 1 + int(next(3));
        for (int i = 0; i < fills; ++i) {
            const int width = 1 + int(next(10)), height = 1 + int(next(10));
            int x = int(next(kWidth - width + 1)), y = int(next(kHeight - height + 1));
            if (f % 4 == 1)
                x = 0;
            if (f % 4 == 3)
                y = kHeight - height;
            frames[f].push_back({{x, y, x + width, y + height}, 0xFF000000u | next(0x1000000u)});
        }
    }
    frames.push_back({}); // a frame where nothing changed
    return frames;
}

Rect boundsOf(const std::vector<Fill>& fills)
{
    if (fills.empty())
        return {};
    Rect box = fills.front().area;
    for (const Fill& fill : fills) {
        box.left = std::min(box.left, fill.area.left);
        box.top = std::min(box.top, fill.area.top);
        box.right = std::max(box.right, fill.area.right);
        box.bottom = std::max(box.bottom, fill.area.bottom);
    }
    return box;
}

::testing::AssertionResult samePixels(const Picture& shown, const Picture& expected)
{
    if (shown.width != expected.width || shown.height != expected.height || shown.pixels.empty())
        return ::testing::AssertionFailure() << "shown " << shown.width << "x" << shown.height << ", expected "
                                             << expected.width << "x" << expected.height;
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < shown.pixels.size(); ++i)
        if (shown.pixels[i] != expected.pixels[i] && differing++ == 0)
            first = i;
    if (differing == 0)
        return ::testing::AssertionSuccess();
    std::ostringstream text;
    text << differing << " pixels differ, first at (" << first % std::size_t(shown.width) << ", "
         << first / std::size_t(shown.width) << "): shown " << std::hex << shown.pixels[first] << ", whole "
         << expected.pixels[first];
    return ::testing::AssertionFailure() << text.str();
}

// A window at the screen's corner and a device drawing a picture of
// kWidth x kHeight into it, as the older engine makes it: the back buffer
// kept, no wait for the display's refresh.
class PresentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::sharedDisplay())
            GTEST_SKIP() << "no X display";
        platform::WindowOptions options;
        options.title = "present";
        options.x = 0;
        options.y = 0;
        options.width = kWidth;
        options.height = kHeight;
        window = platform::Window::create(options);
        ASSERT_TRUE(window);
        library = platform::d3d9::loadLibrary();
        ASSERT_TRUE(library);
        direct3D = library->create(platform::d3d9::kSdkVersion);
        ASSERT_TRUE(direct3D);
        parameters.backBufferWidth = kWidth;
        parameters.backBufferHeight = kHeight;
        parameters.backBufferFormat = platform::d3d9::Format::A8R8G8B8;
        parameters.swapEffect = platform::d3d9::SwapEffect::Copy;
        parameters.deviceWindow = window.get();
        parameters.presentationInterval = platform::d3d9::PresentInterval::Immediate;
        std::unique_ptr<platform::d3d9::Device> made;
        ASSERT_EQ(platform::d3d9::kOk, direct3D->createDevice(0, platform::d3d9::DeviceType::Hal, window.get(), 0,
                                                               parameters, made));
        device.reset(dynamic_cast<platform::d3d9::GlDevice*>(made.release()));
        ASSERT_TRUE(device);
        ASSERT_EQ(platform::d3d9::kOk, device->getBackBuffer(backBuffer));
    }
    void TearDown() override
    {
        platform::GlContext::allowShowingParts(true);
        backBuffer.reset();
        device.reset();
    }

    void resize(int width, int height)
    {
        platform::WindowOptions options = window->options();
        options.width = width;
        options.height = height;
        ASSERT_TRUE(window->reconfigure(options));
    }
    void fill(const Rect& area, std::uint32_t argb)
    {
        ASSERT_EQ(platform::d3d9::kOk, device->colorFill(*backBuffer, &area, argb));
    }
    // A picture of coloured bands, a line and a dot: edges everywhere for a
    // scaled picture's filter to blend.
    void drawStart()
    {
        fill({0, 0, kWidth, kHeight}, 0xFF204060u);
        for (int band = 0; band < 8; ++band)
            fill({band * 20, 0, band * 20 + 10, kHeight}, 0xFF000000u | std::uint32_t(band * 0x1F2F3F));
        fill({0, kHeight / 2, kWidth, kHeight / 2 + 1}, 0xFFFFFFFFu);
        fill({kWidth - 1, 0, kWidth, 1}, 0xFFFF0000u);
    }
    Picture shown() { return testing_support::windowPixels(*window); }

    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::d3d9::Library> library;
    std::unique_ptr<platform::d3d9::Direct3D> direct3D;
    platform::d3d9::PresentParameters parameters;
    std::unique_ptr<platform::d3d9::GlDevice> device;
    std::shared_ptr<platform::d3d9::Surface> backBuffer;
};

TEST_F(PresentTest, PresentsOfSmallChangesShowWhatWholePresentsShow)
{
    struct Case {
        const char* name;
        int width, height;
    };
    // One to one; scaled between bars at the sides; scaled more than
    // fivefold between bars at the top and bottom, where the filter reaches
    // furthest.
    const Case cases[] = {{"one to one", kWidth, kHeight}, {"scaled", 250, 150}, {"scaled far", 1000, 850}};
    const std::vector<std::vector<Fill>> frames = smallChanges();
    for (const Case& c : cases) {
        resize(c.width, c.height);
        const auto play = [&](bool partly) {
            drawStart();
            EXPECT_EQ(platform::d3d9::kOk, device->present());
            std::vector<Picture> pictures;
            for (const std::vector<Fill>& frame : frames) {
                for (const Fill& each : frame)
                    fill(each.area, each.argb);
                const Rect changed = boundsOf(frame);
                EXPECT_EQ(platform::d3d9::kOk, device->present(partly ? &changed : nullptr));
                pictures.push_back(shown());
            }
            return pictures;
        };
        const std::vector<Picture> parts = play(true);
        const std::vector<Picture> wholes = play(false);
        ASSERT_EQ(wholes.size(), parts.size());
        ASSERT_EQ(c.width, wholes.front().width) << c.name;
        for (std::size_t f = 0; f < parts.size(); ++f)
            EXPECT_TRUE(samePixels(parts[f], wholes[f])) << c.name << ", frame " << f;
    }
}

// Where the window's back buffer may no longer hold the last picture, or
// the driver cannot show a part, a present shows the whole picture
// whatever the program says changed.
TEST_F(PresentTest, PresentsAreWholeWhereThePartsCannotBeTrusted)
{
    struct Case {
        const char* name;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"after a reset",
         [this] {
             backBuffer.reset();
             device->loseDevice(true);
             ASSERT_EQ(platform::d3d9::kOk, device->reset(parameters));
             ASSERT_EQ(platform::d3d9::kOk, device->getBackBuffer(backBuffer));
         }},
        {"after the window's size changed", [this] { resize(250, 150); }},
        {"where the driver cannot show a part", [] { platform::GlContext::allowShowingParts(false); }},
    };
    const Rect dot{5, 5, 6, 6};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resize(kWidth, kHeight);
        platform::GlContext::allowShowingParts(true);
        drawStart();
        ASSERT_EQ(platform::d3d9::kOk, device->present());
        fill(dot, 0xFFFFFFFFu);
        ASSERT_EQ(platform::d3d9::kOk, device->present(&dot));
        c.before();
        fill({0, 0, kWidth, kHeight}, 0xFF30C050u);
        ASSERT_EQ(platform::d3d9::kOk, device->present(&dot));
        Picture green{kWidth, kHeight, std::vector<std::uint32_t>(std::size_t(kWidth) * kHeight, 0xFF30C050u)};
        EXPECT_TRUE(testing_support::showsPicture(shown(), green, 1));
    }
}

} // namespace
