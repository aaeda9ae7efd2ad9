/*
 * Checks the sprites that show text: text from a bitmap font, text rendered from a system font,
 * numbers put together from digit strips, and what a dialog holding them writes to the frame
 * report. BitmapFont makes glyphs 10 pixels wide and number() makes strips of 10-pixel cells, so
 * expected widths can be counted from the characters. The separators set through
 * Font::setSeparators belong to no single sprite, so tests that show grouped or money amounts set
 * them before they build one.
 */
#include "games/larder/engine/TextSprite.h"
#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/DialogSprite.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/Font.h"
#include "games/larder/engine/Graphics.h"
#include "games/larder/engine/NewFontSprite.h"
#include "games/larder/engine/NumberSprite.h"
#include "games/larder/engine/tests/SpriteTestSupport.h"
#include "platform/system/FrameReport.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using larder::NewFontSprite;
using larder::NumberSprite;

// A font whose glyphs from 32 up to lastCode are each 10 x 10, advance 10,
// all drawn from one opaque cell at the strip's left.
struct BitmapFont {
    explicit BitmapFont(int lastCode = 255)
    {
        // Codes 32 to 255 make 224 records; a font that ends at 100 has 69.
        const int records = lastCode - 32 + 1;
        metrics = new larder::Image(records * 6, 1, 1, false);
        // The metrics travel as an image of one row, whose pixels are read as 32-bit integers, six
        // to a glyph. Record i belongs to code 32 + i.
        auto* table = reinterpret_cast<int32_t*>(metrics->pixels());
        for (int i = 0; i < records; ++i) {
            const int32_t record[] = {0, 0, 10, 10, 0, 10};
            std::copy_n(record, 6, table + i * 6);
        }
        strip = new larder::Image(10, 10, 1, false);
        std::fill_n(strip->pixels(), 100, 0xFFFFFFFFu);
        strip->setAlphaFlag(true);
    }
    // Gives up the references taken in the constructor. The struct holds plain pointers, so a copy
    // of it would release them twice.
    ~BitmapFont()
    {
        metrics->release();
        strip->release();
    }
    // Builds a text sprite on this font. The order of the images matters: the glyph strip comes
    // first, the metrics second. The caller owns the returned sprite.
    NewFontSprite* sprite(std::initializer_list<int32_t> values) const
    {
        auto* sprite = new NewFontSprite();
        larder::ImageArray images(2);
        images.set(0, strip);
        images.set(1, metrics);
        lang::IntArray* list = larder_test::numbers(values);
        sprite->init(images, *list);
        list->release();
        return sprite;
    }
    larder::Image* metrics;
    larder::Image* strip;
};

// The caller releases the event. Characters go in under their own code; the editing test uses
// codes above 1000 for keys that type nothing, such as 1037 for caret left.
larder::Event* keyEvent(int32_t code)
{
    auto* e = new larder::Event(nullptr, nullptr, larder::Event::keyPressed);
    e->key = code;
    return e;
}

// Sends one key to the sprite. A maxLength of 0 sets no limit, since 'c' still goes into "ab" with
// it.
void type(NewFontSprite* sprite, int32_t code, int32_t maxLength = 0, bool namesOnly = false)
{
    larder::Event* e = keyEvent(code);
    sprite->keyTyped(e, maxLength, namesOnly);
    e->release();
}

TEST(LarderNewFontSprite, ShowsItsNameUntilATextIsSet)
{
    BitmapFont font;
    NewFontSprite* sprite = font.sprite({0, 0});
    // No setText follows: the name itself is shown and measured, five glyphs of 10.
    sprite->name = "Hello";
    sprite->getBounds();
    EXPECT_STREQ(sprite->getText().c_str(), "Hello");
    EXPECT_EQ(sprite->textWidth(), 50);
    sprite->release();
}

