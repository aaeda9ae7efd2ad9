/*
 * Checks how face names are resolved, how fonts measure text and how DeviceContext draws it. The
 * exact glyph shapes depend on the installed font files, so most checks compare measurements with
 * each other or set bounds on them instead of listing pixels. The drawing tests select a font and
 * a colour into a context, draw on a blank bitmap and compare the painted pixels with the font's
 * own metrics. A negative height asks for an em of that size, a positive one for a whole cell.
 */
#include "Pixels.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FaceCatalog.h"
#include "platform/gdi/Font.h"

#include <gtest/gtest.h>

#include <climits>

using namespace platform::gdi;
using platform::gdi::test::paintedPixels;
using platform::gdi::test::PixelSet;
using platform::gdi::test::pixelsOf;

namespace {

constexpr Color ink = 0xFF2040C0;

std::shared_ptr<Font> font(int height, bool antialiased = false, bool bold = false, bool underline = false)
{
    FontSpec spec;
    spec.face = "Arial";
    spec.height = height;
    spec.antialiased = antialiased;
    spec.bold = bold;
    spec.underline = underline;
    auto f = Font::create(spec);
    // An ASSERT macro returns without a value and so cannot be used in a function that returns
    // one; a failure is recorded here and the pointer is still handed back.
    EXPECT_NE(f, nullptr);
    return f;
}

} // namespace

TEST(Faces, NamedFacesGetAFreeFaceOfTheSameMetrics)
{
    // Names match whatever their case, and an unknown name falls back to Liberation Sans instead
    // of failing.
    const std::pair<const char*, const char*> cases[] = {
        {"Arial", "Liberation Sans"},
        {"ARIAL", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Verdana", "DejaVu Sans"},
        {"Georgia", "DejaVu Serif"},
        {"DejaVu Sans", "DejaVu Sans"},
        {"No Such Face", "Liberation Sans"},
    };
    for (const auto& [name, family] : cases) {
        SCOPED_TRACE(name);
        const FaceFiles files = findFace(name);
        EXPECT_EQ(files.family, family);
        EXPECT_FALSE(files.regular.empty());
        FontSpec spec;
        spec.face = name;
        spec.height = -12;
        const auto f = Font::create(spec);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->family(), family);
    }
    // The directory differs between systems, so only part of the file name is looked for.
    EXPECT_NE(findFace("Arial").bold.find("LiberationSans-Bold"), std::string::npos);
}

TEST(Fonts, HeightsSetTheEmOrTheCell)
{
    const auto em = font(-20);
    const TextMetrics& m = em->metrics();
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_GT(m.height, 20); // the cell holds the em and the leading
    EXPECT_LT(m.height, 26);
    EXPECT_GT(m.ascent, 3 * m.descent);

    const auto cell = font(20);
    EXPECT_EQ(cell->metrics().height, 20);
    // A cell of 20 must also hold the leading, so its em is smaller than 20 and the same text
    // comes out narrower.
    EXPECT_LT(cell->textWidth("Sample"), em->textWidth("Sample"));
}

// A height from data past the limit either way is the limit's: the metrics
// of the largest cell and em still add up within int.
TEST(Fonts, HeightsPastTheLimitAreTheLimit)
{
    // INT_MIN has no positive counterpart in int, so it has to be limited before its sign is
    // changed.
    for (const int height : {INT_MIN, -Font::kMaxHeight - 1, Font::kMaxHeight + 1, INT_MAX}) {
        SCOPED_TRACE(height);
        const auto f = font(height);
        const auto limit = font(height < 0 ? -Font::kMaxHeight : Font::kMaxHeight);
        EXPECT_EQ(f->metrics().height, limit->metrics().height);
        EXPECT_EQ(f->spec().height, limit->spec().height);
    }
}

