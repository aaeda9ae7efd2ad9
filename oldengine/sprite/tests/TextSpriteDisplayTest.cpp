// Text sprites on the Direct3D screen graphics, which has no string calls:
// it shows a text only through the image the sprite renders of it.
#include "oldengine/sprite/TextSprite.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Font.h"
#include "oldengine/window/Frame.h"
#include "oldengine/window/Graphics.h"
#include "testing/SharedDisplay.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t kTextScreenWidth = 200, kTextScreenHeight = 60;

class TextSpriteDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!testing_support::sharedDisplay() || frame)
            return;
        window::Cursor::initCursors();
        frame = new window::Frame;
        frame->m_clientWidth = kTextScreenWidth;
        frame->m_clientHeight = kTextScreenHeight;
        created = frame->create(nullptr, util::RectangleNM(0, 0, kTextScreenWidth, kTextScreenHeight));
        if (created)
            frame->setVisible(true);
    }
    void SetUp() override
    {
        if (!testing_support::sharedDisplay())
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(created);
        graphics = frame->getGraphics();
    }
    void TearDown() override
    {
        lang::release(graphics);
        font->release();
    }

    // The back buffer after the sprite is drawn over black.
    std::vector<uint32_t> shown(sprite::TextSprite& text)
    {
        std::vector<uint32_t> pixels(size_t(kTextScreenWidth) * kTextScreenHeight);
        window::Graphics* context = graphics->create();
        EXPECT_NE(nullptr, context);
        if (!context)
            return pixels;
        context->fillRect(0, 0, kTextScreenWidth, kTextScreenHeight, 0xFF000000u);
        text.draw(context);
        graphics->getBackBuffer(0, 0, kTextScreenWidth, kTextScreenHeight, pixels.data());
        context->dispose();
        context->release();
        return pixels;
    }

    static inline window::Frame* frame = nullptr;
    static inline bool created = false;
    window::Graphics* graphics = nullptr;
    window::Font* font = new window::Font("Arial", 1, 14, 0, 0, 0);
};

// A list fills its rows while they are hidden, then shows them: a row shown
// with no image stays blank, one with the image of an earlier text shows
// that text.
TEST_F(TextSpriteDisplay, TextSetWhileHiddenShowsOnceShown)
{
    const window::ColorWin32 white(0xFFFFFFFFu), black(0xFF000000u);
    for (const bool shownBefore : {false, true}) {
        SCOPED_TRACE(shownBefore);
        sprite::TextSprite text(font, white, black, false, false);
        text.setPosition(10, 40);
        if (shownBefore)
            text.setText("Il");
        text.setVisible(false);
        text.setText("Zoe 1:38.7");
        text.setVisible(true);
        const std::vector<uint32_t> pixels = shown(text);
        const util::RectangleNM& bounds = text.getBounds();
        int32_t lit = 0, litRight = 0;
        for (int32_t y = 0; y < kTextScreenHeight; ++y)
            for (int32_t x = 0; x < kTextScreenWidth; ++x) {
                if ((pixels[size_t(y * kTextScreenWidth + x)] & 0xFFu) < 0x80u)
                    continue;
                EXPECT_TRUE(bounds.contains(x, y)) << x << "," << y;
                ++lit;
                // The earlier "Il" would end in the left quarter.
                litRight += x > bounds.x + bounds.width / 2;
            }
        EXPECT_GT(lit, 60);
        EXPECT_GT(litRight, 20);
    }
}

} // namespace