TEST(LarderNewFontSprite, JustifiesBoundsAndLines)
{
    BitmapFont font;
    NewFontSprite* rightAligned = font.sprite({400, 0, 2});
    rightAligned->setText("abcdefghij");
    const util::RectangleNM& b = rightAligned->getBounds();
    // The third number, 2, puts the right edge at the sprite's x. Ten glyphs take 100 pixels and
    // the box is 102 wide, so it runs from 298 to 400.
    EXPECT_EQ(b.x, 298);
    EXPECT_EQ(b.x + b.width, 400);
    rightAligned->release();

    NewFontSprite* centred = font.sprite({400, 0, 1});
    centred->setText("abcdef\nabcdefghij");
    EXPECT_EQ(centred->textHeight(), 20);
    auto* target = new larder::Image(800, 20, 1, false);
    larder_test::step(centred);
    larder::Graphics* g = target->getGraphics();
    centred->paint(g);
    g->release();
    // A pixel counts as drawn when its alpha byte is not 0; -1 stands for a row with nothing in
    // it.
    auto firstLit = [&](int row) {
        for (int x = 0; x < 800; ++x)
            if (target->pixels()[row * 800 + x] >> 24)
                return x;
        return -1;
    };
    // Each line is centred by its own width: 400 - 60 / 2 is 370 and 400 - 100 / 2 is 350. Rows 5
    // and 15 run through the middle of the two lines, each 10 high.
    EXPECT_EQ(firstLit(5), 370);
    EXPECT_EQ(firstLit(15), 350);
    const int32_t plainWidth = centred->getBounds().width;
    centred->setKerning(-1);
    // A kerning of -1 makes the box wider, here by 12 pixels, so a negative number must not be
    // taken to narrow it.
    EXPECT_EQ(centred->getBounds().width, plainWidth + 10 + 2);
    target->release();
    centred->release();
}

TEST(LarderNewFontSprite, SkipsCodesPastTheTable)
{
    BitmapFont font(100);
    NewFontSprite* sprite = font.sprite({0, 0});
    // The table ends at 100, the letter d. Code 200 and z, which is 122, have no record and add no
    // width, which leaves 20 for a and b. The byte 0xC8 is negative in a signed char and would
    // point before the table if it were not widened as unsigned.
    sprite->setText("ab\xC8z");
    EXPECT_EQ(sprite->textWidth(), 20);
    sprite->release();
}

TEST(LarderNewFontSprite, TruncatesWithAnEllipsisAndStopsAtOne)
{
    BitmapFont font;
    NewFontSprite* sprite = font.sprite({0, 0});
    sprite->setText("abcdefghij");
    sprite->truncateToWidth(200);
    EXPECT_STREQ(sprite->getText().c_str(), "abcdefghij");
    // Four letters and the ellipsis, byte 0x85, take 50 pixels; a fifth letter would make it 60.
    sprite->truncateToWidth(55);
    EXPECT_STREQ(sprite->getText().c_str(), "abcd\x85");
    EXPECT_LE(sprite->textWidth(), 55);
    // Even the ellipsis alone, 10 wide, does not fit into 5. Cutting ends there and leaves no
    // empty text.
    sprite->truncateToWidth(5);
    EXPECT_STREQ(sprite->getText().c_str(), "\x85");
    sprite->release();
}

TEST(LarderNewFontSprite, WrapsAtSpaces)
{
    BitmapFont font;
    // The last number is the width to wrap at: "aaa bbb" takes 70 of the 75 pixels, and " ccc"
    // would bring it to 110. The newline takes the place of the space at the break.
    NewFontSprite* sprite = font.sprite({0, 0, 0, int32_t(0x80808080u), 0, 75});
    sprite->setText("aaa bbb ccc");
    EXPECT_STREQ(sprite->getText().c_str(), "aaa bbb\nccc");
    EXPECT_EQ(sprite->textHeight(), 20);
    sprite->release();
}

