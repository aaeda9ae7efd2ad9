#include "engine/media/font/BitmapFont.h"
#include "engine/media/Graphics.h"
#include "engine/media/font/FontCharPositions.h"
#include "engine/media/font/FontLines.h"

#include "testing/FontFixture.h"
#include "testing/LogCapture.h"
#include "testing/RecordingRenderer.h"

#include <gtest/gtest.h>

using namespace Vantor;
using testing_support::fontFromXml;
using testing_support::glyphXml;
using testing_support::monoFont;

namespace {

std::string kerningXml(const char* list, const std::string& width, const std::string& chars)
{
    std::string node = "<Node>";
    if (!width.empty())
        node += "<Float id=\"width\" value=\"" + width + "\"/>";
    return std::string("<Vector id=\"") + list + "\">" + node + "<String id=\"chars\" value=\"" + chars
        + "\"/></Node></Vector>";
}

FontCharPositions positionsOf(const Font& font, const std::string& text, int start = 0, int count = -1)
{
    FontCharPositions out;
    font.charPositions(UTF8String(text), out, 0.0f, start, count);
    return out;
}

TEST(FontDescription, SpaceWidthMakesThreeSpaceRecords)
{
    auto font = fontFromXml("<Float id=\"spacewidth\" value=\"10\"/>");
    EXPECT_EQ(font->glyph(0x20).width, 10.0f);
    EXPECT_EQ(font->glyph(0xA0).width, 10.0f);
    EXPECT_EQ(font->glyph(0x2002).width, 5.0f);
    EXPECT_EQ(font->glyph(0x2002).sw, 10.0f);
    // Twice the space, with the mean bx of all records (here all 0).
    EXPECT_EQ(font->defaultGlyph().width, 20.0f);
}

TEST(FontDescription, LaterEntriesOverrideEarlierOnes)
{
    auto font =
        fontFromXml("<Float id=\"spacewidth\" value=\"10\"/><Vector id=\"chars\">" + glyphXml("#20", 7, 1, 2, 3, 4)
                    + glyphXml("A", 9, 5, 6, 1, 2,
                               "<Integer id=\"ix\" value=\"3\"/><Integer id=\"iy\" value=\"0x2\"/>"
                               "<Float id=\"sx\" value=\"40\"/><Float id=\"sy\" value=\"50\"/>")
                    + glyphXml("A", 11, 5, 6, 1, 2) + glyphXml(" ", 8, 1, 2, 3, 4) + "</Vector>");
    const FontGlyph& a = font->glyph('A');
    EXPECT_EQ(a.width, 11.0f);
    EXPECT_EQ(a.column, 3);
    EXPECT_EQ(a.row, 2);
    EXPECT_EQ(a.sx, 40.0f);
    EXPECT_EQ(a.sy, 50.0f);
    // "#20" and a blank name the same record.
    EXPECT_EQ(font->glyph(0x20).width, 8.0f);
    EXPECT_EQ(font->glyph(0x20).bx, 3.0f);
}

TEST(FontDescription, KerningListsAndTheirOrder)
{
    struct Case {
        std::string xml;
        std::uint32_t left;
        std::uint32_t right;
        float expected;
    };
    const std::vector<Case> cases = {
        {kerningXml("newkerning", "-1", "AV") + kerningXml("manualkerning", "-3", "AV"), 'A', 'V', -3.0f},
        {kerningXml("newkerning", "", "AVW"), 'A', 'W', 0.0f},
        {kerningXml("newkerning", "-2", "#41;#56;,T#61;"), 'T', 'a', -2.0f},
        {kerningXml("newkerning", "-2", "#41;#56;,T#61;"), 'A', 'V', -2.0f},
        {kerningXml("kerning", "-4", "#0#41#56#57#0#54#61"), 'A', 'W', -4.0f},
        {kerningXml("kerning", "-4", "#0#41#56#57#0#54#61"), 'T', 'a', -4.0f},
        {kerningXml("kerning", "-4", "#56#0#41#57"), 0, 'V', -4.0f},
        // Hexadecimal is read as "%x" reads it: blanks, a sign and "0x" may
        // stand before the digits.
        {kerningXml("newkerning", "-2", "#0x41;# 56;"), 'A', 'V', -2.0f},
        {kerningXml("newkerning", "-2", "#+41;#0X57;"), 'A', 'W', -2.0f},
        {kerningXml("kerning", "-4", "#0#0x54#0x61"), 'T', 'a', -4.0f},
        {kerningXml("kerning", "-4", "#0x0#41#-1"), 'A', 0xFFFF, -4.0f},
        {kerningXml("newkerning", "-2", "#0xg;V"), 0, 'V', -2.0f},
    };
    for (const Case& c : cases) {
        auto font = fontFromXml(c.xml);
        ASSERT_TRUE(font->hasRecord(c.left)) << c.xml;
        EXPECT_EQ(BitmapFont::kerning(font->glyph(c.left), c.right), c.expected) << c.xml;
    }
    // A group of one character, or with an unreadable left character, sets nothing.
    auto font = fontFromXml(kerningXml("newkerning", "-1", "A,#zz;V"));
    EXPECT_FALSE(font->hasRecord('A'));
    EXPECT_FALSE(font->hasRecord('z'));
}

TEST(FontDescription, CellMaximumIgnoresTheLineHeight)
{
    auto font = fontFromXml("<Float id=\"lineheight\" value=\"30\"/><Vector id=\"chars\">"
                            + glyphXml("A", 10, 8, 20, 0, 4) + glyphXml("b", 10, 8, 10, 0, 2) + "</Vector>");
    EXPECT_EQ(font->cellHeight(), 24.0f);
    EXPECT_EQ(font->lineHeight(), 30.0f);
    font->addLayer(std::make_shared<FontLayer>(3.0f, Color(), nullptr));
    font->addLayer(std::make_shared<FontLayer>(2.0f, Color(), nullptr));
    EXPECT_EQ(font->padding(), 3.0f);
    EXPECT_EQ(font->cellHeight(), 30.0f);
}

TEST(FontDescription, GlyphsWithBadNumbersAreLeftOutWithALogLine)
{
    testing_support::LogCapture log;
    auto renderer = testing_support::RecordingRenderer::create();
    auto image = renderer->solidImage("glyphs", 64, 32);
    const std::vector<std::string> bad = {
        glyphXml("A", 10, -8, 12, 0, 0),
        glyphXml("A", 10, 8, 12, 0, 0, "<Float id=\"sx\" value=\"60\"/><Float id=\"sy\" value=\"0\"/>"),
        glyphXml("A", 10, 8, 12, 0, 0, "<Float id=\"sx\" value=\"0\"/><Float id=\"sy\" value=\"-1\"/>"),
        glyphXml("A", 10, 8, 12, 0, 0, "<String id=\"sx\" value=\"nan\"/><Float id=\"sy\" value=\"0\"/>"),
        "<Node><String id=\"c\" value=\"A\"/><String id=\"sh\" value=\"inf\"/></Node>",
    };
    for (const std::string& glyph : bad) {
        auto font = fontFromXml("<Vector id=\"chars\">" + glyph + "</Vector>", image);
        EXPECT_FALSE(font->hasChar('A')) << glyph;
        EXPECT_EQ(&font->glyph('A'), &font->defaultGlyph()) << glyph;
    }
    EXPECT_TRUE(log.contains("no valid rectangle"));
}

TEST(BitmapFontLayout, KerningMovesOnlyThePairThatHasIt)
{
    auto plain = monoFont();
    auto kerned = monoFont(kerningXml("newkerning", "-2", "AV"));
    EXPECT_EQ(positionsOf(*kerned, "AV")[1].x, positionsOf(*plain, "AV")[1].x - 2.0f);
    EXPECT_EQ(positionsOf(*kerned, "VA")[1].x, positionsOf(*plain, "VA")[1].x);
}

TEST(BitmapFontLayout, FirstGlyphStartsAtThePadding)
{
    auto font = monoFont();
    font->addLayer(std::make_shared<FontLayer>(2.0f, Color(), nullptr));
    const FontCharPositions whole = positionsOf(*font, "AB");
    EXPECT_EQ(whole[0].x, 2.0f);
    EXPECT_EQ(whole[0].y, 4.0f);
    EXPECT_EQ(whole[1].x, 12.0f);
    // A range that starts later keeps the bx of its first character.
    EXPECT_EQ(positionsOf(*font, "AB", 1, 1)[0].x, 3.0f);
}

TEST(BitmapFontLayout, TextWidthKinds)
{
    auto font = monoFont();
    font->addLayer(std::make_shared<FontLayer>(2.0f, Color(), nullptr));
    const UTF8String text("AB");
    // B: x = 2 - 1 + 10 + 1 = 12, cell right 12 + 8 + 2.
    EXPECT_EQ(font->textWidth(text, 0.0f, Font::kCellRight, 0, -1), 22.0f);
    EXPECT_EQ(font->textWidth(text, 0.0f, Font::kInkRight, 0, -1), 22.0f);
    // A is followed by B: its ink ends before its right padding.
    EXPECT_EQ(font->textWidth(text, 0.0f, Font::kInkRight, 0, 1), 10.0f);
    EXPECT_EQ(font->textWidth(text, 0.0f, Font::kPen, 0, -1), 21.0f);
    // Extra spacing follows every character, the last one too.
    EXPECT_EQ(font->textWidth(text, 3.0f, Font::kPen, 0, -1), 27.0f);
    EXPECT_EQ(font->textWidth(text, 0.0f, Font::kPen, 5, 1), 2.0f);
    EXPECT_EQ(font->textWidth(text, 0.0f, Font::kCellRight, 5, 1), 0.0f);
    EXPECT_EQ(font->textWidth(UTF8String(""), 0.0f, Font::kPen, 0, -1), 0.0f);
}

TEST(BitmapFontLookup, SubstitutesSpacesAndMissingGlyphs)
{
    auto withStraight = monoFont();
    EXPECT_EQ(withStraight->resolveChar(0x201C), 0x22u);
    auto withoutStraight = fontFromXml("<Vector id=\"chars\">" + glyphXml("#bb", 6, 4, 4, 0, 0) + "</Vector>");
    EXPECT_EQ(withoutStraight->resolveChar(0x201C), 0xBBu);
    EXPECT_EQ(withStraight->resolveChar(0x2014), static_cast<std::uint32_t>('-'));
    EXPECT_TRUE(withStraight->hasChar(0x3000));
    EXPECT_FALSE(withStraight->hasChar(0x4E00));
    EXPECT_EQ(&withStraight->glyph(0x4E00), &withStraight->defaultGlyph());
    EXPECT_EQ(withStraight->defaultGlyph().width, 10.0f);
}

// Texts come from data files and players: each lead byte counts for the
// length its sequence claims, other bytes for one character each, and a
// sequence cut short by the end of the text is one character that reads no
// further than the text.
TEST(BitmapFontLayout, BrokenUtf8LaysOutOneCharacterPerSequence)
{
    auto font = monoFont();
    // Long enough to live outside the string object, where reading past the
    // end is caught.
    const std::string prefix(24, 'A');
    struct Case {
        std::string bytes;
        std::size_t characters;
    };
    const Case cases[] = {
        {"\xE4\xB8\x80", 1},      {"\xF0\x9F\x98\x80", 1}, {"\xC0\x80", 2}, {"\xF5\x80\x80\x80", 4},
        {"\x80\x80", 2},          {"\xC3", 1},              {"\xE4", 1},      {"\xE4\xB8", 1},
        {"\xF0", 1},              {"\xF0\x9F", 1},          {"\xF0\x9F\x98", 1},
    };
    for (const Case& c : cases) {
        const std::string text = prefix + c.bytes;
        EXPECT_EQ(positionsOf(*font, text).size(), prefix.size() + c.characters) << testing::PrintToString(c.bytes);
        EXPECT_EQ(positionsOf(*font, text, static_cast<int>(prefix.size())).size(), c.characters);
    }
}

// Drawing into the recording renderer's window target.
struct FontDrawing : ::testing::Test {
    std::shared_ptr<testing_support::RecordingRenderer> renderer = testing_support::RecordingRenderer::create();
    std::shared_ptr<Image> glyphs = renderer->solidImage("glyphs", 160, 96);

