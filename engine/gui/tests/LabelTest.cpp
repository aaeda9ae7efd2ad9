/*
 * Checks how a label splits, wraps, cuts, measures and aligns its text, and how it takes text,
 * colours and styles from property nodes, Lua tables, script calls and animations. The fixture
 * holds one fixed-cell font, so expected widths can be worked out by hand. Layout tests build a
 * label from that font with a wrap style and a maximum width, set the text, then read back the
 * laid-out lines. Tests that change the font do so before they make the label, because the label
 * takes the fixture's font at construction. Creation by class name needs the GUI factories, which
 * the fixture's constructor registers.
 */
#include "engine/gui/Label.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/gui/GuiFactories.h"
#include "engine/gui/ModifierTextDots.h"

#include "testing/AnimTestSupport.h"
#include "testing/FontFixture.h"

#include <gtest/gtest.h>

using namespace Vantor;
using testing_support::glyphXml;
using testing_support::monoFont;

namespace {

// Counts its layouts.
class CountingLabel : public Label {
public:
    using Label::Label;
    // Still runs the base layout, so the lines stay real while the calls are counted.
    void layout() override
    {
        ++layouts;
        Label::layout();
    }
    // Set to zero after the Label base is constructed, so work done in that constructor is not in
    // the count; tests compare two readings rather than expect a total.
    int layouts = 0;
};

// Labels in the fixed-cell font: n characters measure 10 (n - 1) + 8.
struct LabelTest : scene_test::AnimTest {
    // Tests may add layers to this font or replace it. GoogleTest builds a new fixture object for
    // each test, so a replacement does not carry over to the next one.
    std::shared_ptr<BitmapFont> font = monoFont();

    // The base fixture is constructed first, and gApplication has to exist by then. Without the
    // registration, createFromLua would have no entry from here for the class name 'Label'.
    LabelTest() { registerGuiFactories(*gApplication->objectFactory()); }