TEST(LarderNewFontSprite, EditsAtTheCaret)
{
    BitmapFont font;
    NewFontSprite* sprite = font.sprite({0, 0});
    sprite->setText("ab");
    struct Case {
        int32_t code;
        int32_t maxLength;
        bool namesOnly;
        const char* text;
    } cases[] = {
        {'c', 0, false, "abc"},      {33, 0, true, "abc"},        {233, 0, true, "abc\xE9"},
        {1112, 0, false, "abc\xE9"}, {1037, 0, false, "abc\xE9"}, {8, 0, false, "ab\xE9"},
        {1039, 0, false, "ab\xE9"},  {1046, 0, false, "ab\xE9"},  {'x', 3, false, "ab\xE9"},
        {1037, 0, false, "ab\xE9"},  {1046, 0, false, "ab"},
    };
    // The cases build on each other, with the caret at the end after setText. With namesOnly, 33
    // is refused and 233 goes in. Then 1037 moves the caret before the accented letter, 8 deletes
    // the c on its left, and 1039 returns to the end, where 1046 has nothing to delete. The x is
    // refused because the text already has 3 characters. A last 1037 and 1046 delete the accented
    // letter.
    for (const Case& c : cases) {
        type(sprite, c.code, c.maxLength, c.namesOnly);
        EXPECT_STREQ(sprite->getText().c_str(), c.text) << c.code;
    }
    sprite->release();
}

TEST(LarderTextSprite, RendersItsOwnGlyphs)
{
    auto* font = new larder::Font(0, "DejaVu Sans", 16);
    auto* text = new larder::TextSprite();
    larder_test::initSprite(text, nullptr, {10, 40});
    text->setFont(font);
    text->setText("Hi");
    // An ASSERT, as the lines below read through the picture's pointer.
    ASSERT_NE(text->getImage(), nullptr);
    const larder::Image* image = text->getImage();
    EXPECT_EQ(image->width, text->getWidth());
    int lit = 0;
    for (int i = 0; i < image->width * image->height; ++i)
        lit += (const_cast<larder::Image*>(image)->pixels()[i] >> 24) != 0;
    // The exact shapes are up to the font renderer, so only a rough count of drawn pixels is asked
    // for.
    EXPECT_GT(lit, 10);
    // The y of 40 marks the foot of the text and not its top: the box begins getHeight() - 2
    // pixels above it.
    EXPECT_EQ(text->getBounds().y, 40 - text->getHeight() + 2);
    text->release();
    font->release();
}

// A text without a picture of its own (empty, or wider than the largest
// picture at this height) is drawn by the font; the picture of the text set
// before is never shown in its place.
TEST(LarderTextSprite, APictureOnlyEverShowsItsOwnText)
{
    auto* font = new larder::Font(0, "DejaVu Sans", 16);
    auto* text = new larder::TextSprite();
    larder_test::initSprite(text, nullptr, {10, 40});
    text->setFont(font);
    auto* target = new larder::Image(64, 48, 1, false);
    larder::Graphics* g = target->getGraphics();
    const std::string wide(400000, 'W');
    for (const char* pictureless : {"", wide.c_str()}) {
        // Each round first makes a picture, so that there is an old one which could wrongly be
        // kept.
        text->setText("Hi");
        ASSERT_NE(text->getImage(), nullptr);
        text->setText(pictureless);
        // The message gives the length, 0 or 400000, in place of the text itself.
        EXPECT_EQ(text->getImage(), nullptr) << std::strlen(pictureless);
        text->paint(g);
    }
    g->dispose();
    g->release();
    target->release();
    text->setText("Hi");
    ASSERT_NE(text->getImage(), nullptr);
    EXPECT_EQ(text->getImage()->width, text->getWidth());
    text->release();
    font->release();
}

