/*
 * Checks a text sprite that draws from a bitmap font: measuring, justification, editing by keys,
 * wrapping, truncation, the blinking caret and drawing. The fixture gives its sprite a made-up
 * glyph strip and table, so tests only set a text and read back its size or content. An ordinary
 * glyph advances 6 pixels and a line is 8 high, and the expected sizes are built from these
 * numbers.
 */
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/tests/TextFixtures.h"
#include "testing/ArchiveFixture.h"
#include "testing/SoftwareScreenGraphics.h"

#include <gtest/gtest.h>

using sprite::NewFontSprite;
using sprite_test::BitmapFont;

namespace {

// 'f' reaches 2 pixels past its advance, 'j' starts a pixel left of the pen.
const std::map<int32_t, BitmapFont::Record> shapedGlyphs = {{'f', {(('f' - 32) * 6), 0, 7, 8, 0, 5}},
                                                            {'j', {(('j' - 32) * 6), 0, 5, 8, -1, 6}}};

class NewFontSpriteTest : public ::testing::Test {
protected:
    // Runs once both members are built. As font is declared before sprite, it is also destroyed
    // after it.
    NewFontSpriteTest() { sprite.setImages(font.strip, font.table); }

    // Passes a keyTyped event straight to keyInput, without a window or focus. A maxLength of 0
    // sets no limit.
    void type(int32_t key, int32_t maxLength = 0, bool filtered = false)
    {
        window::Event event(nullptr, nullptr, window::Event::keyTyped);
        event.key = key;
        sprite.keyInput(&event, maxLength, filtered);
    }
    // Copies the characters, so that EXPECT_EQ compares contents and the result does not depend on
    // what getText returned.
    std::string text() const { return sprite.getText().c_str(); }

    BitmapFont font{shapedGlyphs};
    NewFontSprite sprite;
};

TEST_F(NewFontSpriteTest, MeasuresAdvancesBearingsOverhangKerningAndLines)
{
    // Kerning 1 narrows "ab" by 2, one pixel for each glyph, the last included. With several lines
    // the width is the widest line's, 18 for "abc", and the leading counts only between lines.
    const struct {
        const char* text;
        int32_t kerning, leading, width, height;
    } cases[] = {
        {"ab", 0, 0, 12, 8},
        {"ab", 1, 0, 10, 8},
        {"f", 0, 0, 5 + 2, 8}, // the overhang of the last glyph
        {"jab", 0, 0, 1 + 18, 8}, // the first glyph's bearing
        {"ab\nabc", 0, 3, 18, 8 + 3 + 8},
        {"", 0, 0, 0, 8}, // an empty text is one line high
        {"a\tb\xFF", 0, 0, 12, 8}, // codes without a glyph record take no room
    };
    // All cases share one sprite, so each sets both kerning and leading; otherwise the values of
    // the case before would carry over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        sprite.setKerning(c.kerning);
        sprite.setLeading(c.leading);
        sprite.setText(c.text);
        EXPECT_EQ(sprite.width(), c.width);
        EXPECT_EQ(sprite.height(), c.height);
    }
}

TEST_F(NewFontSpriteTest, WithoutAGlyphTableTheSizeIsTheCaretsOnly)
{
    NewFontSprite bare;
    bare.setText("abc");
    EXPECT_EQ(bare.width(), 0);
    EXPECT_EQ(bare.height(), 0);
    EXPECT_FALSE(bare.isShowing());
    // Without a table the caret has a fixed width of 4; with one it is as wide as the font's
    // underscore.
    bare.showCaret(true);
    EXPECT_EQ(bare.width(), 4);
    sprite.setText("ab");
    sprite.showCaret(true);
    EXPECT_EQ(sprite.width(), 12 + 6); // the underscore's advance
}

TEST_F(NewFontSpriteTest, JustificationKeepsTheAnchorsX)
{
    sprite.setText("abcd");
    sprite.setPosition(100, 20);
    sprite.setJustification(1);
    EXPECT_EQ(sprite.x(), 100);
    // Four glyphs are 24 wide, so centring puts the left edge 12 before the anchor, while x()
    // still gives the anchor itself.
    EXPECT_EQ(sprite.left(), 100 - 12);
    sprite.setJustification(2);
    EXPECT_EQ(sprite.right(), 100);
    sprite.setText("ab"); // shorter: the right edge stays
    EXPECT_EQ(sprite.right(), 100);
    EXPECT_EQ(sprite.top(), 20);
}

TEST_F(NewFontSpriteTest, KeyInputEditsAtTheCaret)
{
    sprite.setText("abcdefgh");
    type('x', 8); // the maximum length is reached
    EXPECT_EQ(text(), "abcdefgh");
    type(NewFontSprite::keyBackspace, 8);
    EXPECT_EQ(text(), "abcdefg");
    // The caret stands after 'g', at 7. Two steps left bring it to 5, so Delete takes the 'f'
    // behind it and 'Z' goes in at 5, leaving the caret at 6.
    type(NewFontSprite::keyLeft, 8);
    type(NewFontSprite::keyLeft, 8);
    type(NewFontSprite::keyDelete, 8);
    EXPECT_EQ(text(), "abcdeg");
    type('Z', 8);
    EXPECT_EQ(text(), "abcdeZg");
    EXPECT_EQ(sprite.caretPos, 6);
    type(NewFontSprite::keyRight);
    type(NewFontSprite::keyRight); // at the end already
    EXPECT_EQ(sprite.caretPos, 7);
    EXPECT_EQ(sprite.width(), 7 * 6);

    // Keys without a character, or without a glyph, or not in a name.
    for (int32_t key : {1000 + 'A', 1112, 13, 27, 0x86, -5})
        type(key);
    // The filter refuses '!', yet the same key without it is appended below.
    type('!', 0, true);
    EXPECT_EQ(text(), "abcdeZg");
    type('!');
    EXPECT_EQ(text(), "abcdeZg!");
}