TEST(Fonts, ExtentsAddUpAdvances)
{
    const auto f = font(-16);
    EXPECT_EQ(f->textExtent(""), (Size{0, 0}));
    EXPECT_EQ(f->textWidth(""), 0);
    const Size s = f->textExtent("Hello");
    EXPECT_EQ(s.height, f->metrics().height);
    // This holds only while advances are whole pixels and nothing is added or taken away between
    // the "e" and the "l".
    EXPECT_EQ(s.width, f->textWidth("He") + f->textWidth("llo"));
    EXPECT_GT(f->textWidth("WWW"), f->textWidth("iii"));
    EXPECT_GT(font(-16, false, true)->textWidth("Hello"), s.width); // bold is wider
    // Bytes of the Western code page are its characters: 0x85 is an ellipsis.
    EXPECT_GT(f->textWidth("\x85"), f->textWidth("."));
}

TEST(Text, DrawsInsideItsExtentInTheTextColour)
{
    const auto f = font(-16);
    Bitmap b(120, 40);
    DeviceContext dc(&b);
    dc.setFont(f);
    dc.setTextColor(ink);
    // With this alignment y names the baseline, so the cell's top lies the ascent above it.
    dc.setTextAlign(TextAlign::Baseline);
    const int x = 10, baseline = 25;
    dc.textOut(x, baseline, "Hexagon");
    const Size extent = f->textExtent("Hexagon");
    const PixelSet painted = paintedPixels(b);
    // The checks in the loops below would pass on an empty set, so the test stops here if too
    // little was drawn.
    ASSERT_GT(painted.size(), 50u);
    // Hard-edged text paints the colour itself and nothing else.
    EXPECT_EQ(pixelsOf(b, ink), painted);
    const int top = baseline - f->metrics().ascent;
    for (auto [px, py] : painted) {
        // One pixel of slack on either side allows for a glyph that reaches slightly beyond its
        // advance.
        EXPECT_GE(px, x - 1);
        EXPECT_LT(px, x + extent.width + 1);
        EXPECT_GE(py, top);
        EXPECT_LT(py, top + extent.height);
    }
    // "g" reaches below the baseline, "H" stands on it.
    bool below = false;
    for (auto [px, py] : painted)
        below |= py > baseline;
    EXPECT_TRUE(below);
    EXPECT_EQ(b.pixel(x + 1, baseline - 1), ink); // the foot of the H

    // Top alignment puts the same picture ascent pixels lower.
    Bitmap t(120, 40);
    DeviceContext dc2(&t);
    dc2.setFont(f);
    dc2.setTextColor(ink);
    // This context keeps its initial top alignment, so passing baseline - ascent as y must give
    // exactly the same pixels.
    dc2.textOut(x, top, "Hexagon");
    EXPECT_EQ(paintedPixels(t), painted);
}

TEST(Text, ANewContextHoldsTheDefaultFont)
{
    const std::shared_ptr<const Font>& standIn = defaultFont();
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->spec().face, "Arial");
    EXPECT_EQ(standIn->spec().height, 0);

    Bitmap b(120, 40);
    DeviceContext dc(&b);
    // Comparing shared pointers compares addresses: the context holds the very same font object,
    // not an equal one.
    EXPECT_EQ(dc.font(), standIn);
    dc.setTextColor(ink);
    dc.textOut(2, 2, "Hexagon");
    EXPECT_FALSE(paintedPixels(b).empty());
}

TEST(Text, AntialiasedTextBlendsItsEdgesOverTheBackground)
{
    const auto f = font(-16, true);
    Bitmap b(120, 30);
    // Black text on opaque white makes each blended pixel a grey with equal channels, so a channel
    // mixed differently from the others would show.
    b.fill(0xFFFFFFFF);
    DeviceContext dc(&b);
    dc.setFont(f);
    dc.setTextColor(0xFF000000);
    dc.textOut(2, 2, "Round o");
    int full = 0, partial = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) {
            const Color c = b.pixel(x, y);
            EXPECT_EQ(alphaOf(c), 255);
            EXPECT_TRUE(redOf(c) == greenOf(c) && greenOf(c) == blueOf(c)); // grey between the two
            // Each comparison adds 0 or 1, which counts the pixels fully covered and those only
            // partly covered.
            full += c == 0xFF000000;
            partial += c != 0xFF000000 && c != 0xFFFFFFFF;
        }
    EXPECT_GT(full, 10);
    EXPECT_GT(partial, 10);
}

