#include "oldengine/sprite/RichTTYSprite.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"
#include "oldengine/util/Vector.h"
#include "oldengine/window/Font.h"
#include "oldengine/window/FontMetrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

using sprite::RichTTYSprite;

namespace {

// The characters of a visible row.
std::string rowText(RichTTYSprite& console, int32_t r)
{
    std::string text;
    const lang::IntArray* cells = console.rowAt(r);
    for (int32_t i = 0; cells && i < cells->length() && (*cells)[i] != 0; ++i)
        text += char((*cells)[i] & 0xFF);
    return text;
}

class RichTTYSpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lang::IntArray* numbers = sprite_test::numbers({10, 20, 300, 100, 14, int32_t(0xFF80FF40u)});
        ASSERT_TRUE(console.init(nullptr, numbers));
        numbers->release();
    }
    uint32_t cellAt(int32_t r, int32_t c) { return uint32_t((*console.rowAt(r))[c]); }

    RichTTYSprite console;
};

TEST_F(RichTTYSpriteTest, SetUpFromTheManifest)
{
    EXPECT_EQ(console.x(), 10);
    EXPECT_EQ(console.width(), 300);
    EXPECT_LE(console.metrics[0]->getHeight(), 14); // the font made smaller until a line fits
    EXPECT_EQ(console.rowCount, (100 - 4) / console.lineHeight);
    EXPECT_EQ(console.lineCount(), console.rowCount);
    EXPECT_EQ(console.defaultColor, uint32_t(0x8) << 26 | uint32_t(0xF) << 22 | uint32_t(0x4) << 18);
    EXPECT_TRUE(console.keepHistory);

    RichTTYSprite tooFew;
    lang::IntArray* five = sprite_test::numbers({1, 2, 3, 4, 5});
    EXPECT_FALSE(tooFew.init(nullptr, five));
    five->release();
}

