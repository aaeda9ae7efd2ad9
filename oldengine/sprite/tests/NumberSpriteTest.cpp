/*
 * Checks a sprite that shows numbers as cells of a digit strip: money, clocks, separators,
 * overlap, counting and manifest data. The strip made here gives each cell its own colour, and the
 * drawn picture is read back into characters, so results can be compared as text. The separators
 * are shared by all number sprites, so the fixture reads them again before each test, and a test
 * that opens an archive must do so once more.
 */
#include "oldengine/sprite/NumberSprite.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"
#include "oldengine/window/DigitLayout.h"
#include "testing/ArchiveFixture.h"
#include "testing/SoftwareScreenGraphics.h"

#include <gtest/gtest.h>

using sprite::NumberSprite;

namespace {

// Even, so that half a cell, the room of a decimal or thousands separator, is a whole number of
// pixels.
constexpr int32_t cell = 8;
// The position of a character here is the index of its cell in the strip, so the order must match
// the sprite's own.
constexpr char fullCells[] = ":-$,.0123456789";
constexpr char plainCells[] = "0123456789";

// Counting from index + 1 keeps cell 0 from being black. Up to index 14 no channel overflows: 15 *
// 0x0F is 0xE1, so the 15 colours stay distinct.
uint32_t cellColour(int32_t index) { return 0xFF000000u | uint32_t(index + 1) * 0x0F0B07u; }

// A strip of solid cells, each a colour of its own behind a dark left edge
// that keeps two equal neighbours apart.
window::ImageBase* strip(int32_t cells)
{
    // The caller owns the image and has to release it.
    return sprite_test::makeImage(
        cells * cell, 6, [](int32_t x, int32_t) { return x % cell == 0 ? 0xFF010101u : cellColour(x / cell); });
}

// What the sprite shows: the cells met along its middle row, left to right,
// each run of one colour read once.
std::string shown(NumberSprite& sprite)
{
    testing_support::SoftwareScreenGraphics screen(200, 20, 0u);
    sprite.draw(&screen);
    const char* names = sprite.plainDigits ? plainCells : fullCells;
    std::string result;
    // Starts as the background colour, so the empty margin is skipped.
    uint32_t last = 0;
    for (int32_t x = 0; x < screen.width(); ++x) {
        // Row 3 crosses the 6 pixel high cells, as the sprites stand at y 0.
        const uint32_t pixel = screen.pixels()[size_t(3 * screen.width() + x)];
        if (pixel == last)
            continue;
        last = pixel;
        // The dark edge and the background match no cell and add nothing. The edge still changes
        // last, so "11" is read as two digits.
        for (int32_t i = 0; names[i]; ++i)
            if (pixel == cellColour(i))
                result += names[i];
    }
    return result;
}

// One case: the number to show, the text expected and its width in half cells. A digit, sign,
// symbol or colon counts 2 and a decimal or thousands separator 1, so "$1.23" is 2 + 2 + 1 + 4 =
// 9.
struct Shown {
    int32_t kind, minDigits, value;
    const char* text;
    int32_t halfCells;
};

class NumberSpriteTest : public ::testing::Test {
protected:
    void SetUp() override { NumberSprite::readSeparators(); }