TEST(Text, UnderlineRunsTheWholeAdvanceAndClipIsHonoured)
{
    const auto f = font(-16, false, false, true);
    Bitmap b(100, 30);
    DeviceContext dc(&b);
    dc.setFont(f);
    dc.setTextColor(ink);
    dc.setTextAlign(TextAlign::Baseline);
    dc.textOut(5, 20, "a b");
    const int row = 20 + f->underlineOffset();
    // The space between the letters has no pixels of its own, so ink there can only come from the
    // underline.
    for (int x = 5; x < 5 + f->textWidth("a b"); ++x)
        EXPECT_EQ(b.pixel(x, row), ink) << x;

    Bitmap clipped(100, 30);
    DeviceContext dc2(&clipped);
    dc2.setFont(f);
    dc2.setTextColor(ink);
    dc2.intersectClip({0, 0, 10, 30});
    dc2.textOut(5, 5, "Wide text");
    // The text starts at column 5 and would run well past column 10 without the clip.
    for (auto [px, py] : paintedPixels(clipped))
        EXPECT_LT(px, 10);
}

TEST(Text, DrawTextCutsLinesWithAnEllipsisInsideTheBox)
{
    const auto f = font(-14);
    const Rect box{10, 5, 70, 60};
    Bitmap b(120, 80);
    DeviceContext dc(&b);
    dc.setFont(f);
    dc.setTextColor(ink);
    dc.drawText("Short\nA line much too long for the box", box);
    const PixelSet painted = paintedPixels(b);
    for (auto [px, py] : painted)
        EXPECT_TRUE(box.contains(px, py)) << px << "," << py;

    // The first line is drawn as textOut draws it from the box's corner.
    Bitmap first(120, 80);
    DeviceContext dc2(&first);
    dc2.setFont(f);
    dc2.setTextColor(ink);
    dc2.textOut(box.left, box.top, "Short");
    // Only containment is checked, because the painted set also holds the second line.
    for (auto p : paintedPixels(first))
        EXPECT_TRUE(painted.count(p));
    // The second line ends in the ellipsis's dots just inside the box.
    int rightmost = 0;
    // Rows from one cell height below the top belong to the second line, so the first line cannot
    // affect the result.
    for (auto [px, py] : painted)
        if (py >= box.top + f->metrics().height)
            rightmost = std::max(rightmost, px);
    // The cut leaves less than one more character's room before the edge, and the width of four
    // dots is the margin allowed for that.
    EXPECT_GT(rightmost, box.right - f->textWidth("....") - 1);
}

TEST(Text, GrayGlyphsHave65LevelsAndPaddedRows)
{
    const auto f = font(-24);
    const auto* a = f->grayGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(f->grayGlyph('A'), a); // made once, kept with the font
    EXPECT_GT(a->blackBoxX, 5);
    EXPECT_GT(a->blackBoxY, 10);
    // Rows are padded to a multiple of 4 bytes: a box 17 pixels wide needs a pitch of 20. Code
    // that steps through the levels must therefore use the pitch, not the width.
    EXPECT_EQ(a->pitch % 4, 0);
    EXPECT_GE(a->pitch, a->blackBoxX);
    EXPECT_EQ(a->levels.size(), static_cast<size_t>(a->pitch * a->blackBoxY));
    EXPECT_EQ(a->cellIncX, f->glyph('A').advance);
    EXPECT_NEAR(a->originY, f->glyph('A').top, 1);
    int maxLevel = 0;
    bool between = false;
    for (uint8_t v : a->levels) {
        maxLevel = std::max<int>(maxLevel, v);
        between |= v > 0 && v < 64;
    }
    // Levels run from 0 to 64, so the full value is 64 and not 255.
    EXPECT_EQ(maxLevel, 64);
    EXPECT_TRUE(between);

    const auto* space = f->grayGlyph(' ');
    // A space still has a glyph record: its box is empty, but its advance moves the text on.
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->blackBoxX * space->blackBoxY, 0);
    EXPECT_GT(space->cellIncX, 0);
}