// Plain numbers get a strip of ten cells, the other kinds one of fifteen, with room for signs and
// separators. The fourth number is the value and the seventh the least count of digits. The caller
// releases the sprite.
NumberSprite* number(int32_t kind, int32_t value, int32_t minDigits = 0)
{
    auto* sprite = new NumberSprite(kind);
    auto* strip = new larder::Image(kind == NumberSprite::plain ? 100 : 150, 10, 1, false);
    larder_test::initSprite(sprite, strip, {0, 0, 0, value, kind, 0, minDigits});
    strip->release();
    return sprite;
}

// The cells are stored from the last character back to the first, so 42 gives 2, 4.
std::vector<int32_t> indices(NumberSprite* sprite)
{
    std::vector<int32_t> out;
    for (const NumberSprite::Cell& cell : sprite->cells())
        out.push_back(cell.index);
    return out;
}

TEST(LarderNumberSprite, KindsLayTheirCellsAndReadAsTheirText)
{
    larder::Font::setSeparators('.', ',');
    // In a strip of fifteen cells digit d is cell d + 5, so a 7 is cell 12; the colon is 0, the
    // dollar sign 2, the comma 3 and the point 4. Money is in cents: 1200 loses its zero cents,
    // and 5 shows no 0 before the point. 3725 seconds are 1 * 3600 + 2 * 60 + 5. A minimum of 6
    // digits pads the hour, and the colons do not count towards it.
    struct Case {
        int32_t kind, value, minDigits;
        std::vector<int32_t> cells;
        const char* text;
    } cases[] = {
        {NumberSprite::grouped, 1234567, 0, {12, 11, 10, 3, 9, 8, 7, 3, 6}, "1,234,567"},
        {NumberSprite::money, 1200, 0, {7, 6, 2}, "$12"},
        {NumberSprite::money, 1234, 0, {9, 8, 4, 7, 6, 2}, "$12.34"},
        {NumberSprite::money, 5, 0, {10, 5, 4, 2}, "$.05"},
        {NumberSprite::time, 3725, 0, {10, 5, 0, 7, 5, 0, 6}, "1:02:05"},
        {NumberSprite::time, 3725, 6, {10, 5, 0, 7, 5, 0, 6, 5}, "01:02:05"},
        {NumberSprite::plain, 42, 0, {2, 4}, "42"},
        {NumberSprite::signedNumber, -7, 0, {12, 1}, "-7"},
        {NumberSprite::signedNumber, 7, 0, {12, 2}, "+7"},
    };
    for (const Case& c : cases) {
        NumberSprite* sprite = number(c.kind, c.value, c.minDigits);
        EXPECT_EQ(indices(sprite), c.cells) << c.kind << " " << c.value;
        EXPECT_STREQ(sprite->shownText().c_str(), c.text) << c.kind << " " << c.value;
        sprite->release();
    }
}

TEST(LarderNumberSprite, MoneyBoundsHoldExactlyItsCells)
{
    // A negative amount is laid out by its magnitude: its bounds begin at
    // the minus cell, with no empty cell before it.
    larder::Font::setSeparators('.', ',');
    for (int32_t value : {1234, 5, -123, -123456}) {
        NumberSprite* sprite = number(NumberSprite::money, value);
        const std::vector<NumberSprite::Cell> cells = sprite->cells();
        // back() needs an element. As the cells run from right to left, the last one is the
        // leftmost, where the box has to begin.
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(cells.back().x, sprite->getBounds().x) << value;
        sprite->release();
    }
}

TEST(LarderNumberSprite, SpaceLocaleLeavesGaps)
{
    larder::Font::setSeparators(',', ' ');
    NumberSprite* sprite = number(NumberSprite::grouped, 1234567);
    const std::vector<NumberSprite::Cell> cells = sprite->cells();
    // A space has no cell of its own, so no 3 appears among the indices. The gap shows only in the
    // places: 10 for the cell and 5 for the space.
    EXPECT_EQ(indices(sprite), (std::vector<int32_t>{12, 11, 10, 9, 8, 7, 6}));
    // A half-cell gap between 5 and 4.
    EXPECT_EQ(cells[2].x - cells[3].x, 15);
    // Puts the usual pair back, since the separators would otherwise carry over into later tests.
    larder::Font::setSeparators('.', ',');
    sprite->release();
}

