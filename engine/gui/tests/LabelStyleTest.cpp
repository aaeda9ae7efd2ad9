#include "engine/gui/LabelStyle.h"
#include "engine/gui/MarkupScanner.h"
#include "engine/gui/StyleParser.h"
#include "engine/media/Graphics.h"
#include "engine/scene/TaskRender.h"

#include "engine/gui/tests/StyledTextFixture.h"

namespace gui_test {
namespace {

// In the mono font: the width of a run of n characters.
float runWidth(int n) { return static_cast<float>(10 * (n - 1) + 8); }

} // namespace

TEST_F(StyledTextTest, WordsBecomeRunsAtThePen)
{
    struct Case {
        const char* text;
        Places places;
    };
    const Case cases[] = {
        // The second run starts one blank's advance after the first.
        {"one two", {"one@0,0", "two@33,0"}},
        {"  lead", {"lead@0,0"}},
        {"a  b", {"a@0,0", "b@18,0"}},
        // Backslash and n, CR LF, and line break tags.
        {"a\\nb", {"a@0,0", "b@0,16"}},
        {"a\r\nb", {"a@0,0", "b@0,32"}},
        {"x[br][br]y", {"x@0,0", "y@0,32"}},
        {"a\xE2\x80\xA8"
         "b\xC2\xA0"
         "c",
         {"a@0,0", "b@0,16", "c@13,16"}},
        // A tag ends a run; an escaped "[" is a character of it.
        {"ab[br]cd", {"ab@0,0", "cd@0,16"}},
        {"a\\[b]c", {"a[b]c@0,0"}},
        // A tag that no kind answers to ends the run and shows nothing; a
        // tag without its "]" hides the rest of the text.
        {"a[b]c", {"a@0,0", "c@8,0"}},
        {"[Color=#ff0000]x", {"x@0,0"}},
        {"[color =#ff0000]y", {"y@0,0"}},
        {"a\\\\[b]c", {"a\\[b]c@0,0"}},
        {"ab [unclosed tag", {"ab@0,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(placesOf(*style(c.text)), c.places);
    }
}

TEST_F(StyledTextTest, WordWrapMovesWordsDownAndDropsThoseWiderThanTheText)
{
    auto made = style("AAAAAA BBBBBB CCCCCCCCCCCCCCCC DDDDDD", 100.0f, Label::kWordWrap);
    EXPECT_EQ(linesOf(*made), (Lines{{"AAAAAA"}, {"BBBBBB"}, {"DDDDDD"}}));
    EXPECT_EQ(placesOf(*made)[2], "DDDDDD@0,32");
}

TEST_F(StyledTextTest, TruncationCutsTheOverflowingWordAndEndsTheLine)
{
    struct Case {
        float width;
        const char* text;
        Lines lines;
    };
    const Case cases[] = {
        {100.0f, "Hello wonderful world", {{"Hello", "w..."}}},
        {80.0f, "Hello wonderful world", {{"He..."}}},
        {80.0f, "Hello wonderful[br]next", {{"He..."}, {"next"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto made = style(c.text, c.width, Label::kTruncate);
        EXPECT_EQ(linesOf(*made), c.lines);
    }
    // Centred, a truncated line still stands inside the text: its edge is
    // where its text ends, not past the pen's mark.
    auto centred = style("[alignh=center]Hello wonderful", 80.0f, Label::kTruncate);
    ASSERT_EQ(placesOf(*centred), (Places{"He...@16,0"}));
}

TEST_F(StyledTextTest, AlignmentSharesTheFreeSpaceOfEachLine)
{
    struct Case {
        const char* text;
        Places places;
    };
    const Case cases[] = {
        {"[alignh=center]ABCD", {"ABCD@31,0"}},
        {"[alignh=right]ABCD[br]AB", {"ABCD@62,0", "AB@82,16"}},
        {"[alignh=right]A[br][/alignh]AB", {"A@92,0", "AB@0,16"}},
        {"[alignh=middle]ABCD", {"ABCD@0,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(placesOf(*style(c.text, 100.0f)), c.places);
    }
}

TEST_F(StyledTextTest, ColourTagsColourTheLayersOfTheRunsAfterThem)
{
    struct Case {
        const char* tag;
        std::uint32_t rgb;
        int layer; // -1: the run has no layer colours
    };
    const Case cases[] = {
        {"[color=#00ff00]", 0x00FF00u, 0},
        {"[color=ff0000]", 0xFF0000u, 0},
        {"[color=#ffff0000]", 0xFF0000u, 0},
        {"[color=0x0000ff]", 0x0000FFu, 0},
        {"[color=0X0000FF]", 0x0000FFu, 0},
        {"[color=ff0000,1]", 0xFF0000u, 1},
        {"[color=ff0000,x]", 0xFF0000u, 0},
        {"[color=zz]", 0x000000u, 0},
        {"[color=]", 0x000000u, 0},
        {"[color=ff,1000000]", 0u, -1},
        {"[color=ff,-1]", 0u, -1},
        {"[color=#00ff00][/color]", 0u, -1},
        {"[/color]", 0u, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        auto made = style(std::string(c.tag) + "go");
        ASSERT_EQ(linesOf(*made), (Lines{{"go"}}));
        const auto& colours = made->lines()[0]->front()->lines().colors();
        if (c.layer < 0) {
            EXPECT_TRUE(colours.empty());
            continue;
        }
        ASSERT_EQ(colours.size(), static_cast<std::size_t>(c.layer + 1));
        EXPECT_EQ(colours[static_cast<std::size_t>(c.layer)].packed(), 0xFF000000u | c.rgb);
    }
    // A colour left open stays in force for the next text.
    auto made = style("[color=#00ff00]go[/color] stop [color=#0000ff]");
    EXPECT_TRUE(made->lines()[0]->back()->lines().colors().empty());
    made->setText("later");
    EXPECT_EQ(made->lines()[0]->front()->lines().colors()[0].packed(), 0xFF0000FFu);
}

TEST_F(StyledTextTest, FontAndWordTagsRestoreWhatTheyReplaced)
{
    auto made = style("[/font][/wrapstyle][/alignv][font=flat,fonts]a[font=nothing,fonts]b[/font]c[/font]d");
    const auto& runs = *made->lines()[0];
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0]->font(), getFont(*engine.manager, "fonts", "flat"));
    EXPECT_FALSE(runs[1]->font()) << "a font that is not found leaves the run without one";
    EXPECT_EQ(runs[2]->font(), getFont(*engine.manager, "fonts", "flat"));
    EXPECT_EQ(runs[3]->font(), mono);
    EXPECT_TRUE(made->state().fontStack.empty());

    auto zigzag = style("[wrapstyle=truncate][wrapstyle=zigzag]a[/wrapstyle]", 100.0f, Label::kWordWrap);
    EXPECT_EQ(zigzag->state().wrapStyle, Label::kTruncate);
    EXPECT_EQ(zigzag->state().wrapStyleStack.size(), 1u);
    auto aligned = style("[alignv=baseline]a");
    EXPECT_EQ(aligned->state().alignV, 2);
}

TEST_F(StyledTextTest, TabStops)
{
    struct Case {
        const char* text;
        Places places;
    };
    const Case cases[] = {
        {"[tabs=100,200]a[tab]b[tab]c[tab=1]d", {"a@0,0", "b@100,0", "c@200,0", "d@100,0"}},
        {"[tabs=0x10]a[tab]b", {"a@0,0", "b@16,0"}},
        {"[tabs=010]a[tab]b", {"a@0,0", "b@8,0"}},
        {"[tabs=5,,x,20]abc[tab]d", {"abc@0,0", "d@28,0"}},
        {"[tabs=8,20]a[tab]b", {"a@0,0", "b@8,0"}},
        {"[tabs=50,60]ab[tab=0]c[tab=3]d", {"ab@0,0", "c@18,0", "d@26,0"}},
        {"[tabs=]a[tab]b", {"a@0,0", "b@8,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(placesOf(*style(c.text, 400.0f)), c.places);
    }
}

TEST_F(StyledTextTest, AWidthTagWrapsWhatFollowsAtTheNewWidth)
{
    auto made = style("AAAA BB [width=40]CC DD", 200.0f, Label::kWordWrap);
    EXPECT_EQ(linesOf(*made), (Lines{{"AAAA", "BB"}, {"CC"}, {"DD"}}));
    EXPECT_EQ(made->width(), 40.0f);
    EXPECT_EQ(style("[width=zz]a", 200.0f)->width(), 200.0f);
    EXPECT_EQ(style("[width=-5]a", 200.0f)->width(), 1.0f);
}

TEST_F(StyledTextTest, ImagesStandInTheTextAndTheTextFlowsAroundThem)
{
    // Right in the line, which becomes as tall as the image.
    auto single = style("AB[image=pic,ui,right,single] CD[br]EF", 100.0f);
    ASSERT_EQ(single->inlineImages().size(), 1u);
    EXPECT_EQ(single->inlineImages()[0]->x(), 70.0f);
    EXPECT_EQ(placesOf(*single), (Places{"AB@0,0", "CD@23,0", "EF@0,20"}));

    // Alone below the line, the text going on under it.
    auto alone = style("AB [image=pic,ui,left,none]CD", 100.0f);
    EXPECT_EQ(alone->inlineImages()[0]->position(), (Point_t<float>{0.0f, 16.0f}));
    EXPECT_EQ(placesOf(*alone), (Places{"AB@0,0", "CD@0,36"}));

    // Beside the text: later runs move one unit right of it, and under
    // word wrap down until they fit.
    EXPECT_EQ(placesOf(*style("[image=pic,ui,left,multi]AB", 100.0f, Label::kWordWrap)), (Places{"AB@31,0"}));
    EXPECT_EQ(placesOf(*style("[image=pic,ui,left,multi]AB", 40.0f, Label::kWordWrap)), (Places{"AB@0,32"}));

    // Free space right of the text is narrowed by the image standing in it.
    EXPECT_EQ(placesOf(*style("[alignh=right][image=pic,ui,right,multi]ABCD", 100.0f)), (Places{"ABCD@32,0"}));

    // An image that cannot be found inserts nothing.
    auto missing = style("a[image=nothing,ui,left,none]b[image=pic]c", 100.0f);
    EXPECT_TRUE(missing->inlineImages().empty());
    EXPECT_EQ(placesOf(*missing), (Places{"a@0,0", "b@8,0", "c@16,0"}));
}

TEST_F(StyledTextTest, AnImageStandsWhereItsPlacementWordPutsIt)
{
    // The tab leaves the pen at 40; the picture is 30 x 20, the text 100 wide.
    struct Case {
        const char* placement;
        float x;
    };
    const Case cases[] = {
        {",left", 0.0f}, {",center", 35.0f}, {",right", 70.0f}, {",inline", 40.0f}, {"", 40.0f}, {",middle", 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        auto made = style(std::string("[tabs=40][tab][image=pic,ui") + c.placement + "]", 100.0f);
        ASSERT_EQ(made->inlineImages().size(), 1u);
        EXPECT_EQ(made->inlineImages()[0]->x(), c.x);
        EXPECT_EQ(made->inlineImages()[0]->y(), 0.0f);
    }
}

TEST_F(StyledTextTest, LoopsOverImagesEndWhereTheyCouldGoOnForever)
{
    // Lines 0 high never get below the image, however often a run wraps.
    auto wrapping =
        style("[font=flat,fonts][image=pic,ui,left,multi][image=icon,ui,right,none]AB", 40.0f, Label::kWordWrap);
    EXPECT_EQ(linesOf(*wrapping).back(), (std::vector<std::string>{"AB"}));
    EXPECT_LE(wrapping->lines().size(), 3u);
    // An image across the text's right edge leaves no free space; the
    // line still ends.
    auto straddled = style("[alignh=right]ABCD [image=pic,ui,center,multi]", 60.0f);
    EXPECT_EQ(placesOf(*straddled), (Places{"ABCD@0,0"}));
}

TEST_F(StyledTextTest, AnImageAtTheLineStartTakesAllTheFreeSpaceOfAVeryWideLine)
{
    // The icon stands left of the text's end and right of it at once, so it
    // narrows the free space until none is left, whatever the width. Taken
    // ten units a pass, a wide line stopped where a step no longer changed
    // the space, and the text flew off to the right.
    for (float width : {100.0f, 1.0e9f}) {
        SCOPED_TRACE(width);
        auto made = style("[alignh=right]A[image=icon,ui,left,multi]", width);
        EXPECT_EQ(placesOf(*made), (Places{"A@0,0"}));
    }
}

TEST_F(StyledTextTest, ALineLooksOnlyAtTheImagesBesideIt)
{
    // Pictures 20 high in lines 16 high: each stands beside its own line and
    // the next. Lines of text below every picture look at none, however
    // many pictures the text holds; a look at every picture for every line
    // and run made a text of a thousand pictures and lines take seconds.
    const std::string picture = "[image=pic,ui,left,multi]";
    struct Case {
        const char* name;
        std::string pictures; // then lines of "x" below them
        Places top;           // the first runs, beside the pictures
    };
    // Each picture stands beside two lines, and on each it is looked at
    // twice for the run (the pass that moves it, the pass that finds it
    // clear) and twice for the line's free space.
    const std::size_t looks = 200 * 2 * 4;
    auto repeated = [](const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    const Case cases[] = {
        {"a pile of pictures at the top", repeated(picture, 200), {"x@31,0", "x@31,16", "x@0,32"}},
        {"a picture on every line", repeated(picture + "x[br]", 200), {"x@31,0", "x@31,16", "x@31,32"}},
    };
    const std::string below = repeated("x[br]", 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto few = style(c.pictures + "x[br]x[br]x", 100.0f, Label::kWordWrap);
        auto many = style(c.pictures + "x[br]x[br]" + below + "x", 100.0f, Label::kWordWrap);
        const Places places = placesOf(*many);
        EXPECT_EQ(Places(places.begin(), places.begin() + 3), c.top);
        EXPECT_EQ(places.back(), "x@0," + number(16.0f * static_cast<float>(places.size() - 1)));
        EXPECT_EQ(few->imagesLookedAt(), looks);
        EXPECT_EQ(many->imagesLookedAt(), few->imagesLookedAt());
    }
}

TEST_F(StyledTextTest, SettingTheSameTextKeepsTheLayout)
{
    auto made = style("[image=icon,ui,left,multi]a b");
    const auto line = made->lines()[0];
    const Sprite* image = made->inlineImages()[0].get();
    made->setText("[image=icon,ui,left,multi]a b");
    EXPECT_EQ(made->lines()[0], line);
    EXPECT_EQ(made->inlineImages()[0].get(), image);
    made->setText("[image=icon,ui,left,multi]a c");
    EXPECT_NE(made->inlineImages()[0].get(), image);
}

TEST_F(StyledTextTest, SizeFollowsTheText)
{
    SmartPtr<LabelStyle> empty(new LabelStyle(nullptr, 0.0f, 0.0f, 0.0f, 0.0f, Label::kAutoWidth));
    empty->setText("");
    empty->relayout();
    EXPECT_EQ(empty->width(), 1.0f);
    EXPECT_EQ(empty->height(), 1.0f);

    auto three = style("a[br]b[br]c", 100.0f);
    // The pen stands below the last line, and one cell more is kept.
    EXPECT_EQ(three->height(), 48.0f + mono->cellHeight());

    SmartPtr<LabelStyle> fitting(new LabelStyle(mono, 0.0f, 0.0f, 100.0f, 0.0f, Label::kAutoWidth));
    fitting->setAutoFitHeight(true);
    fitting->setText(std::string(30, 'A'));
    EXPECT_EQ(fitting->width(), runWidth(30));
}

TEST_F(StyledTextTest, ATextTallerAndWiderThanAnyBufferIsDrawnRunByRun)
{
    std::string text = std::string(120, 'W');
    for (int i = 0; i < 70; ++i)
        text += "[br]W";
    auto made = style(text, 10.0f);
    EXPECT_GT(made->height(), 1024.0f);
    EXPECT_GT(made->lines()[0]->front()->width(), 1024.0f);
    EXPECT_FALSE(made->image());

    made->setPosition(5.0f, 7.0f);
    SmartPtr<GameTree> root(new GameTree());
    made->becomeChildOf(root.get());
    auto screen = testing_support::RecordingRenderer::create(2048, 2048, Renderer::kMaxVertexBudget);
    TaskRender render(screen, root);
    render.update(16);
    std::size_t glyphs = 0;
    float left = 1e9f, top = 1e9f;
    for (const auto& batch : screen->batches()) {
        for (const Vertex& v : screen->vertices(batch)) {
            left = std::min(left, v.x);
            top = std::min(top, v.y);
        }
        glyphs += screen->indices(batch).size() / 6;
    }
    EXPECT_EQ(glyphs, 120u + 70u);
    // The text stands at the node's place: the first glyph's box at by 2.
    EXPECT_FLOAT_EQ(left, 5.0f - 0.5f);
    EXPECT_FLOAT_EQ(top, 7.0f + 2.0f - 0.5f);
}

TEST_F(StyledTextTest, KeysFromPropertiesAndLua)
{
    PropertyStore store;
    ASSERT_TRUE(store.parseBuffer("<root><LabelStyle id='help'><String id='font'>mono</String>"
                                  "<String id='section'>fonts</String><String id='wrapstyle'>wordwrap</String>"
                                  "<String id='alignh'>sideways</String><Boolean id='autofitheight'>true</Boolean>"
                                  "<Float id='width'>50</Float><String id='text'>AAAA BBBB</String>"
                                  "</LabelStyle></root>"));
    SmartPtr<LabelStyle> fromFile = gApplication->objectFactory()->create<LabelStyle>(store.getProperty("help"));
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->font(), mono);
    EXPECT_EQ(fromFile->state().alignH, -1);
    EXPECT_TRUE(fromFile->autoFitHeight());
    EXPECT_EQ(linesOf(*fromFile), (Lines{{"AAAA"}, {"BBBB"}}));

    LuaVar table = gApplication->luaState()->runString(
        "return {class = 'LabelStyle', font = 'mono', section = 'fonts', wrapStyle = 'truncate', alignH = 'sideways',"
        " width = 50, text = 'AAAA BBBB'}");
    SmartPtr<LabelStyle> fromLua = gApplication->objectFactory()->createFromLua<LabelStyle>(table);
    ASSERT_TRUE(fromLua);
    EXPECT_EQ(fromLua->state().wrapStyle, Label::kTruncate);
    EXPECT_EQ(fromLua->state().alignH, Label::kLeft);
    EXPECT_EQ(linesOf(*fromLua), (Lines{{"A..."}}));
}

TEST_F(StyledTextTest, EscapedOutsideTextShowsAsWrittenAndCannotReachTheMarkUp)
{
    const char* const names[] = {
        "plain", "[color=#ff0000]red", "[br]", "[unclosed", "a]b", "back\\", "\\[x]", "new\\nline", "[/color][/font]",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto made = style("[color=#00ff00]" + escapeMarkup(name) + "[/color] after", 1000.0f);
        ASSERT_EQ(made->lines().size(), 1u);
        std::string shown;
        for (const SmartPtr<Label>& run : *made->lines()[0])
            shown += run->text().str();
        EXPECT_EQ(shown, std::string(name) + "after");
        EXPECT_TRUE(made->state().colorStack.empty());
        EXPECT_TRUE(made->lines()[0]->back()->lines().colors().empty());
    }
}

TEST_F(StyledTextTest, ALabelFindsItsFontBySectionAndNameOrByFullNameWithoutASection)
{
    struct Case {
        const char* lua;
        bool found;
    };
    const Case cases[] = {
        {"{ class = 'Label', font = 'mono', section = 'fonts' }", true},
        {"{ class = 'Label', font = 'mono' }", true},
        {"{ class = 'Label', font = 'fonts:mono' }", true},
        {"{ class = 'Label', font = 'mono', section = '' }", false},
        {"{ class = 'Label', font = 'mono', section = 'ui' }", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lua);
        const SmartPtr<Label> made = gApplication->objectFactory()->createFromLua<Label>(
            gApplication->luaState()->runString(std::string("return ") + c.lua));
        ASSERT_TRUE(made);
        EXPECT_EQ(made->font(), c.found ? mono : nullptr);
    }
    for (const char* section : {"fonts", ""}) {
        SCOPED_TRACE(section);
        PropertyStore store;
        ASSERT_TRUE(store.parseBuffer(std::string("<root><Label id='l'><String id='font' value='mono'/>"
                                                  "<String id='section' value='")
                                      + section + "'/></Label></root>"));
        const SmartPtr<Label> made = gApplication->objectFactory()->create<Label>(store.getProperty("l"));
        ASSERT_TRUE(made);
        EXPECT_EQ(made->font(), *section ? mono : nullptr);
    }
}

} // namespace gui_test