    // The text is set after construction, when font, wrap style and maximum width are already in
    // place, so the lines reflect all three.
    SmartPtr<Label> label(int wrapStyle, float maxWidth, const std::string& text)
    {
        SmartPtr<Label> made(new Label(0.0f, 0.0f, maxWidth, 20.0f, wrapStyle, font));
        made->setText(text);
        return made;
    }
    // Returns the lines as laid out, not the source text, so breaks, kept blanks and added dots
    // show up in the comparison.
    static std::vector<std::string> linesOf(const Label& label)
    {
        std::vector<std::string> lines;
        for (const FontLine& line : label.lines().lines())
            lines.push_back(line.text.str());
        return lines;
    }
    // Wraps the given keys in a Label node and hands it back with shared ownership. A caller that
    // passes .get() of the result must use it within the same full expression, as the temporary
    // pointer ends there.
    static std::shared_ptr<PropertyNode> nodeOf(const std::string& xml)
    {
        auto store = std::make_shared<PropertyStore>();
        // EXPECT rather than ASSERT, since a fatal GoogleTest assertion cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(store->parseBuffer("<Properties><Label id=\"label\">" + xml + "</Label></Properties>"));
        return store->getNode("label");
    }
};

using Lines = std::vector<std::string>;

TEST_F(LabelTest, BackslashNSplitsAndTheSameTextIsNotLaidOutAgain)
{
    SmartPtr<CountingLabel> counting(new CountingLabel(0.0f, 0.0f, 0.0f, 0.0f, Label::kAutoWidth, font));
    counting->setText("AB\\nC");
    EXPECT_EQ(linesOf(*counting), (Lines{"AB", "C"}));
    const int layouts = counting->layouts;
    // A real line break here, a backslash and an n before. Both give the same stored text, so the
    // second call must leave the count as it was.
    counting->setText("AB\nC");
    EXPECT_EQ(counting->layouts, layouts);
}

TEST_F(LabelTest, AutoWidthKeepsEmptyLinesAndIgnoresTheMaximum)
{
    auto made = label(Label::kAutoWidth, 10.0f, "AB\n\nABCD");
    EXPECT_EQ(linesOf(*made), (Lines{"AB", "", "ABCD"}));
    // The widest line decides: "ABCD" measures 10 * 3 + 8 = 38, although the maximum passed in is
    // 10.
    EXPECT_EQ(made->textWidth(), 38.0f);
    EXPECT_EQ(made->width(), 38.0f);
}

TEST_F(LabelTest, WordWrap)
{
    struct Case {
        const char* text;
        float maxWidth;
        Lines lines;
    };
    // Widths to compare against the maximum: 2 characters are 18, 3 are 28, 4 are 38. So 25 takes
    // two letters a line, and 37 is one unit short for "ABCD". A maximum of 5 is below a single
    // letter's 8, yet a line still takes one character, so wrapping always moves forward.
    const std::vector<Case> cases = {
        {"AB CD", 30, {"AB", "CD"}},
        // The line keeps the blanks that fit; the next one starts after them.
        {"AB   CD  ", 30, {"AB  ", "CD"}},
        {"AB CD", 48, {"AB CD"}},
        // The part up to the hyphen fits, one more character does not.
        {"ABC-DEF", 40, {"ABC-", "DEF"}},
        // No break after a dash that a digit follows.
        {"AB-12CD", 40, {"AB-1", "2CD"}},
        {"ABCDEFG", 25, {"AB", "CD", "EF", "G"}},
        {"ABCD", 37, {"ABC", "D"}},
        {"AB", 5, {"A", "B"}},
        {"AB CD\nEF", 30, {"AB", "CD", "EF"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesOf(*label(Label::kWordWrap, c.maxWidth, c.text)), c.lines) << c.text << " in " << c.maxWidth;
}

TEST_F(LabelTest, Truncation)
{
    struct Case {
        const char* text;
        float maxWidth;
        bool ellipsisGlyph;
        Lines lines;
    };
    // The dots count towards the width: "ABC..." is six characters, 58, and just fits, while the
    // seven of "ABCDEFG" need 68. A text of exactly 58 is left whole. At 20 not even the three
    // dots (28) fit, so the line comes out empty.
    const std::vector<Case> cases = {
        {"ABCDEFG", 58, false, {"ABC..."}},
        {"ABCDEF", 58, false, {"ABCDEF"}},
        // No kept start ends on a blank.
        {"AB CDEF", 58, false, {"AB..."}},
        {"ABCDEF", 20, false, {""}},
        {"ABCDEF", 38, true, {"ABC\xE2\x80\xA6"}},
    };
    for (const Case& c : cases) {
        // With a glyph for U+2026 in the font, one character replaces the three dots, and "ABC"
        // plus it is 38 wide. This changes the fixture's font for the cases that follow, so cases
        // expecting three dots must come before it.
        if (c.ellipsisGlyph)
            font = testing_support::fontFromXml(testing_support::monoGlyphsXml().insert(
                testing_support::monoGlyphsXml().size() - 9, glyphXml("#2026", 10, 8, 12, 1, 2)));
        EXPECT_EQ(linesOf(*label(Label::kTruncate, c.maxWidth, c.text)), c.lines) << c.text << " in " << c.maxWidth;
    }
}

TEST_F(LabelTest, PadOffsetFollowsTheAnchorKind)
{
    font->addLayer(std::make_shared<FontLayer>(3.0f, Color(), nullptr));
    struct Case {
        std::uint32_t anchor;
        int padStyle;
        Point_t<float> offset;
    };
    // With a layer padding of 3, the offset points towards the anchored side: right and bottom
    // give +3, left and top give -3, and a centred axis gives 0. An explicit anchor or kPadNone
    // gives no offset at all.
    const std::vector<Case> cases = {
        {AnchorPoint::kBottomRight, Label::kPadOffset, {3, 3}}, {AnchorPoint::kTopLeft, Label::kPadOffset, {-3, -3}},
        {AnchorPoint::kTop, Label::kPadOffset, {0, -3}},        {AnchorPoint::kCenter, Label::kPadOffset, {0, 0}},
        {AnchorPoint::kBottomRight, Label::kPadNone, {0, 0}},   {AnchorPoint::kExplicit, Label::kPadOffset, {0, 0}},
    };
    for (const Case& c : cases) {
        auto made = label(Label::kAutoWidth, 0.0f, "AB");
        made->setPadStyle(c.padStyle);
        made->setAnchorPoint(c.anchor);
        EXPECT_EQ(made->padOffset(), c.offset) << c.anchor << " " << c.padStyle;
        // The padding shifts the position seen by the owner, while x() keeps the value that was
        // set.
        EXPECT_EQ(made->ownerX(), made->x() + c.offset.x);
    }
}

TEST_F(LabelTest, HeightFromLinesAndTheFittingRule)
{
    // Cell maximum 14 with a padding of 6: cell height 26.
    font->addLayer(std::make_shared<FontLayer>(6.0f, Color(), nullptr));
    auto made = label(Label::kAutoWidth, 0.0f, "A\nB\nC");
    made->setLineHeight(20.0f);
    // Two line steps of 20 plus one full cell of 26 for the last line make 66.
    EXPECT_EQ(made->textHeight(), 66.0f);
    EXPECT_EQ(made->height(), 66.0f);
    made->setMaxHeight(50.0f);
    made->setAutoFitHeight(false);
    // With automatic fitting off, the maximum of 50 caps the 66 that the text would need.
    EXPECT_EQ(made->height(), 50.0f);
}

TEST_F(LabelTest, AlignmentPlacesLinesInTheWidest)
{
    auto made = label(Label::kAutoWidth, 0.0f, "ABCD\nAB");
    made->setAlignH(Label::kRight);
    // "ABCD" is 38 wide and "AB" 18, which leaves 20 free: all of it goes before the line when
    // right-aligned, half when centred.
    EXPECT_EQ(made->lines().lines()[1].x, 20.0f);
    made->setAlignH(Label::kCenter);
    EXPECT_EQ(made->lines().lines()[1].x, 10.0f);
}

TEST_F(LabelTest, PropertiesNeedASectionForTheFontAndKeepLayerAlpha)
{
    SmartPtr<Label> made(new Label());
    made->setFont(font);
    // The font key names no section, so the font set before must survive the reading. "middle" is
    // not an accepted alignment word and leaves the label left-aligned.
    made->readProperties(nodeOf("<String id=\"font\" value=\"big\"/><String id=\"color0\" value=\"#80102030\"/>"
                                "<String id=\"wrapstyle\" value=\"truncate\"/><String id=\"alignh\" value=\"middle\"/>"
                                "<String id=\"value\" value=\"Hi\"/>")
                             .get());
    EXPECT_EQ(made->font(), font);
    EXPECT_EQ(made->wrapStyle(), Label::kTruncate);
    EXPECT_EQ(made->alignH(), Label::kLeft);
    EXPECT_EQ(made->text().str(), "Hi");
    ASSERT_EQ(made->lines().colors().size(), 1u);
    // The string's alpha of 80 does not show in the layer colour, which comes out opaque.
    EXPECT_EQ(made->lines().colors()[0].packed(), 0xFF102030u);
    EXPECT_TRUE(made->hasOption(GraphicsSettings::kRoundPos));
    // Color takes alpha first, so this is a half-transparent red. Setting layer 2 while only layer
    // 0 exists fills layer 1 with opaque black.
    made->setLayerColor(Color(0.5f, 1.0f, 0.0f, 0.0f), 2);
    ASSERT_EQ(made->lines().colors().size(), 3u);
    EXPECT_EQ(made->lines().colors()[1].packed(), 0xFF000000u);
    EXPECT_EQ(made->lines().colors()[2].packed(), 0xFFFF0000u);
}

// A text key comes before a literal text, and a property file's "value"
// serves only when neither is given; a key the table lacks is tried with the
// platform's suffix.
TEST_F(LabelTest, TextComesFromTheKeyThenTheTextThenTheValue)
{
    gApplication->createBasicProperties();
    loadTemplates("<root><String id='T_HELLO'>Hello</String><String id='T_QUIT_WIN'>Quit</String></root>");
    struct Case {
        const char* keys;
        const char* text;
    };
    const std::vector<Case> properties = {
        {"<String id='textid' value='T_HELLO'/><String id='text' value='Literal'/><String id='value' value='V'/>",
         "Hello"},
        {"<String id='textid' value='T_QUIT'/>", "Quit"},
        {"<String id='textid' value=''/><String id='text' value='Literal'/><String id='value' value='V'/>", "Literal"},
        {"<String id='text' value=''/><String id='value' value='V'/>", "V"},
    };
    for (const Case& c : properties) {
        SmartPtr<Label> made(new Label());
        made->readProperties(nodeOf(c.keys).get());
        EXPECT_EQ(made->text().str(), c.text) << c.keys;
    }
    // Lua tables accept the key as textID or textid. A number is not taken as a text key, so the
    // literal text is used instead.
    const std::vector<Case> tables = {
        {"{class = 'Label', textID = 'T_HELLO', text = 'Literal'}", "Hello"},
        {"{class = 'Label', textid = 'T_QUIT'}", "Quit"},
        {"{class = 'Label', textID = 5, text = 'Literal'}", "Literal"},
    };
    for (const Case& c : tables) {
        SmartPtr<Label> made =
            gApplication->objectFactory()->createFromLua(lua->runString("return " + std::string(c.keys))).cast<Label>();
        ASSERT_TRUE(made) << c.keys;
        EXPECT_EQ(made->text().str(), c.text) << c.keys;
    }
    SmartPtr<Label> made = label(Label::kAutoWidth, 0.0f, "Hi");
    // The call returns the key, not the looked-up text; the label keeps both.
    EXPECT_EQ(runWith(made.get(), "return node:setTextID('T_HELLO')").toStdString(), "T_HELLO");
    EXPECT_EQ(made->text().str(), "Hello");
    EXPECT_EQ(made->textKey(), "T_HELLO");
    EXPECT_NE(errorOf(made.get(), "node:setTextID('T_HELLO', 2)").find("too many arguments"), std::string::npos);
}

TEST_F(LabelTest, WithoutAFontNothingIsMeasuredAndTheSizeStays)
{
    SmartPtr<Label> made(new Label(0.0f, 0.0f, 40.0f, 20.0f, Label::kAutoWidth, nullptr));
    made->setText("Hello");
    // Even with automatic width, a label without a font keeps the width it was constructed with.
    EXPECT_EQ(made->width(), 40.0f);
    EXPECT_EQ(made->textWidth(), 0.0f);
    EXPECT_EQ(made->measure(UTF8String("Hello")), 0.0f);
}

TEST_F(LabelTest, LuaTextFunctionsAndTheirArgumentChecks)
{
    SmartPtr<Label> made = label(Label::kAutoWidth, 0.0f, "Hi");
    EXPECT_EQ(runWith(made.get(), "return node:text()").toStdString(), "Hi");
    // After C++ and Lua have each undone their escapes, the label receives a backslash and an n.
    // The call returns the text in that form, while the layout splits it into two lines.
    EXPECT_EQ(runWith(made.get(), "return node:setText('AB\\\\nC')").toStdString(), "AB\\nC");
    EXPECT_EQ(linesOf(*made), (Lines{"AB", "C"}));
    EXPECT_NE(errorOf(made.get(), "node:text(1)").find("too many arguments"), std::string::npos);
    EXPECT_NE(errorOf(made.get(), "node:setText('a', 2)").find("too many arguments"), std::string::npos);
    // Called with a dot, the argument stands in the node's place: a plain table is rejected as no
    // C++ object, a number as no table.
    EXPECT_NE(errorOf(made.get(), "node.text({})").find("not a C++ object"), std::string::npos);
    EXPECT_NE(errorOf(made.get(), "node.text(1)").find("table expected"), std::string::npos);
}

TEST_F(LabelTest, LuaTablesMakeLabelsByTypeName)
{
    Vantor::LuaVar description = lua->runString(
        "return {class = 'Label', text = 'Hello world', wrapStyle = 'wordwrap', maxWidth = 60, align = 'right',"
        " color0 = 0xff0000ff, color1 = {r = 0, g = 1, b = 0}, color3 = 0}");
    SmartPtr<Label> made = gApplication->objectFactory()->createFromLua(description).cast<Label>();
    ASSERT_TRUE(made);
    // The table names no font, so the lines can be measured only from here on. "Hello world" is
    // wider than 60 and wraps, while "Hello" alone is 48.
    made->setFont(font);
    EXPECT_EQ(linesOf(*made), (Lines{"Hello", "world"}));
    EXPECT_EQ(made->alignH(), Label::kRight);
    // The colours are read up to the first missing index.
    ASSERT_EQ(made->lines().colors().size(), 2u);
    // A colour may be a number with alpha in the top byte or a table of components; a table
    // without alpha gives an opaque colour. As color2 is absent, color3 is not read.
    EXPECT_EQ(made->lines().colors()[0].packed(), 0xFF0000FFu);
    EXPECT_EQ(made->lines().colors()[1].packed(), 0xFF00FF00u);
}

// A script table whose "__index" answers every key would list layer colours
// without end; the reading stops after as many as any font could use.
TEST_F(LabelTest, LayerColoursFromATableThatAnswersEveryKeyEnd)
{
    // The metamethod itself gives up after 100000 requests, so a reader without a limit would fail
    // the size check below instead of hanging the test.
    Vantor::LuaVar description = lua->runString(
        "asked = 0"
        " return setmetatable({class = 'Label', text = 'Hi'},"
        " {__index = function(t, key) asked = asked + 1; if asked <= 100000 then return 0xff00ff00 end end})");
    SmartPtr<Label> made = gApplication->objectFactory()->createFromLua(description).cast<Label>();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->lines().colors().size(), static_cast<std::size_t>(Label::kMaxLayerColours));
    EXPECT_EQ(made->lines().colors().back().packed(), 0xFF00FF00u);
}

TEST_F(LabelTest, DebugTextShowsTheTextOnceAfterTheNodesForm)
{
    SmartPtr<Label> made = label(Label::kAutoWidth, 0.0f, "Hi");
    // The qualified call bypasses the label's own override and yields the bare node form, to which
    // the label's parts are compared.
    const std::string base = made->ToStringable::toShortString();
    EXPECT_EQ(made->toString(), base + "; (0.0, 0.0) \"Hi\"; ");
    EXPECT_EQ(made->toShortString(), base + "\"Hi\"; ");
    made->setName("title");
    EXPECT_EQ(made->toString(), base + "; \"title\"; (0.0, 0.0) \"Hi\"; ");
    EXPECT_EQ(made->toShortString(), base + " \"title\"\"Hi\"; ");
}

TEST_F(LabelTest, AnimationDescriptionsSetTheText)
{
    SmartPtr<Label> made = label(Label::kAutoWidth, 0.0f, "Hi");
    runWith(made.get(),
            "node:beginAnimation() node:addSequentialAnimation(1, {delay = 100})"
            " node:addSequentialAnimation(2, {text = 'Later'})");
    // At 50 the delay of 100 is still running. The next two frames bring the total to 111, past
    // the delay, so the following step has set its text.
    frame(50);
    EXPECT_EQ(made->text().str(), "Hi");
    frame(60);
    frame(1);
    EXPECT_EQ(made->text().str(), "Later");
}

TEST_F(LabelTest, TextDotsCycleEverySecondAndCompleteToTheBaseText)
{
    SmartPtr<Label> made = label(Label::kAutoWidth, 0.0f, "Wait");
    auto dots = std::make_shared<ModifierTextDots>(UTF8String("Wait"));
    dots->setTarget(made.get());
    tree->addChild(dots);
    std::vector<std::string> seen;
    for (int second = 0; second < 4; ++second) {
        frame(1000);
        seen.push_back(made->text().str());
    }
    // The cycle has four states, one to three dots and then none.
    EXPECT_EQ(seen, (std::vector<std::string>{"Wait.", "Wait..", "Wait...", "Wait"}));
    // A fifth second starts the cycle again, so completing has dots to remove and the final check
    // is not met by chance.
    frame(1000);
    tree->completeAll();
    EXPECT_EQ(made->text().str(), "Wait");
}

} // namespace
