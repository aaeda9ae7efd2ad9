/*
 * Checks how a scroll panel lays out its content and bars and how bar values move that content.
 * Panels are built from XML property text put together by small string helpers, or from Lua
 * tables, and each test then drives a bar or the mouse wheel and reads the content node's size and
 * position. Content moves against the bar: the offset is minus the bar's value times the content's
 * size beyond the visible area. Lua callbacks set on the panel or on a bar take the place of the
 * built-in reaction, which the later tests observe through Lua globals.
 */
#include "engine/gui/ScrollPanel.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/tests/GuiTestSupport.h"

using namespace Vantor;

namespace {

// An empty id leaves the attribute out altogether, as for the plain component that make() puts in
// the list.
std::string box(const char* element, const std::string& id, float width, float height)
{
    return std::string("<") + element + (id.empty() ? "" : " id='" + id + "'") + "><Float id='width' value='"
        + std::to_string(width) + "'/><Float id='height' value='" + std::to_string(height) + "'/></" + element + ">";
}

// A bar of the given size with a 10 x 10 knob and 10 x 10 step buttons.
std::string bar(const char* id, float width, float height, bool vertical)
{
    return std::string("<Slider id='") + id + "'><Float id='width' value='" + std::to_string(width)
        + "'/><Float id='height' value='" + std::to_string(height) + "'/><Boolean id='vertical' value='"
        + (vertical ? "true" : "false") + "'/>" + box("Button", "button", 10, 10) + box("Button", "incbutton", 10, 10)
        + box("Button", "decbutton", 10, 10) + "</Slider>";
}

// Each test builds its own panel, since bar values, content offsets and callbacks stay with the
// panel they were set on.
class ScrollPanelTest : public gui_test::GuiTest {
protected:
    // A 200 x 100 panel showing one component of the given size at (0, 0).
    SmartPtr<ScrollPanel> make(const std::string& bars, float componentWidth, float componentHeight,
                               float panelWidth = 200.0f)
    {
        // The bars' XML stands beside the components list, not inside it, so a bar belongs to the
        // panel and does not scroll along with the content.
        return fromProperties<ScrollPanel>("<ScrollPanel><Float id='width' value='" + std::to_string(panelWidth)
                                           + "'/><Float id='height' value='100'/><Vector id='components'>"
                                           + box("Sprite", "", componentWidth, componentHeight) + "</Vector>" + bars
                                           + "</ScrollPanel>");
    }
    // The value is set before the fire, so that the panel's reaction finds the new fraction.
    static void scrollBy(Slider& bar, float fraction)
    {
        bar.setValue(fraction);
        bar.fire(&bar);
    }
};

TEST_F(ScrollPanelTest, AWideComponentScrollsByTheBarsFraction)
{
    SmartPtr<ScrollPanel> panel = make(bar("scrollbar_horizontal", 180, 10, false), 300, 50);
    ASSERT_TRUE(panel && panel->horizontalBar());
    // The width is the component's own 300. The height is the larger of the component's 50 and the
    // visible 100 - 10 = 90.
    EXPECT_EQ(panel->content()->width(), 300.0f);
    EXPECT_EQ(panel->content()->height(), 90.0f) << "at least the visible height";
    EXPECT_EQ(panel->horizontalBar()->position(), (Point_t<float>{10.0f, 90.0f}))
        << "moved right by its decrement button, down to the bottom edge";
    ASSERT_TRUE(panel->content()->clipShape());
    const RectF clip = panel->content()->clipShape()->bounds();
    EXPECT_EQ((std::vector<float>{clip.x, clip.y, clip.w, clip.h}), (std::vector<float>{0.0f, 0.0f, 200.0f, 90.0f}))
        << "the content shows only above the bar";
    // 300 of content in a 200 view leaves 100 to scroll, so a value of 0.5 gives x = -50 and 1.0
    // gives -100.
    scrollBy(*panel->horizontalBar(), 0.5f);
    EXPECT_EQ(panel->content()->x(), -50.0f);
    scrollBy(*panel->horizontalBar(), 1.0f);
    EXPECT_EQ(panel->content()->x(), -100.0f);
}

TEST_F(ScrollPanelTest, ComponentsThatFitNeverScroll)
{
    SmartPtr<ScrollPanel> panel =
        make(bar("scrollbar_horizontal", 180, 10, false) + bar("scrollbar_vertical", 10, 70, true), 50, 20);
    // With both bars the view is 200 - 10 by 100 - 10. The 50 x 20 component is smaller, so the
    // content takes the view's size and there is nothing left to scroll: 0.7 of zero is zero.
    EXPECT_EQ(panel->content()->width(), 190.0f);
    EXPECT_EQ(panel->content()->height(), 90.0f);
    scrollBy(*panel->horizontalBar(), 0.7f);
    scrollBy(*panel->verticalBar(), 0.7f);
    EXPECT_EQ(panel->content()->position(), (Point_t<float>{0.0f, 0.0f}));
}

TEST_F(ScrollPanelTest, APanelNarrowerThanItsBarIsWidened)
{
    SmartPtr<ScrollPanel> panel = make(bar("scrollbar_horizontal", 180, 10, false), 50, 20, 120.0f);
    // 180 for the bar plus 10 for each step button gives 200, which wins over the requested 120.
    EXPECT_EQ(panel->width(), 200.0f) << "the bar with its two step buttons";
}

TEST_F(ScrollPanelTest, TheWheelStepsABarOrCallsOnScroll)
{
    SmartPtr<ScrollPanel> bare = make("", 50, 500);
    // The component is 500 high in a view of 100, yet without a bar the wheel has nothing to step
    // and the message is not consumed.
    EXPECT_FALSE(bare->onMouseWheel(ScrollMessageData(-1.0f))) << "no bar: passed on";

    SmartPtr<ScrollPanel> panel = make(bar("scrollbar_vertical", 10, 80, true), 50, 290);
    ASSERT_TRUE(panel->verticalBar());
    EXPECT_TRUE(panel->onMouseWheel(ScrollMessageData(-3.0f)));
    EXPECT_FLOAT_EQ(panel->verticalBar()->value(), 0.1f) << "one step however many notches";
    // The range is 290 - 100 = 190, so one step of 0.1 moves the content by 19. Three notches
    // taken singly would have given -57.
    EXPECT_FLOAT_EQ(panel->content()->y(), -19.0f);
    EXPECT_TRUE(panel->onMouseWheel(ScrollMessageData(1.0f)));
    EXPECT_FLOAT_EQ(panel->content()->y(), 0.0f);

    // The callback compares its self with the node, so "true" shows both that it ran and that it
    // was given the panel itself.
    runWith(panel.get(), "node.onScroll = function(self, target) scrolled = (self == node) end");
    EXPECT_TRUE(panel->onMouseWheel(ScrollMessageData(-1.0f)));
    EXPECT_EQ(lua->runString("return tostring(scrolled)").toStdString(), "true");
    EXPECT_FLOAT_EQ(panel->content()->y(), 0.0f) << "onScroll replaces the step";
}

TEST_F(ScrollPanelTest, ABarsOwnValueChangedKeepsThePanelStill)
{
    SmartPtr<ScrollPanel> panel =
        fromLua<ScrollPanel>("{ class = 'ScrollPanel', width = 200, height = 100,"
                             "  components = { { class = 'Sprite', width = 300, height = 20 } },"
                             "  scrollbarHorizontal = { class = 'Slider', width = 200, height = 10,"
                             "    button = { class = 'Button', width = 10, height = 10 } } }");
    ASSERT_TRUE(panel && panel->horizontalBar());
    EXPECT_EQ(panel->content()->width(), 300.0f);
    runWith(panel->horizontalBar(), "node.valueChanged = function() changed = true end");
    // The panel is 100 high and the bar 10, so y = 95 falls on the bar at the bottom edge. There
    // are 100 units to scroll, and x staying 0 shows that the bar's own callback has replaced the
    // panel's.
    panel->horizontalBar()->onLeftDown(MouseMessageData(150.0f, 95.0f));
    EXPECT_EQ(lua->runString("return tostring(changed)").toStdString(), "true");
    EXPECT_EQ(panel->content()->x(), 0.0f);
}

// Components are the table's own list up to its first hole, as ipairs reads
// it: a list whose "__index" answers every further place would otherwise make
// components without end. Entries that are no tables make nothing.
TEST_F(ScrollPanelTest, LuaComponentsAreTheListsOwnEntries)
{
    struct Case {
        const char* components;
        int made;
    };
    // The first list's "__index" stops answering after 1000 calls, so that a reader going through
    // the metatable ends with a wrong count instead of looping forever. In the second list the
    // number and the string are skipped without ending the list; in the third the nil at place 2
    // ends it after one.
    const Case cases[] = {
        {"setmetatable({ { class = 'Sprite', width = 10, height = 10 }, { class = 'Sprite', width = 20 } },"
         " { __index = function() made = made + 1; if made <= 1000 then return { class = 'Sprite' } end end })",
         2},
        {"{ { class = 'Sprite' }, 5, 'text', { class = 'Sprite' } }", 2},
        {"{ { class = 'Sprite' }, nil, { class = 'Sprite' } }", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        // The counter is a Lua global shared by the cases, so it starts again from zero for each.
        lua->runString("made = 0");
        SmartPtr<ScrollPanel> panel = fromLua<ScrollPanel>(
            std::string("{ class = 'ScrollPanel', width = 200, height = 100, components = ") + c.components + " }");
        ASSERT_TRUE(panel);
        int components = 0;
        for (GameNode* child = panel->content()->firstChild(); child; child = child->nextSibling())
            ++components;
        EXPECT_EQ(components, c.made);
    }
}

} // namespace