// A manifest's digit count, overlap and value beyond their ranges: no more
// digits than an int32 has (a count of a million made one paint draw a
// million cells), no overflow in the layout or the clock value.
TEST(LarderNumberSprite, ManifestNumbersBeyondTheirRangesAreKeptToThem)
{
    larder::Font::setSeparators('.', ',');
    // shownValue equals value in each row: the limits apply to the layout, and the stored number
    // is kept as given. INT32_MIN in full, with 10 digits, 3 commas and a minus, takes 14 cells
    // and so fits the bound of 16 below.
    struct Case {
        int32_t kind, value, spacing, minDigits, shownValue;
    };
    for (const Case& c : std::vector<Case>{{NumberSprite::grouped, 5, 0, 1 << 30, 5},
                                           {NumberSprite::time, 5, 0, 200000000, 5},
                                           {NumberSprite::money, 5, 0, 1000000, 5},
                                           {NumberSprite::plain, 5, INT32_MAX, 3, 5},
                                           {NumberSprite::grouped, INT32_MIN, INT32_MIN, 12, INT32_MIN},
                                           {NumberSprite::time, INT32_MAX, 0, 0, INT32_MAX},
                                           {NumberSprite::time, INT32_MIN, 0, 0, INT32_MIN}}) {
        auto* sprite = new NumberSprite(c.kind);
        auto* strip = new larder::Image(c.kind == NumberSprite::plain ? 100 : 150, 10, 1, false);
        larder_test::initSprite(sprite, strip, {0, 0, 0, c.value, c.kind, c.spacing, c.minDigits});
        EXPECT_EQ(sprite->getValue(), c.shownValue) << c.kind << " " << c.value;
        // Ten digits, their separators or colons, a sign and a minus.
        EXPECT_LE(sprite->cells().size(), 16u) << c.kind << " " << c.minDigits;
        // Called for its arithmetic alone, which runs with spacings as large as INT32_MAX; the
        // result is not used.
        sprite->getBounds();
        strip->release();
        sprite->release();
    }
}

TEST(LarderNumberSprite, RollsToTheTargetExactly)
{
    NumberSprite* sprite = number(NumberSprite::plain, 0);
    sprite->countTo(100);
    std::vector<int32_t> seen;
    // The bound of 40 ends the loop even if the roll never reports its end.
    for (int i = 0; i < 40 && sprite->isRolling(); ++i) {
        larder_test::step(sprite, i);
        seen.push_back(sprite->getValue());
    }
    // The steps grow as the roll goes on: 1, 2, 3, 4, 5, then 7. The slice needs a roll of at
    // least six updates.
    EXPECT_EQ(std::vector<int32_t>(seen.begin(), seen.begin() + 6), (std::vector<int32_t>{1, 3, 6, 10, 15, 22}));
    EXPECT_EQ(sprite->getValue(), 100);
    sprite->countTo(90);
    // Counting down has to stay between the old value and the target after each update, with no
    // swing past either.
    for (int i = 0; i < 40 && sprite->isRolling(); ++i) {
        larder_test::step(sprite, i);
        EXPECT_LE(sprite->getValue(), 100);
        EXPECT_GE(sprite->getValue(), 90);
    }
    EXPECT_EQ(sprite->getValue(), 90);
    sprite->release();
}

} // namespace