// Sides from data are kept to 0..maxSide, so a console holds at most a
// screen's worth of rows.
TEST_F(RichTTYSpriteTest, ASizeIsKeptToTheLimit)
{
    struct Case {
        int32_t width, height, keptWidth, keptHeight;
    };
    constexpr int32_t most = RichTTYSprite::maxSide;
    for (const Case& c : {Case{most + 1, 5000, most, most}, Case{INT32_MAX, INT32_MAX, most, most},
                          Case{-10, INT32_MIN, 0, 0}, Case{most, 0, most, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        console.resize(c.width, c.height);
        EXPECT_EQ(console.width(), c.keptWidth);
        EXPECT_EQ(console.height(), c.keptHeight);
        EXPECT_EQ(console.rowCount, std::max(1, (c.keptHeight - 4) / console.lineHeight));
        EXPECT_EQ(console.lineCount(), console.rowCount);
    }
}

TEST_F(RichTTYSpriteTest, MarkUpSetsColourAndStyleOfTheCells)
{
    console.appendText("`Cff0000red`n ok `bB`/b`i`c0f0I`` `/");
    EXPECT_EQ(rowText(console, 0), "red ok BI` ");
    const uint32_t red = uint32_t(0xF) << 26;
    EXPECT_EQ(cellAt(0, 0) & RichTTYSprite::colourBits, red);
    EXPECT_EQ(cellAt(0, 3) & RichTTYSprite::colourBits, console.defaultColor); // after `n
    EXPECT_EQ(cellAt(0, 7) & RichTTYSprite::styleBold, RichTTYSprite::styleBold);
    EXPECT_EQ(cellAt(0, 8) & (RichTTYSprite::styleBold | RichTTYSprite::styleItalic), RichTTYSprite::styleItalic);
    EXPECT_EQ(cellAt(0, 8) & RichTTYSprite::colourBits, uint32_t(0xF) << 22);

    console.appendText("`lnext`rN`C12"); // a cut-off colour is dropped
    EXPECT_EQ(rowText(console, 1), "Next");
}

TEST_F(RichTTYSpriteTest, ALongLineWrapsWithItsLastWord)
{
    std::string words;
    while (console.metrics[0]->stringWidth(lang::String(words.c_str())) < 400)
        words += "word ";
    console.appendText(words.c_str());
    const std::string first = rowText(console, 0), second = rowText(console, 1);
    EXPECT_EQ(first.substr(0, 5), "word ");
    EXPECT_LE(console.metrics[0]->stringWidth(lang::String(first.c_str())), console.wrapWidth + 10);
    EXPECT_EQ(second.substr(0, 4), "word"); // whole words only
    EXPECT_EQ(first + second, words);
}

TEST_F(RichTTYSpriteTest, TheHistoryKeeps251RowsBeforeDroppingTheOldest)
{
    for (int32_t i = 0; i < 300; ++i)
        console.appendText(("line" + std::to_string(i) + "`l").c_str());
    EXPECT_EQ(console.lineCount(), RichTTYSprite::historyRows);
    EXPECT_EQ(console.viewOffset, 0);
    console.keepHistory = false;
    console.appendText("`l");
    EXPECT_EQ(console.lineCount(), RichTTYSprite::historyRows);

    console.resize(200, 60);
    EXPECT_EQ(console.lineCount(), console.rowCount);
    EXPECT_EQ(console.wrapWidth, 196);
}

// Rows take storage only once written: a tall console in a tiny font, as a
// manifest may ask for, has a thousand rows, most of them never written.
TEST(RichTTYSprite, RowsTakeStorageOnlyOnceWritten)
{
    RichTTYSprite tall;
    lang::IntArray* numbers = sprite_test::numbers({0, 0, 300, RichTTYSprite::maxSide, 2, 0});
    ASSERT_TRUE(tall.init(nullptr, numbers));
    numbers->release();
    ASSERT_GT(tall.rowCount, 1000);
    auto rowsHeld = [&tall] {
        int32_t rows = 0;
        for (int32_t r = 0; r < tall.rowCount; ++r)
            rows += tall.rowAt(r) != nullptr;
        return rows;
    };
    EXPECT_EQ(rowsHeld(), 0);

    tall.appendText("ab`lcd`l");
    EXPECT_EQ(rowText(tall, 0), "ab");
    EXPECT_EQ(rowText(tall, 1), "cd");
    EXPECT_EQ(rowsHeld(), 2);
    EXPECT_EQ(tall.rowAt(0)->length() + tall.rowAt(1)->length(), 4); // a row ended by a line feed keeps its used cells
}

// The console's font is the largest size, from the one asked down to 0, whose
// line height fits the asked size; a neighbouring size would set the text
// wider or narrower.
TEST(RichTTYSprite, TheFontIsTheLargestSizeWhoseLineFits)
{
    // Line height and, when asked, the width of a sample in a font of that
    // size (the width draws the glyphs: only for the sizes compared).
    auto measured = [](int32_t size, bool withWidth = true) {
        window::Font font("Verdana", 0, size, 0, 0, 0);
        window::FontMetrics* metrics = font.getFontMetrics();
        const std::pair<int32_t, int32_t> sizes(metrics->getHeight(),
                                                withWidth ? metrics->stringWidth("MMMMMMMMMM", 0, 10) : 0);
        metrics->release();
        return sizes;
    };
    for (int32_t asked : {1, 2, 14, 333, 2048}) {
        SCOPED_TRACE(asked);
        int32_t largest = asked;
        while (largest > 0 && measured(largest, false).first > asked)
            --largest;
        RichTTYSprite console;
        lang::IntArray* numbers = sprite_test::numbers({0, 0, 300, 100, asked, 0});
        ASSERT_TRUE(console.init(nullptr, numbers));
        numbers->release();
        EXPECT_EQ(std::pair(console.metrics[0]->getHeight(), console.metrics[0]->stringWidth("MMMMMMMMMM", 0, 10)),
                  measured(largest));
    }
}

} // namespace
