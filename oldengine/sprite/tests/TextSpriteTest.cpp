/*
 * Checks how a text sprite measures its text, renders it into an image and draws it, and how a
 * rectangle sprite fills its area. The text tests set a text and then look at the sprite's bounds,
 * at glyphImage or at the pixels of a software screen. They share a font and two colours from the
 * fixture, while each test makes its own sprites on the stack. Expected sizes come from the font's
 * own metrics, so they do not depend on which font the system supplies.
 */
#include "oldengine/sprite/TextSprite.h"
#include "oldengine/sprite/RectSprite.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"
#include "oldengine/window/Font.h"
#include "oldengine/window/FontMetrics.h"
#include "testing/SoftwareScreenGraphics.h"

#include <gtest/gtest.h>

using sprite::RectSprite;
using sprite::TextSprite;

namespace {

class TextSpriteTest : public ::testing::Test {
protected:
    ~TextSpriteTest() override { font->release(); }

    window::Font* font = new window::Font("Arial", 0, 20, 0, 0, 0);
    window::ColorWin32 white{0xFFFFFFFFu}, black{0xFF000000u};
};

TEST_F(TextSpriteTest, MeasuresTheTextWithAMarginAndStandsOnItsBottomEdge)
{
    TextSprite sprite(font, white, black, false, false);
    // Without a text the sprite has no width and does not count as showing, even though nothing
    // has hidden it.
    EXPECT_EQ(sprite.width(), 0);
    EXPECT_FALSE(sprite.isShowing());
    sprite.setPosition(50, 80);
    sprite.setText("Hello");
    window::FontMetrics* metrics = font->getFontMetrics();
    // The margin adds 4 pixels to the measured width and 2 to the line height.
    EXPECT_EQ(sprite.width(), metrics->stringWidth(lang::String("Hello")) + 4);
    EXPECT_EQ(sprite.height(), metrics->getHeight() + 2);
    // The anchor stands 2 pixels above the bottom edge.
    EXPECT_EQ(sprite.y(), 80);
    EXPECT_EQ(sprite.bottom(), 82);
    // With justification 2 the anchor's x is the right edge, so the sprite now ends at 50 where it
    // used to begin.
    sprite.setJustification(2);
    EXPECT_EQ(sprite.right(), 50);
    metrics->release();
}

TEST_F(TextSpriteTest, RendersTheGlyphsIntoAnImageOfTheTextColour)
{
    TextSprite sprite(font, window::ColorWin32(0xFF3366CCu), black, false, false);
    sprite.setText("Il");
    ASSERT_NE(sprite.glyphImage, nullptr);
    window::ImageBase* image = sprite.glyphImage;
    EXPECT_EQ(image->width, sprite.width());
    EXPECT_EQ(image->height, sprite.height());
    int32_t opaque = 0, clear = 0;
    for (int32_t i = 0; i < image->width * image->height; ++i) {
        const uint32_t pixel = image->getData()[i];
        // Clear pixels carry the text colour too; only alpha holds the shape of the glyphs.
        EXPECT_EQ(pixel & 0x00FFFFFFu, 0x3366CCu);
        // Each comparison adds 0 or 1. Partly covered edge pixels are counted in neither sum.
        opaque += pixel >> 24 == 255;
        clear += pixel >> 24 == 0;
    }
    EXPECT_GT(opaque, 10);
    EXPECT_GT(clear, opaque);
    // The same size reuses the image.
    sprite.setText("lI");
    EXPECT_EQ(sprite.glyphImage, image);
    // New colours are rendered at once.
    sprite.setColors(window::ColorWin32(0xFF10E020u), black);
    // One pixel is enough here, because the colour is in all of them, covered or not.
    EXPECT_EQ(sprite.glyphImage->getData()[0] & 0x00FFFFFFu, 0x10E020u);
    sprite.unloadImage();
    EXPECT_EQ(sprite.glyphImage, nullptr);
    sprite.reloadImage();
    EXPECT_NE(sprite.glyphImage, nullptr);
}

TEST_F(TextSpriteTest, ScaledImagesAreCutOnBothAxesAndScaleZeroRendersNothing)
{
    TextSprite sprite(font, white, black, false, false);
    sprite.setScale(3.0, 4.0);
    sprite.setText("Wg"); // the glyphs reach far past the small image
    ASSERT_NE(sprite.glyphImage, nullptr);
    // The image has the sprite's size divided by the scale and cut to a whole number: a sprite 31
    // wide at scale 3 gets an image 10 wide.
    EXPECT_EQ(sprite.glyphImage->width, int32_t(sprite.width() / 3.0));
    EXPECT_EQ(sprite.glyphImage->height, int32_t(sprite.height() / 4.0));

    TextSprite flat(font, white, black, false, false);
    // A zero on one axis is enough to leave the sprite without an image.
    flat.setScale(0.0, 1.0);
    flat.setText("Wg");
    EXPECT_EQ(flat.glyphImage, nullptr);
    // A scale so small that the picture would outgrow any image makes none.
    TextSprite tiny(font, white, black, false, false);
    // Dividing by 1e-4 multiplies by 10,000, so even a 20 pixel side would ask for 200,000.
    tiny.setScale(1e-4, 1e-4);
    tiny.setText("Wg");
    EXPECT_EQ(tiny.glyphImage, nullptr);
    testing_support::SoftwareScreenGraphics screen(64, 32);
    // Two of these three have no image. Drawing them must simply return, so no pixels are
    // compared.
    flat.draw(&screen);
    sprite.draw(&screen);
    tiny.draw(&screen);
}

TEST_F(TextSpriteTest, BoxAndOutlineStayInsideTheBounds)
{
    for (const bool outlined : {false, true}) {
        SCOPED_TRACE(outlined);
        // Exactly one of outline and box is on in each round, both in the blue second colour.
        TextSprite sprite(font, white, window::ColorWin32(0xFF0000FFu), outlined, !outlined);
        sprite.setPosition(20, 40);
        sprite.setText("Hx");
        testing_support::SoftwareScreenGraphics screen(100, 60, 0xFF000000u);
        sprite.draw(&screen);
        const util::RectangleNM& bounds = sprite.getBounds();
        int32_t inside = 0;
        for (int32_t y = 0; y < screen.height(); ++y)
            for (int32_t x = 0; x < screen.width(); ++x) {
                // Anything that differs from the black background counts as painted, whether text,
                // outline or box.
                if (screen.pixels()[size_t(y * screen.width() + x)] == 0xFF000000u)
                    continue;
                EXPECT_TRUE(bounds.contains(x, y)) << x << "," << y;
                ++inside;
            }
        EXPECT_GT(inside, 20);
        // Text in the middle row, in the text colour over the shadow.
        EXPECT_EQ(screen.pixels()[size_t(bounds.y * screen.width() + bounds.x)], outlined ? 0xFF000000u : 0xFF0000FFu);
    }
}

TEST(RectSprite, FillsItsRectangleInTheColourTimesTheBalance)
{
    RectSprite rect;
    // The first four numbers place a 4 x 2 rectangle at (2, 3), so it covers columns 2 to 5 and
    // rows 3 to 4.
    lang::IntArray* numbers = sprite_test::numbers({2, 3, 4, 2, int32_t(0x80FF4020u), 1, 1});
    ASSERT_TRUE(rect.init(nullptr, numbers));
    numbers->release();
    EXPECT_TRUE(rect.flag);
    testing_support::SoftwareScreenGraphics screen(8, 8, 0xFF000000u);
    rect.setColorBalance(255, 64, 128, 255);
    rect.draw(&screen);
    // Alpha 0x80 x 255 / 128 = 255, red 255 x 64 / 128, green as it is, blue times 255 / 128.
    EXPECT_EQ(screen.pixels()[size_t(3 * 8 + 2)], 0xFF7F403Fu);
    // Column 6 and, in the next check, row 5 are the first ones outside, so both edges are
    // exclusive.
    EXPECT_EQ(screen.pixels()[size_t(3 * 8 + 6)], 0xFF000000u);
    EXPECT_EQ(screen.pixels()[size_t(5 * 8 + 2)], 0xFF000000u);
    RectSprite* copy = static_cast<RectSprite*>(rect.clone());
    EXPECT_EQ(copy->color, rect.color);
    EXPECT_EQ(copy->width(), 4);
    copy->release();
}

} // namespace