    // Formats and draws one case, checking its width on the way, and returns the characters read
    // from the picture.
    std::string show(const Shown& c)
    {
        NumberSprite sprite(c.kind);
        window::ImageBase* cells = strip(c.kind == NumberSprite::kindPlainDigits ? 10 : 15);
        sprite.setDigitStrip(cells);
        // The sprite has to hold the strip by itself from here on, as it draws after this release.
        cells->release();
        sprite.setMinDigits(c.minDigits);
        sprite.setValue(c.value);
        sprite.setPosition(4, 0);
        EXPECT_EQ(sprite.halfCells, c.halfCells) << c.text;
        EXPECT_EQ(sprite.width(), c.halfCells * cell / 2) << c.text;
        return shown(sprite);
    }
};

TEST_F(NumberSpriteTest, FormatsByKind)
{
    // Money is given in cents and clocks in seconds: 3725 is 3600 + 2 * 60 + 5. Padding zeros are
    // grouped too, so 7 with four digits gives "0,007". In the last case the width stays 4 half
    // cells though only the digit is drawn.
    const Shown cases[] = {
        {NumberSprite::kindMoney, 0, 12300, "$123", 8}, // whole amounts drop the cents
        {NumberSprite::kindMoney, 0, 123, "$1.23", 9},
        {NumberSprite::kindMoney, 0, 5, "$.05", 7}, // no digit before the separator
        {NumberSprite::kindMoney, 0, 0, "$0", 4},
        {NumberSprite::kindMoney, 0, 12345678, "$123,456.78", 20},
        {NumberSprite::kindMoney, 0, -123, "-$1.23", 11},
        {NumberSprite::kindClock, 0, 3725, "1:02:05", 14},
        {NumberSprite::kindClock, 0, 65, "1:05", 8},
        {NumberSprite::kindClock, 4, 5, "00:05", 10},
        {NumberSprite::plain, 0, 1234567, "1,234,567", 16},
        {NumberSprite::plain, 0, -45, "-45", 6},
        {NumberSprite::plain, 4, 7, "0,007", 9},
        {NumberSprite::kindPlainDigits, 0, 1234567, "1234567", 14},
        {NumberSprite::kindSymbolRight, 0, 5, "5$", 4},
        {NumberSprite::kindSymbolLeft, 0, 5, "$5", 4},
        {NumberSprite::kindSymbolLeft, 0, 0, "0", 4}, // the symbol only for a value above 0
    };
    for (const Shown& c : cases)
        EXPECT_EQ(show(c), c.text) << c.value;
}

// Each cell is drawn over the last cell's left edge by the overlap, and the
// size counts it: the cells cover the bounds exactly.
TEST_F(NumberSpriteTest, NeighbouringCellsOverlapAndFillTheBounds)
{
    for (const int32_t overlap : {0, 2, 5}) {
        SCOPED_TRACE(overlap);
        NumberSprite sprite(NumberSprite::kindPlainDigits);
        window::ImageBase* cells = strip(10);
        sprite.setDigitStrip(cells);
        cells->release();
        sprite.setDigitOverlap(overlap);
        sprite.setValue(123);
        sprite.setPosition(4, 0);
        // Three cells have two joints: an overlap of 2 gives 24 - 4 = 20, and 5 gives 14.
        EXPECT_EQ(sprite.width(), 3 * cell - 2 * overlap);
        testing_support::SoftwareScreenGraphics screen(64, 8, 0u);
        sprite.draw(&screen);
        int32_t first = -1, last = -1;
        for (int32_t x = 0; x < screen.width(); ++x) {
            if (screen.pixels()[size_t(3 * screen.width() + x)] == 0u)
                continue;
            if (first < 0)
                first = x;
            last = x;
        }
        // The right edge is exclusive, so the last lit column is one before it.
        EXPECT_EQ(first, sprite.left());
        EXPECT_EQ(last, sprite.right() - 1);
    }
}

TEST_F(NumberSpriteTest, SeparatorsComeFromTheArchiveAndASpaceDrawsNone)
{
    {
        lang_test::ArchiveFixture archive;
        archive.open(
            {{"IDS_DECIMAL_SEPARATOR", std::string(",", 2)}, {"IDS_THOUSANDS_SEPARATOR", std::string(".", 2)}});
        // Needed after opening the archive, or the separators read in SetUp would still be used.
        NumberSprite::readSeparators();
        EXPECT_EQ(show({NumberSprite::kindMoney, 0, 1234567, "$12.345,67", 18}), "$12.345,67");
    }
    {
        // A space, and a no-break space in the archive's UTF-8.
        lang_test::ArchiveFixture archive;
        archive.open({{"IDS_DECIMAL_SEPARATOR", std::string(" ", 2)}, {"IDS_THOUSANDS_SEPARATOR", "\xC2\xA0"}});
        NumberSprite::readSeparators();
        // -1 means that the separator has no cell to draw.
        EXPECT_EQ(NumberSprite::decimalSeparatorCell(), -1);
        EXPECT_EQ(NumberSprite::thousandsSeparatorCell(), -1);
        // The separators keep their room but draw nothing.
        EXPECT_EQ(show({NumberSprite::kindMoney, 0, 1234567, "$1234567", 18}), "$1234567");
    }
}

TEST_F(NumberSpriteTest, CountingRollsOntoTheTargetWithoutPassingIt)
{
    // Covers counting down, counting up, a single step and a way through zero.
    for (const auto& [from, to] : {std::pair{100, 90}, {0, 1000}, {7, 8}, {5000, -3}}) {
        NumberSprite sprite;
        sprite.setValue(from);
        sprite.countTo(to);
        EXPECT_TRUE(sprite.isCounting());
        // The display value is the target at once, while value is still on its way there.
        EXPECT_EQ(sprite.getDisplayValue(), to);
        int32_t frame = 0;
        // The limit makes a count that never arrives fail the test instead of hanging it.
        while (sprite.isCounting() && frame < 200) {
            sprite_test::step(sprite, ++frame);
            EXPECT_TRUE(from < to ? sprite.value <= to : sprite.value >= to) << sprite.value;
        }
        EXPECT_EQ(sprite.value, to);
        EXPECT_LT(frame, 200);
    }
    // A new sprite already stands at 0, so there is nothing to count.
    NumberSprite idle;
    idle.countTo(0);
    EXPECT_FALSE(idle.isCounting());
}

TEST_F(NumberSpriteTest, ManifestNumbersSetPositionKindAndValue)
{
    NumberSprite sprite;
    window::ImageBase* cells = strip(15);
    window::ImageArray* images = sprite_test::imageList({cells});
    // For a clock the 300 is taken as seconds and kept as the digits to show: 5 minutes and 00
    // seconds make 500.
    lang::IntArray* numbers = sprite_test::numbers({100, 10, 2, 300, NumberSprite::kindClock, 0, 4});
    sprite.init(images, numbers);
    EXPECT_TRUE(sprite.clock);
    EXPECT_EQ(sprite.value, 500); // 5:00
    EXPECT_EQ(sprite.right(), 100);
    EXPECT_EQ(sprite.top(), 10);
    EXPECT_EQ(sprite.height(), 6);
    EXPECT_EQ(sprite.cellWidth, cell);
    EXPECT_EQ(sprite.getDisplayValue(), 500);
    // Gives up the list's references first, while the list surely exists; the one from strip() is
    // released separately.
    images->releaseElements();
    images->release();
    numbers->release();
    cells->release();

    NumberSprite huge;
    huge.setMinDigits(2000000000); // from data: kept to what a value can have
    EXPECT_EQ(huge.minDigits, window::DigitLayout::kMaxMinDigits);
}

} // namespace