// What Larder's sprites tell the gallery's report: a dialog holding a text
// never set (it shows its own name, a key), a text set by the game, a button
// (not one that is hidden) and a clock drawn from a digit strip, in the
// canvas's pixels and cut to the dialog.
TEST(LarderSpriteReport, TextsShowingTheirNameCarryItAsTheirKey)
{
    BitmapFont font;
    auto* dialog = new larder::DialogSprite();
    // The dialog's place comes first, then its size. Children are placed relative to it, so the
    // text at 10, 10 is reported at 110, 110.
    larder_test::initSprite(dialog, nullptr, {100, 100, 200, 100, 0, 1, 1});
    dialog->name = "MainMenuDlg";
    NewFontSprite* welcome = font.sprite({10, 10});
    NewFontSprite* play = font.sprite({170, 40});
    // This sprite also gets a name below, but with a text of its own it carries no key. Its box
    // runs from 270 to 312, past the dialog's edge at 300; the box stays whole and the clip holds
    // the cut.
    play->setText("Play");
    auto* button = new larder::ButtonSprite();
    auto* strip = new larder::Image(20, 30, 1, false);
    // One column and three rows cut the 20 x 30 strip into pictures of 20 x 10, the size reported
    // for the button.
    larder_test::initSprite(button, strip, {10, 60, 1, 3, 1, 0, 2, 1});
    auto* hidden = new larder::ButtonSprite();
    larder_test::initSprite(hidden, strip, {40, 60, 1, 3, 1, 0, 2, 1});
    hidden->setVisible(false);
    strip->release();
    const lang::String names[] = {"welcomemessage", "play", "ok", "cancel"};
    dialog->addNamedSprite(&names[0], welcome);
    dialog->addNamedSprite(&names[1], play);
    dialog->addNamedSprite(&names[2], button);
    dialog->addNamedSprite(&names[3], hidden);
    // 245 seconds read 4:05, four cells of 10. The reported width is 40, without the 2 extra
    // pixels that the bitmap texts have.
    NumberSprite* clock = number(NumberSprite::time, 245, 3);
    clock->setPosition(10, 80);
    const lang::String clockName = "numtimeleft";
    dialog->addNamedSprite(&clockName, clock);
    larder_test::step(dialog);

    testing_support::TempFolder folder;
    platform::FrameReport report((folder.path() / "frame.json").string(), "larder");
    dialog->reportDrawn(report, {0, 0, util::RectangleNM(0, 0, 800, 600)});
    ASSERT_TRUE(report.endFrame(800, 600, {0, 0, 800, 600}, 0));
    std::ifstream in(report.path());
    std::vector<std::string> items;
    for (std::string line; std::getline(in, line);) {
        // Items are the lines indented by four blanks. Where a comma ends the line, size() - 5
        // characters remain once the blanks and the comma are gone.
        if (line.rfind("    {", 0) == 0)
            items.push_back(line.substr(4, line.back() == ',' ? line.size() - 5 : std::string::npos));
    }
    // The name "welcomemessage" has 14 letters, so its box is 14 * 10 + 2 = 142 wide. The hidden
    // button has no entry.
    const std::vector<std::string> expected = {
        R"({"kind": "ui", "name": "MainMenuDlg", "box": [100, 100, 200, 100]})",
        R"({"kind": "text", "text": "welcomemessage", "key": "welcomemessage", "missing": false, )"
        R"("box": [110, 110, 142, 10], "clip": [100, 100, 200, 100], "color": null})",
        // "Play" reaches past the dialog's right edge.
        R"({"kind": "text", "text": "Play", "key": null, "missing": false, "box": [270, 140, 42, 10], )"
        R"("clip": [100, 100, 200, 100], "color": null})",
        R"({"kind": "ui", "name": "ok", "box": [110, 160, 20, 10]})",
        R"({"kind": "text", "text": "4:05", "key": null, "missing": false, "box": [110, 180, 40, 10], )"
        R"("clip": [100, 100, 200, 100], "color": null})",
    };
    EXPECT_EQ(items, expected);
    // Drops the test's own references to the children first; the dialog that holds them goes last.
    clock->release();
    hidden->release();
    button->release();
    play->release();
    welcome->release();
    dialog->release();
}
