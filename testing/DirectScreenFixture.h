/*
 * Lets tests draw through one long-lived frame and get the result back as a Picture. Suite setup
 * makes the frame and notes in created whether that worked; SetUp then skips without a display,
 * fails without a created frame, and otherwise fetches the graphics that TearDown releases.
 * paint() clears, draws and reads back in one call, so a picture starts from black whatever an
 * earlier paint left.
 */
#pragma once
// An 800 x 600 frame of the older engine on the shared X display, drawing
// through its Direct3D graphics, for one test program: making the window
// and device takes long.
#include "oldengine/window/Cursor.h"
#include "oldengine/lang/Object.h"
#include "oldengine/window/Frame.h"
#include "oldengine/window/GraphicsWWinDX.h"
#include "platform/d3d9/GlDevice.h"
#include "testing/GoldenImage.h"
#include "testing/SharedDisplay.h"

#include <gtest/gtest.h>

namespace testing_support {

class DirectScreenTest : public ::testing::Test {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

protected:
    static void SetUpTestSuite()
    {
        // Runs for each derived suite, but frame is static, so later suites reuse the first
        // window, even one whose create failed.
        if (!sharedDisplay() || frame)
            return;
        window::Cursor::initCursors();
        frame = new window::Frame;
        frame->m_clientWidth = kWidth;
        frame->m_clientHeight = kHeight;
        created = frame->create(nullptr, util::RectangleNM(0, 0, kWidth, kHeight));
        if (created)
            frame->setVisible(true);
    }
    void SetUp() override
    {
        if (!sharedDisplay())
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(created);
        graphics = static_cast<window::GraphicsWWinDX*>(frame->getGraphics());
        ASSERT_NE(nullptr, graphics->device());
    }
    void TearDown() override { lang::release(graphics); }

    // One paint of draw's drawing over black; the back buffer afterwards.
    template <class Draw>
    Picture paint(Draw draw)
    {
        window::Graphics* context = graphics->create();
        EXPECT_NE(nullptr, context);
        context->fillRect(0, 0, kWidth, kHeight, 0xFF000000u);
        draw(*graphics);
        Picture picture;
        picture.width = kWidth;
        picture.height = kHeight;
        picture.pixels.resize(size_t(kWidth) * kHeight);
        graphics->getBackBuffer(0, 0, kWidth, kHeight, picture.pixels.data());
        // Alpha is forced to opaque because the golden comparison looks at all four channels, and
        // only the colours should count.
        for (uint32_t& p : picture.pixels)
            p |= 0xFF000000u;
        context->dispose();
        context->release();
        return picture;
    }

    static platform::d3d9::GlDevice& device(window::GraphicsWWinDX& g)
    {
        // Throws std::bad_cast when the device is not a GlDevice.
        return dynamic_cast<platform::d3d9::GlDevice&>(*g.device());
    }

    static inline window::Frame* frame = nullptr;
    static inline bool created = false;
    window::GraphicsWWinDX* graphics = nullptr;
};

} // namespace testing_support