    // The drawn batches' vertices, in order, of one frame.
    std::vector<std::vector<Vertex>> draw(BitmapFont& font, FontLines& lines, float scale = 1.0f)
    {
        renderer->clearRecording();
        Graphics& graphics = *renderer->mainGraphics();
        graphics.beginFrame();
        graphics.reset();
        graphics.setScale(scale);
        // Every quad the font makes, even one a later layer hides.
        graphics.setHiddenCulling(false);
        font.drawLines(graphics, lines);
        graphics.endFrame();
        std::vector<std::vector<Vertex>> quads;
        for (const auto& batch : renderer->batches()) {
            auto vertices = renderer->vertices(batch);
            for (std::size_t i = 0; i + 4 <= vertices.size(); i += 4)
                quads.emplace_back(vertices.begin() + static_cast<long>(i),
                                   vertices.begin() + static_cast<long>(i) + 4);
        }
        return quads;
    }
    static FontLines linesOf(const std::string& text)
    {
        FontLines lines;
        lines.lines().emplace_back().text = text;
        return lines;
    }
};

TEST_F(FontDrawing, EveryLayerDrawsEveryGlyphButSpacesAndBoxesTheMissingOnes)
{
    glyphs->frame(0)->imageData()->setAlphaOnly(true);
    auto font = monoFont("", glyphs);
    font->addLayer(std::make_shared<FontLayer>(0.0f, Color(0xFFFF0000u), nullptr));
    font->addLayer(std::make_shared<FontLayer>(0.0f, Color(0xFF0000FFu), nullptr));
    FontLines lines = linesOf("A B\xE4\xB8\x80");
    const auto quads = draw(*font, lines);
    // Two layers of A, B and the box of the missing U+4E00.
    ASSERT_EQ(quads.size(), 6u);
    // The box: at (x + 1, y + 1), default width + 2p - 1 by cell maximum + 2p - 1.
    const auto& box = quads[2];
    // B ends its advance at 24; the default glyph's bx is the mean of all records.
    EXPECT_FLOAT_EQ(box[0].x + 0.5f, 24.0f + font->defaultGlyph().bx + 1.0f);
    EXPECT_FLOAT_EQ(box[2].x - box[0].x, 9.0f);
    EXPECT_FLOAT_EQ(box[2].y - box[0].y, 13.0f);
    // The last layer is drawn first, so the first ends on top.
    EXPECT_EQ(quads[0][0].colour, 0xFF0000FFu);
    EXPECT_EQ(quads[3][0].colour, 0xFFFF0000u);
}

TEST_F(FontDrawing, TheMissingGlyphBoxScalesWithTheGlyphs)
{
    glyphs->frame(0)->imageData()->setAlphaOnly(true);
    auto font = monoFont("", glyphs);
    font->addLayer(std::make_shared<FontLayer>(0.0f, Color(0xFFFF0000u), nullptr));
    FontLines lines = linesOf("AB\xE4\xB8\x80");
    const auto plain = draw(*font, lines);
    const auto doubled = draw(*font, lines, 2.0f);
    // A, B and the box, all scaled about the same pivot: the box stands
    // after B at twice its distance, not somewhere of its own.
    ASSERT_EQ(plain.size(), 3u);
    ASSERT_EQ(doubled.size(), 3u);
    for (std::size_t q = 0; q < 3; ++q) {
        for (std::size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(::testing::Message() << "quad " << q << " corner " << k);
            EXPECT_FLOAT_EQ(doubled[q][k].x + 0.5f, 2.0f * (plain[q][k].x + 0.5f));
            EXPECT_FLOAT_EQ(doubled[q][k].y + 0.5f, 2.0f * (plain[q][k].y + 0.5f));
        }
    }
}

TEST_F(FontDrawing, CellsOutsideTheirImageAreNotDrawn)
{
    auto font = monoFont("", glyphs);
    auto layer = std::make_shared<FontLayer>(1.0f, Color(), renderer->solidImage("outline", 32, 32));
    layer->addCellPosition('A', {0.0f, 0.0f});
    layer->addCellPosition('B', {30.0f, 0.0f});
    font->addLayer(layer);
    Quad quad;
    EXPECT_TRUE(font->setGlyphQuad(quad, 'A', *layer));
    EXPECT_FLOAT_EQ(quad.corner(2).u, 10.0f / 32.0f);
    EXPECT_FLOAT_EQ(quad.corner(2).v, 14.0f / 32.0f);
    EXPECT_FALSE(font->setGlyphQuad(quad, 'B', *layer));
    EXPECT_FALSE(font->setGlyphQuad(quad, 'C', *layer));
    FontLines lines = linesOf("ABC");
    EXPECT_EQ(draw(*font, lines).size(), 1u);
}

// A padded layer image without cell positions holds the font image's grid
// with every cell grown by the padding on each side.
TEST_F(FontDrawing, PaddedLayerWithoutCellsCutsTheGrownGrid)
{
    auto font = fontFromXml("<Vector id=\"chars\">"
                                + glyphXml("A", 10, 8, 12, 0, 0,
                                           "<Integer id=\"ix\" value=\"2\"/><Integer id=\"iy\" value=\"1\"/>"
                                           "<Float id=\"sx\" value=\"20\"/><Float id=\"sy\" value=\"16\"/>")
                                + "</Vector>",
                            glyphs);
    auto layer = std::make_shared<FontLayer>(1.0f, Color(), renderer->solidImage("padded", 64, 64));
    font->addLayer(layer);
    Quad quad;
    ASSERT_TRUE(font->setGlyphQuad(quad, 'A', *layer));
    // Cell at (2 x 2 x 1 + 20, 1 x 2 x 1 + 16), 8 + 2 by 12 + 2.
    EXPECT_FLOAT_EQ(quad.corner(0).u, 24.0f / 64.0f);
    EXPECT_FLOAT_EQ(quad.corner(0).v, 18.0f / 64.0f);
    EXPECT_FLOAT_EQ(quad.corner(2).u, 34.0f / 64.0f);
    EXPECT_FLOAT_EQ(quad.corner(2).v, 32.0f / 64.0f);
}

TEST_F(FontDrawing, TintsOnlyAlphaOnlyGlyphImages)
{
    auto font = monoFont("", glyphs);
    font->addLayer(std::make_shared<FontLayer>(0.0f, Color(0xFF00FF00u), nullptr));
    font->addLayer(std::make_shared<FontLayer>(0.0f, Color(0xFF0000FFu), nullptr));
    FontLines lines = linesOf("A");
    lines.colors().push_back(Color(0xFFFF0000u));
    EXPECT_TRUE(font->hasFixedColors());
    auto coloured = draw(*font, lines);
    EXPECT_EQ(coloured[0][0].colour, 0xFFFFFFFFu);
    glyphs->frame(0)->imageData()->setAlphaOnly(true);
    EXPECT_FALSE(font->hasFixedColors());
    auto tinted = draw(*font, lines);
    // One block colour tints the first layer only; the second keeps its own.
    EXPECT_EQ(tinted[1][0].colour, 0xFFFF0000u);
    EXPECT_EQ(tinted[0][0].colour, 0xFF0000FFu);
    EXPECT_EQ(font->defaultColor().packed(), 0xFF0000FFu);
}

} // namespace