TEST_F(NewFontSpriteTest, WrapBreaksAtTheLastSpaceThatFits)
{
    sprite.setText("aaaaa");
    sprite.setWrapToWidth(12); // no space: nothing to break at
    EXPECT_EQ(text(), "aaaaa");

    sprite.setText("aa bb cc dd");
    // "aa bb" is exactly 30 wide and still fits. The space after it is replaced by the line break,
    // not kept beside it.
    sprite.setWrapToWidth(6 * 5);
    EXPECT_EQ(text(), "aa bb\ncc dd");
    EXPECT_EQ(sprite.height(), 16);

    // With wrapWidth set beforehand, setText wraps by itself. Two glyphs fill 12 pixels, so both
    // spaces become breaks.
    sprite.wrapWidth = 12;
    sprite.setText("aa bb cc");
    EXPECT_EQ(text(), "aa\nbb\ncc");
}

TEST_F(NewFontSpriteTest, TruncationEndsWhenTheTextFitsOrOnlyTheEllipsisIsLeft)
{
    sprite.setText("abcdefgh");
    // "abcd" takes 24 pixels and leaves 6 for the ellipsis; a fifth letter would fill the 30
    // alone.
    sprite.truncateToWidth(30);
    EXPECT_EQ(text(), "abcd\x85");
    EXPECT_LE(sprite.width(), 30);

    sprite.setText("abcdefgh");
    sprite.truncateToWidth(3); // narrower than the ellipsis itself
    EXPECT_EQ(text(), "\x85");

    sprite.setText("");
    sprite.showCaret(true);
    sprite.truncateToWidth(2); // only the caret is too wide
    EXPECT_EQ(text(), "\x85");

    sprite.setText("ab");
    sprite.truncateToWidth(100);
    EXPECT_EQ(text(), "ab");
}

TEST_F(NewFontSpriteTest, ATextNeverSetIsTheResourceStringOfItsName)
{
    lang_test::ArchiveFixture archive;
    // Length 6 takes in the terminating null as part of the stored string.
    archive.open({{"TITLE_TEXT", std::string("Hello", 6)}});
    NewFontSprite fromManifest;
    fromManifest.name = "TITLE_TEXT";
    window::ImageArray* images = sprite_test::imageList({font.strip, font.table});
    lang::IntArray* numbers = sprite_test::numbers({10, 20});
    ASSERT_TRUE(fromManifest.init(images, numbers));
    // Looking the string up leaves textSet false, so it still tells a text that was set from one
    // found by name.
    EXPECT_FALSE(fromManifest.textSet);
    EXPECT_EQ(fromManifest.getBounds().width, 5 * 6);
    EXPECT_STREQ(fromManifest.getText().c_str(), "Hello");
    images->releaseElements();
    images->release();
    numbers->release();
}

TEST_F(NewFontSpriteTest, TheCaretBlinksEveryTwentyFrames)
{
    sprite.setText("ab");
    sprite.showCaret(true);
    for (int32_t frame = 1; frame < 20; ++frame)
        sprite_test::step(sprite, frame);
    EXPECT_FALSE(sprite.caretPhase);
    EXPECT_TRUE(sprite_test::step(sprite, 20));
    EXPECT_TRUE(sprite.caretPhase);
    // Going from frame 20 straight to 40 flips the phase again: the blink follows the frame
    // number, not the number of steps made.
    sprite_test::step(sprite, 40);
    EXPECT_FALSE(sprite.caretPhase);
}

TEST_F(NewFontSpriteTest, GlyphsAreDrawnAtTheirPensAndRecordsOutsideTheStripAreCut)
{
    // 'b' points past the strip's right edge and bottom.
    BitmapFont wild({{'b', {100 * 6, 4, 40, 40, 0, 6}}});
    NewFontSprite drawn;
    drawn.setImages(wild.strip, wild.table);
    drawn.setText("ab");
    drawn.setPosition(10, 5);
    testing_support::SoftwareScreenGraphics screen(40, 20, 0xFF000000u);
    drawn.draw(&screen);
    // Drawing must close each graphics state it opens. The pixels below are indexed as row times
    // width plus column, so the pen at (10, 5) is 5 * 40 + 10, and the one before it keeps the
    // background.
    EXPECT_EQ(screen.openStates(), 0);
    EXPECT_EQ(screen.pixels()[size_t(5 * 40 + 10)], 0xFFF0E0A0u); // the 'a' frame's corner
    EXPECT_EQ(screen.pixels()[size_t(5 * 40 + 9)], 0xFF000000u);
}

} // namespace
